// The dk command: argument parsing and the commands, run with the output
// and error streams given, so that tests run it as the program does.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace dk::housekeeping {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 1;  // bad input, a problem found, a file not written
inline constexpr int kExitUsage = 2;     // a wrong command line

// Runs dk with `args` (without the program name); returns the exit status.
// Control characters in what it writes (names echoed from files) are shown
// escaped ("\x1b"); line ends are kept.
int RunDk(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace dk::housekeeping
