// The rules that the collectible forms add to the entry form family: the
// autographed card ENT_AUTOCARD and price guides ENT_PRG. The fields these
// forms and ENT_MEMBIL and ENT_COMPSET pass over by an answer are declared
// with the forms (veld/members/forms.cc).
#pragma once

#include "veld/family_names.h"

namespace dk::veld {

// ENT_AUTOCARD: the chained choice of the autographed item and its
// details; the autograph is stored where the item is.
extern const FormHooks kAutographRules;
// ENT_PRG: a guide entered is one copy held.
extern const FormHooks kPriceGuideRules;

}  // namespace dk::veld
