/*
 * Joins cards to their inventory lines to tell which are held. A pass over the card file first
 * copies what is needed into memory, then CardHasCopy looks up each card in the inventory. Lists
 * and tallies are built in locals and handed over after the last read succeeded, which keeps the
 * caller's vector unchanged on an error.
 */
#include "data/set_completion.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "data/for_each_record.h"

namespace dk {

// Starts at the card's number in INV_KEY4 order and reads on until a line has copies. A line with
// quantity 0 does not settle it: quantities 0, 0, 2 take three reads and give true.
Status CardHasCopy(File<InventrRecord>& inv, int32_t card, bool* held) {
  inv.clear(0);
  inv->UNIQUENUM = card;
  if (Status st = inv.set_from_buffer(INV::INV_KEY4); !st.ok()) return st;
  for (;;) {
    Status st = inv.next();
    // Running out of lines and reaching another card's line both mean that no copy is held. Other
    // errors go to the caller.
    if (st.is(ErrorCode::kNotAvailable) || (st.ok() && inv->UNIQUENUM.get() != card)) {
      *held = false;
      return Status::Ok();
    }
    if (!st.ok()) return st;
    if (inv->QUANTITY.get() > 0) {
      *held = true;
      return Status::Ok();
    }
  }
}

Status CardsOfSet(File<CardRecord>& car, File<InventrRecord>& inv, std::string_view code,
                  std::vector<SetCard>* cards) {
  std::vector<SetCard> found;
  Status st = ForEachRecord(car, [&] {
    if (car->SET == code)
      found.push_back({.card = car->UNIQUENUM, .number = car->CARDNUMB, .player = car->NAMENUM});
  });
  if (!st.ok()) return st;
  // Lookups wait until the card pass is over; here a failed one can end the function, which the
  // callback, returning nothing, could not do.
  for (SetCard& c : found)
    if (Status e = CardHasCopy(inv, c.card, &c.held); !e.ok()) return e;
  std::sort(found.begin(), found.end(), [](const SetCard& a, const SetCard& b) {
    // std::sort may reorder equal elements, so the collection number settles ties: number 12 of
    // card 40 comes before number 12 of card 55.
    return a.number != b.number ? a.number < b.number : a.card < b.card;
  });
  *cards = std::move(found);
  return Status::Ok();
}

namespace {

// Adds the counts of every card with a set code to `by_code`.
Status CountCards(File<CardRecord>& car, File<InventrRecord>& inv,
                  std::map<std::string, SetTally>& by_code) {
  std::vector<std::pair<std::string, int32_t>> set_cards;
  Status st = ForEachRecord(car, [&] {
    if (!car->SET.blank()) set_cards.emplace_back(car->SET.str(), car->UNIQUENUM.get());
  });
  if (!st.ok()) return st;
  for (const auto& [code, card] : set_cards) {
    // Creates the tally at the first card of a code; one that TallySets entered before keeps its
    // description.
    SetTally& t = by_code[code];
    t.code = code;
    ++t.cards;
    bool held = false;
    if (Status e = CardHasCopy(inv, card, &held); !e.ok()) return e;
    t.held += held ? 1 : 0;
  }
  return Status::Ok();
}

// The map already iterates in code order, so no sort is needed. The tallies are moved out, which
// leaves by_code of no further use.
std::vector<SetTally> InCodeOrder(std::map<std::string, SetTally>& by_code) {
  std::vector<SetTally> out;
  for (auto& [code, t] : by_code) out.push_back(std::move(t));
  return out;
}

}  // namespace

Status TallyCardSets(File<CardRecord>& car, File<InventrRecord>& inv,
                     std::vector<SetTally>* tallies) {
  std::map<std::string, SetTally> by_code;
  if (Status st = CountCards(car, inv, by_code); !st.ok()) return st;
  *tallies = InCodeOrder(by_code);
  return Status::Ok();
}

Status TallySets(File<CardRecord>& car, File<InventrRecord>& inv, File<CompsetRecord>& com,
                 std::vector<SetTally>* tallies) {
  std::map<std::string, SetTally> by_code;
  // Entering the codes of this file first keeps sets without cards in the result, with counts of
  // 0.
  Status st = ForEachRecord(com, [&] {
    SetTally& t = by_code[com->CODE.str()];
    t.code = com->CODE.str();
    t.description = com->DESC.str();
  });
  if (!st.ok()) return st;
  if (st = CountCards(car, inv, by_code); !st.ok()) return st;
  *tallies = InCodeOrder(by_code);
  return Status::Ok();
}

std::string CompletionText(int held, int cards) {
  if (cards <= 0) return "-";
  char text[16];
  // 100.0 comes first so that the division is not done in integers: 2 of 3 gives 66.7%.
  std::snprintf(text, sizeof text, "%.1f%%", 100.0 * held / cards);
  return text;
}

}  // namespace dk
