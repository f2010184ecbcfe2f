// The rules that the player form ENT_NAME adds to the entry form family.
#pragma once

#include "veld/family_names.h"

namespace dk::veld {

// ENT_NAME: the delete scope 1 on entry; the pitcher flag taken from the
// position record; a delete confirmed on the warning screen, which first
// removes everything that belongs to the player (DEL_PROC).
extern const FormHooks kPlayerRules;

// Shows the delete warning screen of players and cards and waits for Enter
// (true) or Esc or the reject key (false); other keys beep.
bool ConfirmOnWarningScreen(ProgramContext& ctx);
// The same on a warning screen of the caller's.
bool ConfirmOnScreen(ProgramContext& ctx, const ScreenLayout& warning);
// The delete warning screen, by name, for the walk of every layout.
std::vector<NamedLayout> PlayerRulesLayouts();

}  // namespace dk::veld
