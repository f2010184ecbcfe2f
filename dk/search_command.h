// dk search: the hits of the collection's search index for a query, one a
// line or as CSV.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace dk::housekeeping {

struct SearchOptions {
  int64_t limit = 0;  // hits printed at most; 0: every hit
  bool csv = false;   // kind,file,pointer,description with a header
};

// Prints the hits of `query` (UTF-8) in the collection of `data_dir` to
// `out`, best first, and sets *hits to how many were printed. A line on
// `progress` says so when the index must first be made from whole files.
// Returns "" or what went wrong.
std::string SearchCollection(const std::string& data_dir, const std::string& query,
                             const SearchOptions& options, std::ostream& out,
                             std::ostream& progress, int64_t* hits);

// The line of `dk check` on the search index: "" when it is current.
std::string SearchIndexState(const std::string& data_dir);

}  // namespace dk::housekeeping
