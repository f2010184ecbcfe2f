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
constexpr const char* kClearToBlack = "\x1b[0;40m\x1b[2J\x1b[0m";

}  // namespace

TerminalGraphicsKit::TerminalGraphicsKit(Terminal& terminal, KitConfig config)
    : terminal_(terminal), config_(std::move(config)) {}

int TerminalGraphicsKit::GETVIDEO(int) { return config_.stored_setting; }

void TerminalGraphicsKit::SETVIDEO(int setting) {
  if (!IsUsableSetting(setting)) return;
  mode_ = setting;
  terminal_.write_raw(kHideCursor);
}

void TerminalGraphicsKit::SETVER(int) {}
void TerminalGraphicsKit::SETHIRES(int) {}
void TerminalGraphicsKit::SETPAL(int, int, int) {}

void TerminalGraphicsKit::CLRSCREEN() {
  if (mode_ == 0) return;
  if (mode_ == static_cast<int>(VideoMode::kKitty)) terminal_.write_raw(kKittyDeleteAll);
  terminal_.write_raw(kClearToBlack);
}

std::string TerminalGraphicsKit::FindPicture(const std::string& name) const {
  if (name.find('/') != std::string::npos) return name;
  for (const std::string& dir : config_.picture_dirs) {
    const std::filesystem::path path = std::filesystem::path(dir) / name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path.string();
  }
  return {};
}

std::string TerminalGraphicsKit::MoveTo(int row, int col) const {
  return "\x1b[" + std::to_string(config_.origin_row + row - 1) + ";" +
         std::to_string(config_.origin_col + col - 1) + "H";
}

void TerminalGraphicsKit::PICREAD(const std::string& name, int, int, int) {
  if (mode_ == 0) {
    last_error_ = "not in a picture mode";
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
      const Picture fitted = ScaleToFit(pic, kScreenCols, 2 * kScreenRows);
      out = HalfBlockImage(CentreOnBlack(fitted, kScreenCols, 2 * kScreenRows), colours,
                           config_.origin_row, config_.origin_col);
      break;
    }
    case VideoMode::kSixel: {
      // The last row stays free: a sixel image touching the bottom would
      // scroll the screen.
      const int w = kScreenCols * config_.cell_width;
      const int h = (kScreenRows - 1) * config_.cell_height;
      out = MoveTo(1, 1) + SixelImage(CentreOnBlack(ScaleToFit(pic, w, h), w, h));
      break;
    }
    case VideoMode::kKitty: {
      const Picture fitted =
          ScaleToFit(pic, kScreenCols * config_.cell_width, kScreenRows * config_.cell_height);
      const int cols = std::max(1, (fitted.width + config_.cell_width - 1) / config_.cell_width);
      const int rows = std::max(1, (fitted.height + config_.cell_height - 1) / config_.cell_height);
      const int col = 1 + (kScreenCols - cols) / 2;
      const int row = 1 + (kScreenRows - rows) / 2;
      out = kKittyDeleteAll + MoveTo(row, col) + KittyImage(fitted, cols, rows);
      break;
    }
  }
  terminal_.write_raw(out);
}

void TerminalGraphicsKit::SETTEXT() {
  if (mode_ == 0) return;
  if (mode_ == static_cast<int>(VideoMode::kKitty)) terminal_.write_raw(kKittyDeleteAll);
  terminal_.write_raw("\x1b[0m\x1b[2J");
  if (terminal_.cursor_visible()) terminal_.write_raw(kShowCursor);
  mode_ = 0;
  terminal_.refresh();
}

}  // namespace dk::logo
