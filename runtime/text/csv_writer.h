// Writing comma-separated files as RFC 4180 has them: fields separated by
// commas, records ended by CR LF, a field quoted when it holds a comma, a
// double quote, CR or LF, with each double quote inside it doubled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dk {

// One field as it is written: `text` itself, or quoted when it must be.
std::string CsvField(std::string_view text);

// One record: its fields, separated by commas, ended by CR LF.
std::string CsvRecord(const std::vector<std::string>& fields);

}  // namespace dk
