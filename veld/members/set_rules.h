// The rules of the set completion screens, reached from the Helpful Tools
// menu: SEL_SETS lists the set codes of COMPSET.DAT with how many of their
// cards the collection holds, and Enter opens SEL_SETCARDS, the set's cards
// in number order with a mark for the held ones, where Ins adds a copy of
// the highlighted card through the inventory form ENT_QUANT (ADD_SET_COPY).
// Held is what data/set_completion.h says.
#pragma once

#include "veld/family_names.h"

namespace dk::veld {

// SEL_SETS: the counts of every set, taken when the list opens and again
// when the set's card list returns, shown right of each row.
extern const ListHooks kSetListRules;

// SEL_SETCARDS: the set's index built before the list reads it; the held
// mark right of each row and the set's completion on row 4 over the bar's
// columns, kept through ADD_SET_COPY.
extern const ListHooks kSetCardListRules;
inline constexpr int kSetCardBarCol = 9;
inline constexpr int kSetCardBarWidth = 62;

// ADD_SET_COPY: a new item of the card in CARD.DAT's buffer, entered with
// ENT_QUANT (action code 1) for the card's player.
void AddSetCopy(ProgramContext& ctx);

}  // namespace dk::veld
