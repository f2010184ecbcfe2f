// Every screen layout of the main program, by name: its menus, lists and
// forms as the family engines show them, and its own windows.
#pragma once

#include <vector>

#include "runtime/screen/owned_layout.h"

namespace dk::veld {

std::vector<NamedLayout> VeldLayouts();

}  // namespace dk::veld
