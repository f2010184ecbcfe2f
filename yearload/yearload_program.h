// The statistics update program on a terminal: checks the files, merges
// the diskette into the collection in the processing window and says when
// it is done.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/screen/owned_layout.h"
#include "runtime/screen/terminal.h"

namespace dk::yearload {

// Runs the program on `terminal` over the data files of `data_dir`. Returns
// the exit status: 0 when the run ended normally (done, or abandoned with a
// window for a missing file), 1 when it stopped on an error. `quit` is what
// the stop message's Esc does (the program ends there); with Enter the run
// ends all the same, returning 1.
int RunYearload(Terminal& terminal, const std::string& data_dir,
                const std::function<void()>& quit = {});

// The program's screen and windows (yearload_screens.h), by name, for the
// walk of every layout.
std::vector<NamedLayout> YearloadLayouts();

}  // namespace dk::yearload
