// The rules that the team form ENT_TEAM adds to the entry form family.
#pragma once

#include <vector>

#include "runtime/screen/owned_layout.h"
#include "veld/family_names.h"

namespace dk::veld {

// ENT_TEAM: a delete of a team that cards or season lines name is confirmed
// on a warning that counts them and says what they keep; a team nothing
// names is deleted as any code is.
extern const FormHooks kTeamRules;

// The warning at its longest counts, for the walk of every layout.
std::vector<NamedLayout> TeamRulesLayouts();

}  // namespace dk::veld
