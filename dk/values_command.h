// dk values: what the collection was worth on a day, and dated prices from
// outside taken into the value history.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "data/collection_value.h"

namespace dk::housekeeping {

struct ValuesOnOptions {
  int32_t day = 0;
  ValueGrouping by = ValueGrouping::kNone;
  bool csv = false;
};

// Writes the value of the collection in `data_dir` on the day to `out`, as
// a line (or one per player, set or year and a total), or as CSV. Returns ""
// or what went wrong (nothing is written then).
std::string PrintValuesOn(const std::string& data_dir, const ValuesOnOptions& options,
                          std::ostream& out);

// Reads the dated prices of `csv_path` (columns year,company,number,date,
// amount,source or set,number,date,amount,source) into VALHIST.DAT as
// points of the cards they name (basis I, of no copy). A line for a card
// the collection lacks is listed and skipped, one that names several
// cards gives each a point, and a point that is there already is not added
// again. A bad line is named by file and line and then nothing is written.
// Returns "" or what went wrong; the summary says what was added.
std::string ImportValues(const std::string& data_dir, const std::string& csv_path,
                         std::ostream& out);

}  // namespace dk::housekeeping
