/*
 * Builds CSV text in memory: CsvRecord joins its fields through CsvField, which adds quotes only
 * where a plain field would be misread.
 */
#include "runtime/text/csv_writer.h"

namespace dk {

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string CsvRecord(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) out += ',';
    out += CsvField(fields[k]);
  }
  out += "\r\n";
  return out;
}

}  // namespace dk
