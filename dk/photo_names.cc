/*
 * Reads a card, copy and side out of a picture's file name and builds such a name again.
 * ParsePhotoName takes off the extension, splits the rest at hyphens and checks each part, giving
 * nullopt at the first that does not fit. Letters are raised to upper case on the way, so names
 * match in either case.
 */
#include "dk/photo_names.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace dk::housekeeping {
namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  // toupper is undefined for negative values, which a plain char can have for bytes above 127.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Empty parts are kept: "a--b" gives three, the middle one empty, so a doubled hyphen is not
// passed over.
std::vector<std::string_view> Split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t at; (at = s.find(separator, start)) != std::string_view::npos; start = at + 1)
    parts.push_back(s.substr(start, at - start));
  parts.push_back(s.substr(start));
  return parts;
}

std::optional<int32_t> Number(std::string_view s, size_t most_digits) {
  if (s.empty() || s.size() > most_digits) return std::nullopt;
  int32_t n = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  // The digits must reach the end of the text: "17x" stops at the x and is refused.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return n;
}

bool IsWord(std::string_view s, size_t most) {
  return !s.empty() && s.size() <= most && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
  });
}

}  // namespace

std::optional<PhotoName> ParsePhotoName(std::string_view file_name) {
  const size_t dot = file_name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string ext = Upper(file_name.substr(dot + 1));
  if (ext != "JPG" && ext != "JPEG" && ext != "PNG") return std::nullopt;
  const std::vector<std::string_view> parts = Split(file_name.substr(0, dot), '-');
  // Four parts without a label, five with one.
  if (parts.size() != 4 && parts.size() != 5) return std::nullopt;
  PhotoName name;
  const std::optional<int32_t> year = Number(parts[0], 4);
  const std::optional<int32_t> number = Number(parts[2], 4);
  // Number also takes fewer digits, so the length of the year is checked apart; otherwise "93"
  // would pass as the year 93.
  if (!year || parts[0].size() != 4 || !number || parts[1].size() != 1 || !IsWord(parts[1], 1))
    return std::nullopt;
  name.year = *year;
  name.company = Upper(parts[1]);
  name.number = *number;
  if (parts.size() == 5) {
    if (!IsWord(parts[3], 5)) return std::nullopt;
    name.label = Upper(parts[3]);
  }
  const std::string side = Upper(parts.back());
  if (side != "FRONT" && side != "BACK") return std::nullopt;
  name.back = side == "BACK";
  return name;
}

std::string PhotoFileName(const PhotoName& name) {
  std::string out = std::to_string(name.year) + "-" + name.company + "-" +
                    std::to_string(name.number);
  if (!name.label.empty()) {
    // Only letters and digits, so that the name reads back and stays in
    // its folder whatever the label holds.
    std::string label = name.label;
    for (char& c : label)
      if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
    out += "-" + label;
  }
  return out + (name.back ? "-back.jpg" : "-front.jpg");
}

}  // namespace dk::housekeeping
