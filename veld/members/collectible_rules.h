// The rules that the collectible forms add to the entry form family: the
// autographed card ENT_AUTOCARD, memorabilia ENT_MEMBIL, price guides
// ENT_PRG and complete sets ENT_COMPSET.
#pragma once

#include "veld/family_names.h"

namespace dk::veld {

// ENT_AUTOCARD: the chained choice of the autographed item and its
// details; the autograph is stored where the item is; the purchase and
// the guarantee fields are passed over when answered "N".
extern const FormHooks kAutographRules;
// ENT_MEMBIL: the purchase fields passed over when not purchased; the
// autograph group worked column by column.
extern const FormHooks kMemorabiliaRules;
// ENT_PRG: a guide entered is one copy held.
extern const FormHooks kPriceGuideRules;
// ENT_COMPSET: the purchase fields passed over when not purchased.
extern const FormHooks kCompleteSetRules;

}  // namespace dk::veld
