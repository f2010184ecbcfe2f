/*
 * Checks typed decimal codes, brings them to a fixed-width form and turns that form into bytes.
 * CodeBytes relies on the layout NormalizeCodeText produces and checks no digits itself.
 */
#include "rveld/code_text.h"

#include <cctype>
#include <cstdint>

namespace dk::rveld {

std::optional<std::string> NormalizeCodeText(std::string_view text, size_t max_size) {
  std::string normalized;
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view value = text.substr(pos, end - pos);
    // This limit also keeps 3 - value.size() below from wrapping around, and number at most 999.
    if (value.size() > 3) return std::nullopt;
    int number = 0;
    for (char c : value) {
      if (std::isdigit(static_cast<unsigned char>(c)) == 0) return std::nullopt;
      number = number * 10 + (c - '0');
    }
    // A value that is no byte would send some other control code.
    if (number > 255) return std::nullopt;
    if (!normalized.empty()) normalized += ' ';
    normalized += std::string(3 - value.size(), '0');
    normalized += value;
    pos = end;
  }
  if (normalized.size() > max_size) return std::nullopt;
  return normalized;
}

std::string_view CodeTextFitsField(std::string_view typed, size_t size) {
  const size_t end = typed.find_last_not_of(' ');
  const size_t used = end == std::string_view::npos ? 0 : end + 1;
  if (used >= size) return "FIELD FULL: A CODE MAY BE CUT";
  // A text that is no list of codes is refused by EditCode itself.
  if (NormalizeCodeText(typed, SIZE_MAX) && !NormalizeCodeText(typed, size))
    return "TOO MANY CODES FOR THE FIELD";
  return "";
}

std::string CodeBytes(std::string_view normalized, size_t max_bytes) {
  std::string bytes;
  // Each value takes three digits and a blank, hence steps of 4: "027 069" is read at 0 and 4, and
  // an empty text yields no bytes.
  for (size_t pos = 0; pos + 3 <= normalized.size() && bytes.size() < max_bytes; pos += 4) {
    std::string_view value = normalized.substr(pos, 3);
    int number = 0;
    for (char c : value) number = number * 10 + (c - '0');
    bytes += static_cast<char>(number);
  }
  return bytes;
}

}  // namespace dk::rveld
