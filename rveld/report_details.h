// The detail lines of the last report run, column by column, and their
// CSV form: what a disk copy named .CSV writes in place of the pages.
#pragma once

#include <string>
#include <vector>

#include "rveld/report_copy.h"

namespace dk::rveld {

struct ReportDetails {
  // The value columns of the report's detail section in the order declared
  // (labels left out), named as declared: a field by its name ("PAID" for
  // PRG:PAID), any other value by its own name ("VALUE"). Empty when the
  // last run declared no detail columns (or nothing ran).
  std::vector<std::string> columns;
  // One row per detail line printed: each column's text as printed, without
  // the blanks around it, in the PC character set.
  std::vector<std::vector<std::string>> rows;
};

// Writes `details` as CSV (RFC 4180: fields holding a comma, a quote or a
// line end in quotes, quotes doubled, CR LF line ends) in UTF-8: a header
// row of the column names, then the rows. False when the output failed.
bool WriteDetailsCsv(const ReportDetails& details, ByteSink& out);

}  // namespace dk::rveld
