// The selection lists and entry forms as procedures of the main program.
#pragma once

#include <string_view>

namespace dk::veld {

class VeldContext;

// Runs the list or form named `name` ("SEL_NAME", "ENT_TEAM"). Returns
// false, doing nothing, when no list or form has that name.
bool RunListOrForm(VeldContext& ctx, std::string_view name);

// Runs any procedure of the program by name: a list or form of the tables,
// else whatever the program's registry knows (menus, DEL_PROC, ...).
void CallByName(VeldContext& ctx, std::string_view name);

}  // namespace dk::veld
