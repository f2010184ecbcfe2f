// The three logos of the logo display and the names of their picture files.
#pragma once

#include <string>

namespace dk::logo {

// One logo: the procedure that shows it and the code letters of its files.
struct LogoMember {
  const char* name;     // procedure name
  const char* letters;  // first two letters of the picture file names
};

inline constexpr LogoMember kLogos[] = {
    {.name = "DSP_LOGO1", .letters = "PV"},  // the product name
    {.name = "DSP_LOGO2", .letters = "HB"},  // the series
    {.name = "DSP_LOGO3", .letters = "MT"},  // ball, bats and home plate
};

// The picture file of `logo` for a video setting text: the code letters,
// the text without trailing blanks, ".PCX" ("PV5.PCX").
std::string LogoFileName(const LogoMember& logo, const std::string& setting_text);

}  // namespace dk::logo
