// The names of picture files that say which card they show:
//
//   YEAR-COMPANY-NUMBER[-LABEL]-SIDE.EXT     1993-T-179-front.jpg
//
// YEAR four digits, COMPANY the card's company letter, NUMBER the number
// printed on the card, LABEL a copy's label (left out for a picture of
// the card itself), SIDE front or back, EXT jpg, jpeg or png; letters in
// either case. The same pattern names the files that dk export --photos
// writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dk::housekeeping {

struct PhotoName {
  int year = 0;
  std::string company;  // upper case
  int32_t number = 0;
  std::string label;    // upper case; "" for the card itself
  bool back = false;
};

// What the file name (without its folder) says; nullopt when it does not
// follow the pattern.
std::optional<PhotoName> ParsePhotoName(std::string_view file_name);

// The name of the file for `name`, with the extension "jpg".
std::string PhotoFileName(const PhotoName& name);

}  // namespace dk::housekeeping
