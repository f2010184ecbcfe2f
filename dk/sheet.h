// The whole collection as one sheet for a spreadsheet: one row per copy
// (inventory line), its card, player, purchase and value joined in.
//
// The file is UTF-8 behind a byte-order mark, CSV as csv_writer.h writes
// it, with a header row of the column names. Numbers and amounts are
// plain numbers ("1234.56"), dates YYYY-MM-DD; a value the collection does
// not hold (no market value record, no purchase date) is an empty field.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace dk::housekeeping {

// The columns of the sheet, in order.
const std::vector<std::string>& SheetColumns();

// Writes the sheet of the collection in `data_dir` to `path`, and a line
// saying how many rows to `out`. Returns "" or the first error; then the
// file may be incomplete.
std::string ExportSheet(const std::string& data_dir, const std::string& path, std::ostream& out);

}  // namespace dk::housekeeping
