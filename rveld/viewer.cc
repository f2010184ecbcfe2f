#include "rveld/viewer.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <sstream>

#include "runtime/screen/cp437.h"
#include "runtime/screen/keys.h"
#include "runtime/text/regular_file.h"

namespace dk::rveld {
namespace {

constexpr char kFrameChar = '\xCD';  // double horizontal line
constexpr std::string_view kEndOfFile = " End of File ";
constexpr std::string_view kPrematureEnd = " PREMATURE END -- File is to large to show on screen ";

// ---- SHOW_FILE's screens -------------------------------------------------------------
constexpr std::array kViewerTexts = {
    TextLayout{.row = 25,
               .col = 1,
               .text = "\x18\x19\x1A\x1B Scroll  PGUP Page up  PGDN Page down  END bottom  "
                       "HOME top  ESC  Quit",
               .centered = true},
};
constexpr ScreenLayout kViewer{.base = 0x70, .help_id = "SHOWFIL", .texts = kViewerTexts};

constexpr std::array kWaitBoxes = {BoxLayout{.rows = 4, .cols = 20}};
constexpr std::array kWaitTexts = {
    TextLayout{.row = 2, .text = "Please Wait", .centered = true},
    TextLayout{.row = 3, .text = "Reading File...", .centered = true},
};
constexpr ScreenLayout kWait{
    .rows = 4, .cols = 20, .base = 0x70, .boxes = kWaitBoxes, .texts = kWaitTexts};

constexpr std::array kErrorBoxes = {BoxLayout{.rows = 9, .cols = 45}};
constexpr std::array kErrorTexts = {
    TextLayout{.row = 3, .col = 17, .text = "** Error **"},
    TextLayout{.row = 7, .col = 9, .text = "Press any key to continue..."},
};
constexpr ScreenLayout kErrorWindow{
    .rows = 9, .cols = 45, .base = 0x4F, .boxes = kErrorBoxes, .texts = kErrorTexts};

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  std::string error;
  return ReadRegularFile(path, bytes, &error);
}

}  // namespace

std::vector<std::string> ViewerLines(std::string_view bytes, bool* cut) {
  std::vector<std::string> lines;
  *cut = false;
  std::string line;
  size_t column = 0;  // columns of the line so far, dropped ones included
  auto add = [&](char c) {
    if (line.size() < kViewerLineMax) line += c;
    ++column;
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b == '\n') {
      if (lines.size() == kViewerLinesMax) {
        *cut = true;
        return lines;
      }
      lines.push_back(std::move(line));
      line.clear();
      column = 0;
    } else if (b == '\t') {
      do add(' ');
      while (column % 8 != 0);
    } else if (b >= 1 && b <= 25) {
      continue;
    } else {
      add(static_cast<char>(b));
    }
  }
  if (!line.empty() || (!bytes.empty() && bytes.back() != '\n')) {
    if (lines.size() == kViewerLinesMax)
      *cut = true;
    else
      lines.push_back(std::move(line));
  }
  return lines;
}

std::string ShowText(Screens& screens, const std::string& path, int top, int left, int rows,
                     int cols, int fg, int bg) {
  if (top < 1 || left < 1 || rows < 3 || cols < 3 || top + rows - 1 > 24 || left + cols - 1 > 80)
    return "INVALID VIEWING AREA";
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) return "FILE NOT FOUND";
  bool cut = false;
  std::vector<std::string> lines = ViewerLines(bytes, &cut);
  // The closing line, built once at the widest the sideways view can need.
  size_t widest = static_cast<size_t>(cols);
  for (const std::string& l : lines) widest = std::max(widest, l.size());
  std::string_view label = cut ? kPrematureEnd : kEndOfFile;
  std::string closing(static_cast<size_t>(cols), kFrameChar);
  if (label.size() <= closing.size())
    closing.replace((closing.size() - label.size()) / 2, label.size(), label);
  else
    closing = std::string(label.substr(0, closing.size()));

  Terminal& term = screens.terminal();
  Attr attr = MakeAttr(fg, bg);
  const int last_top = std::max(0, static_cast<int>(lines.size()) + 1 - rows);
  const int max_shift = std::max(0, static_cast<int>(widest) - cols);
  int first = 0;  // index of the line on the area's top row
  int shift = 0;  // columns scrolled sideways
  for (;;) {
    for (int r = 0; r < rows; ++r) {
      size_t index = static_cast<size_t>(first + r);
      std::string_view shown;
      if (index < lines.size()) {
        shown = lines[index];
        shown = shown.size() > static_cast<size_t>(shift) ? shown.substr(shift) : "";
      } else if (index == lines.size()) {
        shown = closing;  // the closing line does not move sideways
      }
      for (int c = 0; c < cols; ++c) {
        uint8_t b = static_cast<size_t>(c) < shown.size() ? static_cast<uint8_t>(shown[c]) : ' ';
        term.put(top + r, left + c, Cp437ToUnicode(b), attr);
      }
    }
    screens.hide_cursor();
    screens.refresh();
    int k = term.read_key();
    switch (k) {
      case key::kEsc:
      case key::kReject:
        return "";
      case key::kUp:
        first = std::max(0, first - 1);
        break;
      case key::kDown:
        first = std::min(last_top, first + 1);
        break;
      case key::kPgUp:
        first = std::max(0, first - rows);
        break;
      case key::kPgDn:
        first = std::min(last_top, first + rows);
        break;
      case key::kHome:
      case key::kCtrlPgUp:
        first = 0;
        break;
      case key::kEnd:
      case key::kCtrlPgDn:
        first = last_top;
        break;
      case key::kLeft:
        shift = std::max(0, shift - 10);
        break;
      case key::kRight:
        shift = std::min(max_shift, shift + 10);
        break;
      case key::kF1:
        screens.show_help("showfil");
        break;
      default:
        break;
    }
  }
}

void ShowFile(Screens& screens, const std::string& path) {
  std::string error;
  {
    ScopedScreen viewer(screens, kViewer);
    {
      ScopedScreen wait(screens, kWait);
      screens.refresh();
    }
    // The area's colours are those at its top left corner: the base colour.
    error = ShowText(screens, path, 1, 1, 24, 80, kViewer.base & 0x0F, kViewer.base >> 4);
    if (!error.empty()) {
      ScopedScreen window(screens, kErrorWindow);
      std::string centred(40, ' ');
      std::string_view text = std::string_view(error).substr(0, 40);
      centred.replace((40 - text.size()) / 2, text.size(), text);
      screens.text(5, 3, centred);
      screens.hide_cursor();
      screens.refresh();
      screens.terminal().read_key();
    }
  }
}

}  // namespace dk::rveld
