#include "veld/members/set_rules.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "data/numbering.h"
#include "data/set_completion.h"
#include "families/program_context.h"
#include "veld/family_names.h"

namespace dk::veld {
namespace {

constexpr Attr kRowColour = 0x1E;
constexpr std::string_view kHeldMark = "HELD";

// The counts of each set beside its row of the set list, right of the
// highlight bar.
constexpr size_t kCountsValue = 0;
constexpr ListValue kSetValues[] = {
    {.col = 47, .width = 21, .colour = kRowColour, .each_row = true}};

// The held mark beside each row of the card list, right of its highlight
// bar, the set's completion on row 4 over the bar's width, and under the
// list the note on a set owned whole.
constexpr size_t kMarkValue = 0, kCompletionValue = 1, kOwnedWholeValue = 2;
constexpr std::string_view kOwnedWholeNote =
    "OWNED WHOLE (4. COMPLETE SET): ONLY COPIES IN CARD INVENTORY COUNT HERE";
constexpr ListValue kSetCardValues[] = {
    {.col = 73, .width = 4, .colour = kRowColour, .each_row = true},
    {.row = 4, .col = kSetCardBarCol, .width = kSetCardBarWidth, .colour = kRowColour},
    {.row = 23, .col = 5, .width = kOwnedWholeNote.size(), .colour = kRowColour}};

struct SetCounts {
  std::map<std::string, SetTally> by_code;
};

struct SetCards {
  std::string code;
  std::map<int32_t, bool> held;  // by CAR:UNIQUENUM
  bool owned_whole = false;      // a complete-set record of the code, not sold
};

template <class T>
T& StateOf(ListRun& run) {
  // The first hook to run creates the state. A list must use the same T throughout, because
  // any_cast throws when the state holds another type.
  if (!run.state().has_value()) run.state() = T{};
  return std::any_cast<T&>(run.state());
}


std::string CountsText(const SetTally& t) {
  char text[40];
  // The columns take 5 + 2 + 5 + 2 + 7 = 21 characters, the width declared in kSetValues. A number
  // above 99999 would push the text past it.
  std::snprintf(text, sizeof text, "%5d  %5d  %7s", t.cards, t.held,
                CompletionText(t.held, t.cards).c_str());
  return text;
}

// ---- SEL_SETS ----------------------------------------------------------------------

void CountSets(ProgramContext& ctx, ListRun& run) {
  SetCounts& counts = StateOf<SetCounts>(run);
  std::vector<SetTally> tallies;
  if (Status st = TallyCardSets(ctx.CAR, ctx.INV, &tallies); !st.ok()) {
    ctx.show_failure(ctx.CAR, st);
    return;
  }
  counts.by_code.clear();
  for (SetTally& t : tallies) counts.by_code[t.code] = std::move(t);
}

void ShowSetCounts(ProgramContext&, ListRun& run) {
  const SetCounts& counts = StateOf<SetCounts>(run);
  // Goes over all rows of the page, not just the filled ones: the empty text wipes counts left
  // beside a row that no longer has a set.
  for (size_t k = 0; k < static_cast<size_t>(run.member().rows); ++k) {
    std::string text;
    if (k < run.table().size()) {
      CompsetRecord rec;
      // Copies raw bytes, so the row's record must hold at least sizeof rec of them.
      std::memcpy(&rec, run.table()[k].record.data(), sizeof rec);
      auto it = counts.by_code.find(rec.CODE.str());
      text = CountsText(it == counts.by_code.end() ? SetTally{} : it->second);
    }
    run.show_value(kCountsValue, text, static_cast<int>(k) + 1);
  }
}

// The card list may have added copies; the page stays as it was drawn.
bool RecountSets(ProgramContext& ctx, ListRun& run, ListCall, int, bool) {
  CountSets(ctx, run);
  ShowSetCounts(ctx, run);
  return true;
}

// ---- SEL_SETCARDS --------------------------------------------------------------------

void ReadSetCards(ProgramContext& ctx, ListRun& run) {
  SetCards& cards = StateOf<SetCards>(run);
  cards.code = ctx.COM->CODE.str();
  // The index holds the cards of its last build only.
  if (Status st = ctx.CAR.build(CAR::SET_KEY); !st.ok()) {
    ctx.show_failure(ctx.CAR, st);
    return;
  }
  std::vector<SetCard> found;
  if (Status st = CardsOfSet(ctx.CAR, ctx.INV, cards.code, &found); !st.ok()) {
    ctx.show_failure(ctx.CAR, st);
    return;
  }
  cards.held.clear();
  for (const SetCard& c : found) cards.held[c.card] = c.held;
  // A set owned whole has no copy of each card: held counts copies only,
  // as in every other count of held cards, so the screen says so.
  ctx.STI.clear(0);
  ctx.STI->CODE = cards.code;
  Status st = ctx.STI.get(STI::SET_KEY);
  if (!st.ok() && !st.is(ErrorCode::kNotFound)) ctx.show_failure(ctx.STI, st);
  cards.owned_whole = st.ok() && ctx.STI->SOLDYN != "Y";
}

void ShowCompletion(ListRun& run) {
  const SetCards& cards = StateOf<SetCards>(run);
  int held = 0;
  for (const auto& [card, is_held] : cards.held) held += is_held ? 1 : 0;
  const int total = static_cast<int>(cards.held.size());
  std::string line = "SET " + cards.code + ": " + std::to_string(held) + " OF " +
                     std::to_string(total) + " CARDS HELD, " + CompletionText(held, total) +
                     " COMPLETE";
  run.show_value(kCompletionValue, line);
  run.show_value(kOwnedWholeValue, cards.owned_whole ? kOwnedWholeNote : "");
}

void ShowHeldMarks(ProgramContext&, ListRun& run) {
  const SetCards& cards = StateOf<SetCards>(run);
  for (size_t k = 0; k < static_cast<size_t>(run.member().rows); ++k) {
    bool held = false;
    if (k < run.table().size()) {
      CardRecord rec;
      std::memcpy(&rec, run.table()[k].record.data(), sizeof rec);
      auto it = cards.held.find(rec.UNIQUENUM.get());
      // A card that is not in the map counts as not held.
      held = it != cards.held.end() && it->second;
    }
    run.show_value(kMarkValue, held ? kHeldMark : "", static_cast<int>(k) + 1);
  }
  ShowCompletion(run);
}

bool FollowCopy(ProgramContext& ctx, ListRun& run, ListCall, int, bool) {
  // The buffer holds the card the copy was added to.
  bool held = false;
  if (Status st = CardHasCopy(ctx.INV, ctx.CAR->UNIQUENUM.get(), &held); !st.ok()) {
    ctx.show_failure(ctx.INV, st);
    return true;
  }
  StateOf<SetCards>(run).held[ctx.CAR->UNIQUENUM.get()] = held;
  return true;
}

}  // namespace

void AddSetCopy(ProgramContext& ctx) {
  // The inventory form holds the item to the player and card of their buffers.
  const int32_t player = ctx.CAR->NAMENUM.get();
  ctx.PLA.clear(0);
  ctx.PLA->NAMENUM = player;
  if (Status st = ctx.PLA.get(PLA::PLA_KEY); !st.ok() && !st.is(ErrorCode::kNotFound)) {
    ctx.show_failure(ctx.PLA, st);
    return;
  }
  int32_t item = 0;
  if (Status st = NextNumber(ctx.CDS, ctx.INV, &item); !st.ok()) {
    ctx.show_failure(ctx.INV, st);
    return;
  }
  ctx.action = action::kAdd;
  (void)ctx.call("ENT_QUANT");
}

const ListHooks kSetListRules{
    .on_open = &CountSets,
    .after_page = &ShowSetCounts,
    .after_call = &RecountSets,
    .values = kSetValues,
};

const ListHooks kSetCardListRules{
    .on_open = &ReadSetCards,
    .after_page = &ShowHeldMarks,
    .after_call = &FollowCopy,
    .values = kSetCardValues,
};

}  // namespace dk::veld
