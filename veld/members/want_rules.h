// The rules of the want screens. F2 on a card, a player or a set of their
// lists adds a want of it through the want form ENT_WANT (WANT_CARD,
// WANT_PLAYER, WANT_SET); the want list WANT_LIST, from the Helpful Tools
// menu, lists the wants by priority with whether the collection holds
// them (data/want_match.h), and its Ins adds a want of a set by its code.
#pragma once

#include "veld/family_names.h"

namespace dk::veld {

// WANT_CARD: a want of the card in CARD.DAT's buffer; WANT_PLAYER: of
// every card of the player in PLAYER.DAT's; WANT_SET: of the missing cards
// of the set code in COMPSET.DAT's. Each numbers a new want, fills it in
// (priority 3, added today) and opens ENT_WANT with action code 1.
void WantCard(ProgramContext& ctx);
void WantPlayer(ProgramContext& ctx);
void WantSet(ProgramContext& ctx);

// WANT_LIST: "MET", or how many of its cards are held, right of each row;
// an add starts as a want of a set's missing cards.
extern const ListHooks kWantListRules;

// ENT_WANT: the player and card of the want shown; the kind must have
// what it names (a card, a player, a set code), the priority is 1 to 5,
// a grade is one the grader gives (0: any slab of the grader).
extern const FormHooks kWantFormRules;

}  // namespace dk::veld
