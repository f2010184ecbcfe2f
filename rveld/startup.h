// The start of the reports program.
#pragma once

#include "rveld/context.h"

namespace dk::rveld {

// RVELD: names the report file "device.prn", blanks the screen white on
// black, names the help file VU3PLUS.HLP, creates the printer files that
// are missing (printer_store.h) and works the reports main menu until the
// user leaves it. No collection file is checked: each opens on first use.
void Rveld(RveldContext& ctx);

}  // namespace dk::rveld
