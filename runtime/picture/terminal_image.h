// Terminal output sequences that show a picture.
#pragma once

#include <string>

#include "runtime/picture/picture.h"

namespace dk::picture {

// How many colours the cells of a half-block picture may use.
enum class CellColours {
  k16,    // the 16 standard colours (SGR 30-37, 90-97 and 40-47, 100-107)
  k256,   // the colour cube and grey ramp of the 256-colour palette (SGR 38;5 and 48;5)
  kTrue,  // any 24-bit colour (SGR 38;2 and 48;2)
};

// Draws `canvas` with its top left corner at terminal row `top`, column
// `left` (from 1), one upper half-block character per cell: the upper pixel
// is the foreground colour, the lower one the background. Every row is
// positioned on its own, so nothing wraps or scrolls. REQUIRES: the canvas
// fits on the terminal there, canvas.height even, pixels opaque.
std::string HalfBlockImage(const Picture& canvas, CellColours colours, int top = 1, int left = 1);

// A sixel image of `pic` (at most 256 colours: the cube and grey ramp),
// drawn at the cursor. REQUIRES: pixels opaque.
std::string SixelImage(const Picture& pic);

// A kitty graphics protocol image of `pic` (24-bit), shown at the cursor
// scaled into cols x rows cells; the cursor stays where it is and the
// terminal sends no answer.
std::string KittyImage(const Picture& pic, int cols, int rows);

// Removes every kitty image from the screen.
inline constexpr const char* kKittyDeleteAll = "\x1b_Ga=d,d=A,q=2\x1b\\";

}  // namespace dk::picture
