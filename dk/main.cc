// dk: the housekeeping command of a collection.
#include <iostream>

#include "dk/command_line.h"

int main(int argc, char** argv) {
  return dk::housekeeping::RunDk(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                 std::cerr);
}
