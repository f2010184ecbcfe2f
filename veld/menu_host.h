// Runs the main program's menus on its context.
#pragma once

#include "families/menu_decl.h"

namespace dk::veld {

class VeldContext;

// Works `menu` with the context's screen: items call procedures by name
// (procedures.h) or run programs (G_RUNPROC); the pass hook of the main
// menu closes the files that are not kept open.
void RunVeldMenu(VeldContext& ctx, const menus::MenuDecl& menu);

}  // namespace dk::veld
