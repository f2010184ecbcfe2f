/*
 * Fits text to a width by cutting or padding it, and trims blanks by narrowing the view without
 * copying.
 */
#include "runtime/text/text_fit.h"

namespace dk {

std::string CentredIn(std::string_view text, size_t width, char fill) {
  // Cutting first keeps the unsigned subtraction below from wrapping.
  text = text.substr(0, width);
  std::string out((width - text.size()) / 2, fill);
  out += text;
  out.resize(width, fill);
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace dk
