// The start of the main program: VELD and its file check G_OPENFILES.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "runtime/screen/owned_layout.h"

namespace dk::veld {

class VeldContext;

// The main program's help file, in the data folder or beside the program.
inline constexpr std::string_view kVeldHelpFile = "VELD.HLP";

// VELD: prepares the screen, names the help file, checks the data files
// under the greeting screen, then works the main menu until it is left.
// Returns when the program is to end: true after the main menu, false when
// the start stopped at a file that could not be checked (the user quit at
// its stop message).
bool Veld(VeldContext& ctx);

// G_OPENFILES: opens each collection file in turn; rebuilds the keys of a
// file whose keys are stale (46), creates a file that is missing (2), and
// for any other failure shows the stop message with the file's label and
// the error text, again and again until the user quits. Every file is
// closed after its check. True when every file passed; false when the user
// quit.
bool GOpenFiles(VeldContext& ctx);

// Makes a file that cannot be opened on first use show the stop message
// with its label and the error text; quitting there calls ctx.quit.
void InstallVeldStopHandler(VeldContext& ctx);

// The ten lines of the greeting screen.
std::span<const std::string_view> GreetingLines();
// The screens of the start, by name, for the walk of every layout.
std::vector<NamedLayout> StartupLayouts();

}  // namespace dk::veld
