// Checks of screen declarations, for the tests that walk every layout of
// the programs: what each part occupies, and whether the parts stand where
// they can be seen and worked.
#pragma once

#include <string>
#include <vector>

#include "runtime/screen/screen_layout.h"

namespace dk {

// What is wrong with `layout`, one readable line per fault ("field 3: columns
// 75 to 84 pass the window's 80"); empty when nothing is. It checks that
//   - the window fits the terminal, and every text, box, line, field, item
//     and display lies inside the window;
//   - nothing stands on the frame of a box (single or double style): a box
//     is wholly inside another's frame or wholly outside it, and a text,
//     field or display never covers a frame's character. Two things may:
//     a text on a frame's top or bottom edge between its corners (the
//     frame's title), and the two ends of a line that joins a frame, which
//     must then lie on one;
//   - no two texts, and no two fields or displays, share a character, and
//     no field or display covers a character of a text. Hidden and pause
//     fields show nothing and take no place; a menu or option field takes
//     its items' places;
//   - every field has what it is worked by: a mask with a digit for a
//     number, items for a menu or option, a width or a variable for a text,
//     rows (and a width for a memo) for a list box.
// Text fields declared with width 0 take their variable's size, which is
// not known here: they are taken as one character wide. Option values
// without a width are taken as one character wide.
std::vector<std::string> CheckScreen(const ScreenLayout& layout);

}  // namespace dk
