// How complete each card set of the collection is: which cards of a set
// code (CAR:SET, a COM:CODE) the collector holds a copy of.
//
// A card is held when an inventory line of it (INV:UNIQUENUM = CAR:UNIQUENUM)
// has a quantity above 0; a card without such a line is missing, and so on
// the wish list. Every program that counts held cards asks CardHasCopy.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/cards.h"
#include "data/codes.h"
#include "data/holdings.h"
#include "runtime/record/record_file.h"

namespace dk {

// Sets *held to whether card `card` has an inventory line with a quantity
// above 0. The inventory buffer and sequence are changed. On an error
// *held is unchanged.
Status CardHasCopy(File<InventrRecord>& inv, int32_t card, bool* held);

struct SetCard {
  int32_t card = 0;    // CAR:UNIQUENUM
  int32_t number = 0;  // CAR:CARDNUMB, the number printed on the card
  int32_t player = 0;  // CAR:NAMENUM
  bool held = false;
};

// The cards whose set code is `code`, in printed number order (cards of
// one number by their collection number), each marked held or not. The
// buffers and sequences of both files are changed. On an error *cards is
// unchanged.
Status CardsOfSet(File<CardRecord>& car, File<InventrRecord>& inv, std::string_view code,
                  std::vector<SetCard>* cards);

struct SetTally {
  std::string code;         // the set code, without trailing blanks
  std::string description;  // COM:DESC; "" for a code without a COMPSET.DAT record
  int cards = 0;            // cards of the collection with that code
  int held = 0;             // of those, the ones held
};

// The counts of every code that cards carry, from CARD.DAT and INVENTR.DAT
// alone (cards without a set code are not counted; descriptions are
// empty). On an error *tallies is unchanged.
Status TallyCardSets(File<CardRecord>& car, File<InventrRecord>& inv,
                     std::vector<SetTally>* tallies);

// Every code of COMPSET.DAT and every other code that cards carry, in code
// order, with its counts (cards without a set code are not counted). On an
// error *tallies is unchanged.
Status TallySets(File<CardRecord>& car, File<InventrRecord>& inv, File<CompsetRecord>& com,
                 std::vector<SetTally>* tallies);

// The share of held cards as shown: "37.0%"; "-" for a set without cards.
std::string CompletionText(int held, int cards);

}  // namespace dk
