// The routing of a finished report file: to the screen viewer, to a printer
// (with the report's printer control tokens replaced by the chosen
// printer's control strings) or to a disk file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/screen/owned_layout.h"
#include "rveld/context.h"

namespace dk::rveld {

// ROUTE_FILE. Asks where the report file `file_name` (a name of the data
// folder, normally ctx.report_file) goes and sends it there: Screen shows
// it (any number of times), Disk copies it to a file the user names (any
// number of times), Printer prints a number of copies and returns at once.
// Esc removes the report file and returns. Esc during a copy ends the
// output with the cancel trailer and returns. Esc while a print command
// does not take the report or does not end stops the command, says so,
// and shows the menu again. After printing the report
// file is kept (the next report overwrites it).
void RouteFile(RveldContext& ctx, std::string_view file_name);

// GET_CPY. The copies window: number of copies (1 to 9) and printer slot
// A to D of VU3CNFG.DAT record 1 (F4 edits the slots). Sets ctx.printer
// and ctx.port to the chosen slot and writes record 1 back with the slot as
// CFG:LASTPNTR. Returns the copies, 0 when the user left with Esc or the
// reject key.
int GetCopies(RveldContext& ctx);

// GET_FILENAME. The same window asking for a disk file name instead of the
// copies. Returns the name to write to (checked by FileValid, never the
// report file itself, never a file of the program), "" when the user left
// with Esc or the reject key; sets ctx.action to action::kDone on success.
std::string GetFileName(RveldContext& ctx);

// PRINTR_READY. True when the device of ctx.port can take output; else
// shows the not-ready window (Retry checks again, Cancel or Esc returns
// false).
bool PrinterReady(RveldContext& ctx);

// GETCTLSTR. The control bytes of feature `code` (1 to 35) of the printer
// ctx.printer, read from VU3PNTR.DAT; "" for any other code. When the
// printer has no record the stop message shows the error and, if the user
// goes on, every control string is "".
std::string ControlString(RveldContext& ctx, int code);

// The routing, copies, file name, printing and printer-not-ready windows,
// by name, for the walk of every layout.
std::vector<NamedLayout> RoutingLayouts();

}  // namespace dk::rveld
