// yearload: merges a statistics diskette into the collection of the current folder.
#include <cstdlib>
#include <iostream>
#include <string>

#include "runtime/cli/program_info.h"
#include "runtime/screen/curses_terminal.h"
#include "yearload/yearload_program.h"

// What --help says of yearload (also its manual page).
constexpr dk::ProgramInfo kYearloadInfo{
    .name = "yearload",
    .summary = "merge a yearly statistics file set into a baseball-card collection",
    .usage = "",
    .description =
        "Merges the statistics diskette files YRSTATS.DAT and UPTEAMS.DAT of the\n"
        "current folder (written by statdisk) into the collection there: new players\n"
        "are numbered above every number ever given, so a number never comes back;\n"
        "season lines already present are left as they are; the diskette files are\n"
        "removed after a complete merge. A run stopped at any moment leaves the\n"
        "collection consistent; running it again stores only what is still missing.\n"
        "veld starts it from \"Process Stats Data Disk\".",
    .exit_status = "0 when done, 1 when the terminal or a data file could not be used,\n"
                   "2 for a wrong command line.",
};

int main(int argc, char** argv) {
  if (auto answered = dk::AnswerArgumentlessCommandLine(argc, argv, kYearloadInfo)) return *answered;
  std::string error;
  auto terminal = dk::OpenCursesTerminal({}, &error);
  if (!terminal) {
    std::cerr << "yearload: " << error << "\n";
    return 1;
  }
  // Esc in the stop message ends the program at once; the terminal is
  // given back by the curses terminal's exit handler.
  return dk::yearload::RunYearload(*terminal, ".", [] { std::exit(1); });
}
