// Checks of screen declarations, for the tests that walk the tables of
// menus, lists and forms: every text, box, line, field and item must lie
// inside its window, masks must be masks, menus must have items.
#pragma once

#include <string>
#include <vector>

#include "runtime/screen/screen_layout.h"

namespace dk {

// What is wrong with `layout`, one readable line per fault ("field 3: columns
// 75 to 84 pass the window's 80"); empty when nothing is. Text fields
// declared with width 0 take their variable's size, which is not known
// here: they are checked for their first character only. Option values
// without a width are taken as one character wide.
std::vector<std::string> CheckScreen(const ScreenLayout& layout);

}  // namespace dk
