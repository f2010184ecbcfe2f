/*
 * Turns report rows into UTF-8 CSV records as they arrive and spools them to a temporary file, so
 * that writing the CSV out is only a header record followed by a block copy.
 */
#include "rveld/report_details.h"

#include <array>

#include "runtime/record/pc_text.h"
#include "runtime/text/csv_writer.h"

namespace dk::rveld {
namespace {

std::string CsvOf(const std::vector<std::string>& pc_fields) {
  std::vector<std::string> fields;
  fields.reserve(pc_fields.size());
  for (const std::string& f : pc_fields) fields.push_back(PcToUtf8(f));
  return CsvRecord(fields);
}

}  // namespace

void DetailRows::add(const std::vector<std::string>& pc_fields) {
  // Counted before the failure check, so size() includes rows that were not kept; after one
  // failure nothing more is stored.
  ++count_;
  if (failed_) return;
  if (!file_) file_.reset(std::tmpfile());
  const std::string record = CsvOf(pc_fields);
  failed_ = !file_ || std::fwrite(record.data(), 1, record.size(), file_.get()) != record.size();
}

bool DetailRows::write_to(ByteSink& out) const {
  if (failed_) return false;
  if (!file_) return true;
  std::FILE* f = file_.get();
  // The stream turns from writing to reading here, which C stdio allows only after a flush or a
  // reposition.
  if (std::fflush(f) != 0 || std::fseek(f, 0, SEEK_SET) != 0) return false;
  std::array<char, 64 * 1024> block;
  bool ok = true;
  size_t n;
  while (ok && (n = std::fread(block.data(), 1, block.size(), f)) > 0)
    ok = out.write(std::string_view(block.data(), n));
  ok = ok && std::ferror(f) == 0;
  // Later rows go after the last one again.
  return std::fseek(f, 0, SEEK_END) == 0 && ok;
}

bool WriteDetailsCsv(const ReportDetails& details, ByteSink& out) {
  return out.write(CsvOf(details.columns)) && details.rows.write_to(out);
}

}  // namespace dk::rveld
