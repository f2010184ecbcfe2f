/*
 * Writes the detail table as CSV, the column names first, with one sink write per row. A failed
 * write ends it at once, leaving the earlier rows in the output.
 */
#include "rveld/report_details.h"

#include "runtime/record/pc_text.h"
#include "runtime/text/csv_writer.h"

namespace dk::rveld {
namespace {

// Converts before CsvRecord joins the fields, so quotes and separators are added to UTF-8 text.
bool WriteRow(const std::vector<std::string>& pc_fields, ByteSink& out) {
  std::vector<std::string> fields;
  fields.reserve(pc_fields.size());
  for (const std::string& f : pc_fields) fields.push_back(PcToUtf8(f));
  return out.write(CsvRecord(fields));
}

}  // namespace

bool WriteDetailsCsv(const ReportDetails& details, ByteSink& out) {
  if (!WriteRow(details.columns, out)) return false;
  for (const auto& row : details.rows)
    if (!WriteRow(row, out)) return false;
  return true;
}

}  // namespace dk::rveld
