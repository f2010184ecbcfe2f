// The rules that the card form ENT_CARDS adds to the entry form family.
#pragma once

#include "veld/family_names.h"

namespace dk::veld {

// ENT_CARDS: the card held to the player (whose name the form's displays
// show); a year of 4
// digits; a team with a name; a card number within its set's last number;
// the draft details skipped for a card not drafted; a delete confirmed on
// the warning screen, which first removes what belongs to the card.
extern const FormHooks kCardRules;

}  // namespace dk::veld
