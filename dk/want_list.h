// dk want list: the wants of the collection, each with what the
// collection holds of it, as text or CSV.
#pragma once

#include <ostream>
#include <string>

#include "data/want_lines.h"

namespace dk::housekeeping {

struct WantListOptions {
  WantOrder order = WantOrder::kPriority;
  bool open_only = false;  // leave out the wants that are met
  bool csv = false;
};

// Writes the list of the collection in `data_dir` to `out`. Returns "" or
// what went wrong (nothing is written then).
std::string ListWants(const std::string& data_dir, const WantListOptions& options,
                      std::ostream& out);

}  // namespace dk::housekeeping
