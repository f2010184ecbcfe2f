// The report viewer: a text file shown in a screen area, scrolled with the
// keyboard.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/screen/owned_layout.h"
#include "runtime/screen/screens.h"

namespace dk::rveld {

inline constexpr size_t kViewerLineMax = 300;  // characters kept of each line
inline constexpr size_t kViewerLinesMax = 6000;

// The lines the viewer shows for a file's bytes: lines end at byte 10; a
// tab becomes blanks up to the next multiple of 8 columns; the other bytes
// 1 to 25 are left out (so a printer control token's byte 7, a carriage
// return and a form feed disappear); each line keeps its first 300
// characters; at most 6000 lines (`cut` tells whether more were dropped).
// With `page_starts`, the index of the first line of each page is added to
// it in order: 0, then the line after each form feed that has a line after
// it.
std::vector<std::string> ViewerLines(std::string_view bytes, bool* cut,
                                     std::vector<int>* page_starts = nullptr);

// The column where `text` first occurs in `line`, comparing letters
// without regard to case (within the PC set, accented ones too); npos when
// it does not occur or `text` is empty.
size_t FindInLine(std::string_view line, std::string_view text);

// The index of the first line after `from` (forward) or the last before it
// (backward) that holds `text`; -1 when there is none.
int FindLine(const std::vector<std::string>& lines, std::string_view text, int from,
             bool forward);

// SHOWTEXT. Shows the file `path` in the area of `rows` by `cols` from
// terminal row `top`, column `left`, in the colours fg on bg, until Esc.
// Up and Down scroll a line, PgUp and PgDn an area height, Home and
// Ctrl+PgUp go to the first line, End and Ctrl+PgDn to the last, Left and
// Right move the view ten columns sideways, F1 shows the help "showfil".
// "/" asks on the area's last row for a text (Enter searches, Esc gives
// up) and moves to the next line holding it, the match highlighted (shown
// in the area's colours swapped); "n" and "N" move to the next and the
// previous line holding it; "g" asks for a page number (pages as form feeds
// divide them) and moves to the page's first line. A search or page that
// finds nothing says so on the last row until the next key.
// After the last line a closing line of frame characters carries
// " End of File " (or, for a cut file, the premature end text). Returns
// "" or the error text (file missing, area not within rows 1 to 24 and
// columns 1 to 80, or smaller than 3 by 3).
std::string ShowText(Screens& screens, const std::string& path, int top, int left, int rows,
                     int cols, int fg, int bg);

// SHOW_FILE. The full-screen viewer of `path` with its key legend on row
// 25; an error shows in a window until a key is pressed.
void ShowFile(Screens& screens, const std::string& path);

// The viewer's screen and windows, by name, for the walk of every layout.
std::vector<NamedLayout> ViewerLayouts();

}  // namespace dk::rveld
