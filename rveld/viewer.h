// The report viewer: a text file shown in a screen area, scrolled with the
// keyboard.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/screen/screens.h"

namespace dk::rveld {

inline constexpr size_t kViewerLineMax = 300;  // characters kept of each line
inline constexpr size_t kViewerLinesMax = 6000;

// The lines the viewer shows for a file's bytes: lines end at byte 10; a
// tab becomes blanks up to the next multiple of 8 columns; the other bytes
// 1 to 25 are left out (so a printer control token's byte 7, a carriage
// return and a form feed disappear); each line keeps its first 300
// characters; at most 6000 lines (`cut` tells whether more were dropped).
std::vector<std::string> ViewerLines(std::string_view bytes, bool* cut);

// SHOWTEXT. Shows the file `path` in the area of `rows` by `cols` from
// terminal row `top`, column `left`, in the colours fg on bg, until Esc.
// Up and Down scroll a line, PgUp and PgDn an area height, Home and
// Ctrl+PgUp go to the first line, End and Ctrl+PgDn to the last, Left and
// Right move the view ten columns sideways, F1 shows the help "showfil".
// After the last line a closing line of frame characters carries
// " End of File " (or, for a cut file, the premature end text). Returns
// "" or the error text (file missing, area not within rows 1 to 24 and
// columns 1 to 80, or smaller than 3 by 3).
std::string ShowText(Screens& screens, const std::string& path, int top, int left, int rows,
                     int cols, int fg, int bg);

// SHOW_FILE. The full-screen viewer of `path` with its key legend on row
// 25; an error shows in a window until a key is pressed.
void ShowFile(Screens& screens, const std::string& path);

}  // namespace dk::rveld
