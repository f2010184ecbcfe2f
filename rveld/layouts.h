// Every screen layout of the reports program's core, by name: its menus,
// lists and forms as the family engines show them, and its own windows.
// The selection screens of the reports come with the report family
// (rveld/reports/selection_screens.h).
#pragma once

#include <vector>

#include "runtime/screen/owned_layout.h"

namespace dk::rveld {

std::vector<NamedLayout> RveldLayouts();

}  // namespace dk::rveld
