// Texts fitted to fields: centred in a width, as screens and reports show
// their titles and messages, and stripped of the blanks around them.
#pragma once

#include <string>
#include <string_view>

namespace dk {

// `text` cut to `width` characters, with (width - its length) / 2 `fill`
// characters before it and the rest of the width filled after it: an odd
// spare character goes to the right.
std::string CentredIn(std::string_view text, size_t width, char fill = ' ');

// `text` without its leading and trailing blanks.
std::string_view TrimBlanks(std::string_view text);

}  // namespace dk
