/*
 * Builds a logo's picture file name; a setting text of blanks alone adds no digits.
 */
#include "logoshow/logo_names.h"

namespace dk::logo {

std::string LogoFileName(const LogoMember& logo, const std::string& setting_text) {
  std::string digits = setting_text;
  while (!digits.empty() && digits.back() == ' ') digits.pop_back();
  return std::string(logo.letters) + digits + ".PCX";
}

}  // namespace dk::logo
