// Runs the dk command in the test's process, as the program runs it.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "dk/command_line.h"

namespace dk::housekeeping::testing {

struct Outcome {
  int status;
  std::string out, err;
};

inline Outcome Dk(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunDk(args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace dk::housekeeping::testing
