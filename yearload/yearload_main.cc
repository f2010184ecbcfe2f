// yearload: merges a statistics diskette into the collection of the current folder.
#include <cstdlib>
#include <iostream>
#include <string>

#include "runtime/screen/curses_terminal.h"
#include "yearload/yearload_program.h"

int main() {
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
