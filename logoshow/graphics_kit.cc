/*
 * Shows PCX pictures on a terminal by writing escape sequences past the text screen. SETVIDEO
 * enters a picture mode, CLRSCREEN and PICREAD draw only while one is set, and SETTEXT goes back
 * to text; `mode_` carries this state, 0 being text. The window is measured anew at each clear or
 * picture, so a resize between calls is followed. PICREAD finds, decodes, scales and encodes the
 * picture, and leaves the reason in `last_error_` when it cannot.
 */
#include "logoshow/graphics_kit.h"

#include <algorithm>
#include <filesystem>

#include "logoshow/pcx_decoder.h"
#include "logoshow/picture_scale.h"
#include "logoshow/terminal_image.h"

namespace dk::logo {
namespace {

constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";
// Black is set as background before the erase because many terminals erase in the current
// background; the final reset keeps it from colouring later text.
constexpr const char* kClearToBlack = "\x1b[0;40m\x1b[2J\x1b[0m";
// Cell size in pixels when the terminal does not tell it.
constexpr int kDefaultCellWidth = 10;
constexpr int kDefaultCellHeight = 20;

// Where the 80 x 25 grid lies in the window, and the size of one cell.
struct GridPlace {
  bool fits = true;    // the window holds the whole grid
  int origin_row = 1;  // terminal row of grid row 1
  int origin_col = 1;  // terminal column of grid column 1
  int cell_width = kDefaultCellWidth;
  int cell_height = kDefaultCellHeight;
};

// Centres the grid: a window of 100 columns by 30 rows puts its corner at row 3, column 11. Cell
// sizes are rounded down, so the grid's pixels never exceed the window's, and the defaults stay
// when the terminal reports no pixel size.
GridPlace PlaceGrid(const WindowSize& w) {
  GridPlace g;
  g.fits = w.rows >= kScreenRows && w.cols >= kScreenCols;
  g.origin_row = 1 + std::max(0, (w.rows - kScreenRows) / 2);
  g.origin_col = 1 + std::max(0, (w.cols - kScreenCols) / 2);
  if (w.x_pixels > 0 && w.y_pixels > 0 && w.rows > 0 && w.cols > 0) {
    g.cell_width = std::max(1, w.x_pixels / w.cols);
    g.cell_height = std::max(1, w.y_pixels / w.rows);
  }
  return g;
}

// Moves the cursor to row, column of the grid.
std::string MoveTo(const GridPlace& g, int row, int col) {
  return "\x1b[" + std::to_string(g.origin_row + row - 1) + ";" +
         std::to_string(g.origin_col + col - 1) + "H";
}

}  // namespace

TerminalGraphicsKit::TerminalGraphicsKit(Terminal& terminal, KitConfig config)
    : terminal_(terminal), config_(std::move(config)) {}

int TerminalGraphicsKit::GETVIDEO(int) { return config_.stored_setting; }

// An unusable setting is ignored and leaves the current mode as it was.
void TerminalGraphicsKit::SETVIDEO(int setting) {
  if (!IsUsableSetting(setting)) return;
  mode_ = setting;
  terminal_.write_raw(kHideCursor);
}

// These calls are accepted and have no effect here.
void TerminalGraphicsKit::SETVER(int) {}
void TerminalGraphicsKit::SETHIRES(int) {}
void TerminalGraphicsKit::SETPAL(int, int, int) {}

void TerminalGraphicsKit::CLRSCREEN() {
  if (mode_ == 0 || !PlaceGrid(config_.window()).fits) return;
  if (mode_ == static_cast<int>(VideoMode::kKitty)) terminal_.write_raw(kKittyDeleteAll);
  terminal_.write_raw(kClearToBlack);
}

// A name with a slash is returned unchecked, so a missing file shows up only as a read error.
// Otherwise the first directory holding a regular file of that name wins; passing `ec` makes a
// file system error count as not found instead of throwing. Empty means not found.
std::string TerminalGraphicsKit::FindPicture(const std::string& name) const {
  if (name.find('/') != std::string::npos) return name;
  for (const std::string& dir : config_.picture_dirs) {
    const std::filesystem::path path = std::filesystem::path(dir) / name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path.string();
  }
  return {};
}

// Each failure returns before anything is written, so the screen keeps what it showed.
void TerminalGraphicsKit::PICREAD(const std::string& name, int, int, int) {
  if (mode_ == 0) {
    last_error_ = "not in a picture mode";
    return;
  }
  const GridPlace g = PlaceGrid(config_.window());
  if (!g.fits) {
    last_error_ = "the window is smaller than 80 x 25";
    return;
  }
  const std::string path = FindPicture(name);
  if (path.empty()) {
    last_error_ = name + ": not found";
    return;
  }
  PcxResult read = ReadPcxFile(path);
  if (!read.ok()) {
    last_error_ = read.error;
    return;
  }
  last_error_.clear();
  const Picture& pic = *read.picture;
  std::string out;
  switch (static_cast<VideoMode>(mode_)) {
    case VideoMode::kColour16:
    case VideoMode::kColour256:
    case VideoMode::kTrueColour: {
      const CellColours colours = mode_ == 3   ? CellColours::k16
                                  : mode_ == 4 ? CellColours::k256
                                               : CellColours::kTrue;
      // A half block stacks two pixels in one cell, so the 25 rows give 50 pixel rows.
      const Picture fitted = ScaleToScreen(pic, kScreenCols, 2 * kScreenRows);
      out = HalfBlockImage(CentreOnBlack(fitted, kScreenCols, 2 * kScreenRows), colours,
                           g.origin_row, g.origin_col);
      break;
    }
    case VideoMode::kSixel: {
      // The last row stays free: a sixel image touching the bottom would
      // scroll the screen.
      const int w = kScreenCols * g.cell_width;
      const int h = (kScreenRows - 1) * g.cell_height;
      out = MoveTo(g, 1, 1) + SixelImage(CentreOnBlack(ScaleToScreen(pic, w, h), w, h));
      break;
    }
    case VideoMode::kKitty: {
      const Picture fitted =
          ScaleToScreen(pic, kScreenCols * g.cell_width, kScreenRows * g.cell_height);
      // Rounded up so that a partly filled cell still counts: 405 pixels at 10 per cell take 41
      // columns, which then start at column 1 + 39 / 2 = 20.
      const int cols = std::max(1, (fitted.width + g.cell_width - 1) / g.cell_width);
      const int rows = std::max(1, (fitted.height + g.cell_height - 1) / g.cell_height);
      const int col = 1 + (kScreenCols - cols) / 2;
      const int row = 1 + (kScreenRows - rows) / 2;
      // The previous image is deleted first, since a smaller new one would not cover it.
      out = kKittyDeleteAll + MoveTo(g, row, col) + KittyImage(fitted, cols, rows);
      break;
    }
  }
  terminal_.write_raw(out);
}

// Does nothing in text mode, so a repeated call is harmless. The cursor hidden by SETVIDEO returns
// only if the text screen wants it visible, and the refresh comes last because the clear has wiped
// the text.
void TerminalGraphicsKit::SETTEXT() {
  if (mode_ == 0) return;
  if (mode_ == static_cast<int>(VideoMode::kKitty)) terminal_.write_raw(kKittyDeleteAll);
  terminal_.write_raw("\x1b[0m\x1b[2J");
  if (terminal_.cursor_visible()) terminal_.write_raw(kShowCursor);
  mode_ = 0;
  terminal_.refresh();
}

}  // namespace dk::logo
