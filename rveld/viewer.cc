/*
 * Turns a text file into display lines and lets the user scroll and search them in a rectangle of
 * the screen. ShowFile puts up the full screen and calls ShowText, which checks the area, has a
 * Viewer load the file and only then runs its key loop. Loading splits the bytes once and works
 * out the scroll limits; after that a key changes the position or the search, and the loop redraws
 * the area from that state.
 */
#include "rveld/viewer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "runtime/record/pc_text.h"
#include "runtime/screen/cp437.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/message_window.h"
#include "runtime/text/text_fit.h"
#include "runtime/text/regular_file.h"

namespace dk::rveld {
namespace {

constexpr char kFrameChar = '\xCD';  // double horizontal line
constexpr unsigned char kFormFeed = 0x0C;
constexpr std::string_view kEndOfFile = " End of File ";
constexpr std::string_view kPrematureEnd = " PREMATURE END -- File is to large to show on screen ";

// ---- SHOW_FILE's screens -------------------------------------------------------------
constexpr std::array kViewerTexts = {
    TextLayout{.row = 25,
               .col = 1,
               .text = "\x18\x19\x1A\x1B Scroll PGUP/PGDN Page HOME/END Top/End  / Find  "
                       "n/N Next  g Page  ESC  Quit",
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
// Why the file cannot be shown, centred in the window: display 1.
constexpr int kErrorWidth = 40;
constexpr int kErrorDisplay = 1;
// The text runs from column 3 to column 42 (3 + 40 - 1), inside the 45 columns of the box.
constexpr std::array kErrorText = {
    FieldLayout{.kind = FieldKind::kText, .row = 5, .col = 3, .width = kErrorWidth}};
constexpr ScreenLayout kErrorWindow{.rows = 9,
                                    .cols = 45,
                                    .base = 0x4F,
                                    .boxes = kErrorBoxes,
                                    .texts = kErrorTexts,
                                    .displays = kErrorText};

// Drops the reason for a failure, so the viewer has one error text for all of them.
bool ReadWholeFile(const std::string& path, std::string* bytes) {
  std::string error;
  return ReadRegularFile(path, bytes, &error);
}

}  // namespace

std::vector<std::string> ViewerLines(std::string_view bytes, bool* cut,
                                     std::vector<int>* page_starts) {
  std::vector<std::string> lines;
  *cut = false;
  if (page_starts != nullptr) page_starts->push_back(0);
  // A form feed starts a page at the line it stands in, once that line is
  // seen to exist.
  bool page_pending = false;
  std::string line;
  size_t column = 0;  // columns of the line so far, dropped ones included
  auto add = [&](char c) {
    if (line.size() < kViewerLineMax) line += c;
    // Counts dropped characters too: a full line stands at 300, and 300 % 8 is 4, so a tab there
    // would loop forever if the column stood still.
    ++column;
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b == kFormFeed) {
      page_pending = true;
      continue;
    }
    // The back() test keeps a line from starting two pages, as with two form feeds in a row or one
    // at the very top. The size test keeps out a line beyond the limit, which would not be in the
    // result.
    if (page_pending && page_starts != nullptr && lines.size() < kViewerLinesMax &&
        page_starts->back() != static_cast<int>(lines.size()))
      page_starts->push_back(static_cast<int>(lines.size()));
    page_pending = false;
    if (b == '\n') {
      // Only a line beyond the 6000th sets cut; a file of exactly 6000 lines is whole.
      if (lines.size() == kViewerLinesMax) {
        *cut = true;
        return lines;
      }
      lines.push_back(std::move(line));
      // A moved-from string has no guaranteed content, so it is emptied before reuse.
      line.clear();
      column = 0;
    } else if (b == '\t') {
      // The blank comes before the test, so a tab gives at least one: 5 blanks from column 3, 8
      // from column 8.
      do add(' ');
      while (column % 8 != 0);
    } else if (b >= 1 && b <= 25) {
      continue;
    } else {
      // Byte 0 and the bytes from 26 up arrive here and take a column each.
      add(static_cast<char>(b));
    }
  }
  // A last line without byte 10 counts too, even when all its bytes were left out: "a\n\r" gives
  // "a" and an empty line, "a\n" only "a".
  if (!line.empty() || (!bytes.empty() && bytes.back() != '\n')) {
    if (lines.size() == kViewerLinesMax)
      *cut = true;
    else
      lines.push_back(std::move(line));
  }
  return lines;
}

size_t FindInLine(std::string_view line, std::string_view text) {
  if (text.empty() || text.size() > line.size()) return std::string_view::npos;
  // The bound keeps at + k inside the line for each k compared.
  for (size_t at = 0; at + text.size() <= line.size(); ++at) {
    size_t k = 0;
    while (k < text.size() && UpperPc(line[at + k]) == UpperPc(text[k])) ++k;
    if (k == text.size()) return at;
  }
  return std::string_view::npos;
}

int FindLine(const std::vector<std::string>& lines, std::string_view text, int from,
             bool forward) {
  const int count = static_cast<int>(lines.size());
  for (int i = forward ? from + 1 : from - 1; i >= 0 && i < count; i += forward ? 1 : -1)
    if (FindInLine(lines[static_cast<size_t>(i)], text) != std::string_view::npos) return i;
  return -1;
}

namespace {

constexpr int kSideStep = 10;  // columns Left and Right move the view
constexpr int kSearchKey = '/';
constexpr int kNextKey = 'n';
constexpr int kPreviousKey = 'N';
constexpr int kPageKey = 'g';
constexpr int kFirstCharKey = 32;  // the typed characters of a prompt: 32 to 254
constexpr int kLastCharKey = 254;

// The viewer's state: what the area shows and the search.
class Viewer {
 public:
  // marked_ is attr with its two halves exchanged: 0x70 becomes 0x07.
  Viewer(Screens& screens, int top, int left, int rows, int cols, Attr attr)
      : screens_(screens), term_(screens.terminal()), top_(top), left_(left), rows_(rows),
        cols_(cols), attr_(attr), marked_(static_cast<Attr>(((attr & 0x0F) << 4) | (attr >> 4))) {}

  // Reads the file; "" or the error text.
  std::string load(const std::string& path) {
    std::string bytes;
    if (!ReadWholeFile(path, &bytes)) return "FILE NOT FOUND";
    bool cut = false;
    // pages_ always gets at least the entry 0 here, so page 1 exists for any file that loads.
    lines_ = ViewerLines(bytes, &cut, &pages_);
    // The closing line, built once at the widest the sideways view can need.
    size_t widest = static_cast<size_t>(cols_);
    for (const std::string& l : lines_) widest = std::max(widest, l.size());
    std::string_view label = cut ? kPrematureEnd : kEndOfFile;
    closing_ = CentredIn(label, static_cast<size_t>(cols_), kFrameChar);
    last_top_ = std::max(0, static_cast<int>(lines_.size()) + 1 - rows_);
    // The longest line decides: 120 characters in 80 columns can move 40 sideways.
    max_shift_ = std::max(0, static_cast<int>(widest) - cols_);
    return "";
  }

  // Shows the area and works its keys until Esc.
  void run() {
    for (;;) {
      // Drawn before the message is cleared, so a message set by one key stays up until the next.
      draw();
      message_.clear();
      switch (const int k = term_.read_key()) {
        case key::kEsc:
        case key::kReject:
          return;
        case kSearchKey:
          if (std::string text; prompt("Find: ", text) && !text.empty()) {
            search_ = text;
            // One line above the view, so that the top line itself can match.
            find(true, first_ - 1);
          }
          break;
        case kNextKey:
        case kPreviousKey:
          if (search_.empty())
            message_ = "NO SEARCH YET: PRESS / TO FIND A TEXT";
          else
            find(k == kNextKey, match_line_ >= 0 ? match_line_ : first_ - (k == kNextKey));
          break;
        case kPageKey:
          if (std::string number; prompt("Page: ", number) && !number.empty()) go_to_page(number);
          break;
        case key::kF1:
          screens_.show_help("showfil");
          break;
        default:
          scroll(k);
          break;
      }
    }
  }

 private:
  // Each move is clamped, so first_ stays within 0 and last_top_, and shift_ within 0 and
  // max_shift_. With last_top_ 77, PgDn from 60 stops at 77 rather than 84.
  void scroll(int k) {
    switch (k) {
      case key::kUp:
        first_ = std::max(0, first_ - 1);
        break;
      case key::kDown:
        first_ = std::min(last_top_, first_ + 1);
        break;
      case key::kPgUp:
        first_ = std::max(0, first_ - rows_);
        break;
      case key::kPgDn:
        first_ = std::min(last_top_, first_ + rows_);
        break;
      case key::kHome:
      case key::kCtrlPgUp:
        first_ = 0;
        break;
      case key::kEnd:
      case key::kCtrlPgDn:
        first_ = last_top_;
        break;
      case key::kLeft:
        shift_ = std::max(0, shift_ - kSideStep);
        break;
      case key::kRight:
        // The limit need not be a multiple of ten: with max_shift_ 44, Right goes from 40 to 44,
        // and Left then goes to 34.
        shift_ = std::min(max_shift_, shift_ + kSideStep);
        break;
      default:
        break;
    }
  }

  // Moves to the next (previous) line after (before) `from` that holds the
  // search text, bringing the match into view.
  void find(bool forward, int from) {
    const int line = FindLine(lines_, search_, from, forward);
    if (line < 0) {
      message_ = (forward ? "NOT FOUND BELOW: " : "NOT FOUND ABOVE: ") + search_;
      return;
    }
    match_line_ = line;
    match_column_ = static_cast<int>(FindInLine(lines_[static_cast<size_t>(line)], search_));
    if (line < first_ || line >= first_ + rows_) first_ = std::min(line, last_top_);
    // One past the last matching column. A match at 97 to 101 in an 80 column view at shift 0
    // gives 102, so the view moves to 90, or to max_shift_ when that is less.
    const int end = match_column_ + static_cast<int>(search_.size());
    if (match_column_ < shift_ || end > shift_ + cols_)
      shift_ = std::min(max_shift_, match_column_ / kSideStep * kSideStep);
  }

  void go_to_page(const std::string& number) {
    const int count = static_cast<int>(pages_.size());
    // Page starts are distinct lines below 6000, so four digits are enough, and the limit keeps
    // atoi from overflowing. Text that is no number becomes 0 and is refused below.
    const int page = number.size() <= 4 ? std::atoi(number.c_str()) : 0;
    if (page < 1 || page > count) {
      message_ = "NO PAGE " + number + " (PAGES 1 TO " + std::to_string(count) + ")";
      return;
    }
    // A page that begins close to the end shows below the top row, since the view stops at
    // last_top_.
    first_ = std::min(pages_[static_cast<size_t>(page - 1)], last_top_);
  }

  // Asks for a text on the area's last row; false when the user gave up.
  bool prompt(std::string_view label, std::string& text) {
    // One column stays free for the cursor: in 80 columns "Find: " leaves room for 73 characters.
    const int width = cols_ - static_cast<int>(label.size()) - 1;
    for (;;) {
      std::string row = std::string(label) + text;
      row.resize(static_cast<size_t>(cols_), ' ');
      put_row(rows_ - 1, row, marked_);
      term_.set_cursor(top_ + rows_ - 1, left_ + static_cast<int>(label.size() + text.size()));
      term_.show_cursor(true);
      screens_.refresh();
      const int k = term_.read_key();
      // Enter accepts an empty text as well; the callers test for that and then do nothing.
      if (k == key::kEnter) return true;
      if (k == key::kEsc || k == key::kReject) return false;
      if (k == key::kBackspace && !text.empty()) text.pop_back();
      if (k >= kFirstCharKey && k <= kLastCharKey && static_cast<int>(text.size()) < width)
        text += static_cast<char>(k);
    }
  }

  void put_row(int r, std::string_view shown, Attr attr) {
    // Goes over the full width, blanks included, so nothing of the row's former content remains.
    for (int c = 0; c < cols_; ++c) {
      uint8_t b = static_cast<size_t>(c) < shown.size() ? static_cast<uint8_t>(shown[c]) : ' ';
      term_.put(top_ + r, left_ + c, Cp437ToUnicode(b), attr);
    }
  }

  void draw() {
    for (int r = 0; r < rows_; ++r) {
      const auto index = static_cast<size_t>(first_ + r);
      std::string_view shown;
      if (index < lines_.size()) {
        shown = lines_[index];
        // substr throws when it starts beyond the end, so a line shorter than the shift is shown
        // as empty instead.
        shown = shown.size() > static_cast<size_t>(shift_) ? shown.substr(shift_) : "";
      } else if (index == lines_.size()) {
        shown = closing_;  // the closing line does not move sideways
      }
      put_row(r, shown, attr_);
      // After put_row, which would paint over the highlight.
      if (static_cast<int>(index) == match_line_) mark(r);
    }
    // Last of all, as it covers whatever line stands on the bottom row.
    if (!message_.empty()) {
      std::string row = message_;
      row.resize(static_cast<size_t>(cols_), ' ');
      put_row(rows_ - 1, row, marked_);
    }
    // A prompt leaves the cursor on; this turns it off again.
    screens_.hide_cursor();
    screens_.refresh();
  }

  // The match on area row r in the swapped colours, where it is in view.
  void mark(int r) {
    const std::string& line = lines_[static_cast<size_t>(match_line_)];
    for (size_t k = 0; k < search_.size(); ++k) {
      const int c = match_column_ + static_cast<int>(k) - shift_;
      // Parts of the match scrolled out at either side must not be written outside the area.
      if (c < 0 || c >= cols_) continue;
      // Taken from the line, not from the typed text, so the file's own upper and lower case stays
      // on the screen.
      const auto b = static_cast<uint8_t>(line[static_cast<size_t>(match_column_) + k]);
      term_.put(top_ + r, left_ + c, Cp437ToUnicode(b), marked_);
    }
  }

  Screens& screens_;
  Terminal& term_;
  const int top_, left_, rows_, cols_;
  const Attr attr_;    // the area's colours
  const Attr marked_;  // the match, the prompt and the messages: swapped colours
  std::vector<std::string> lines_;
  std::vector<int> pages_;  // the first line of each page
  std::string closing_;
  // The largest value first_ may take; load() sets it.
  int last_top_ = 0;
  int max_shift_ = 0;
  int first_ = 0;  // index of the line on the area's top row
  int shift_ = 0;  // columns scrolled sideways
  std::string search_;
  int match_line_ = -1;  // the line of the match shown, -1 for none
  // Counted in the whole line, before shift_ is taken off.
  int match_column_ = 0;
  std::string message_;  // shown on the last row until the next key
};

}  // namespace

std::string ShowText(Screens& screens, const std::string& path, int top, int left, int rows,
                     int cols, int fg, int bg) {
  // Checked before anything is read or drawn. An area of 24 rows fits only from row 1, since 2 +
  // 24 - 1 is already 25.
  if (top < 1 || left < 1 || rows < 3 || cols < 3 || top + rows - 1 > 24 || left + cols - 1 > 80)
    return "INVALID VIEWING AREA";
  Viewer viewer(screens, top, left, rows, cols, MakeAttr(fg, bg));
  if (std::string error = viewer.load(path); !error.empty()) return error;
  viewer.run();
  return "";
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
    // Still inside the viewer screen's scope, so the error window opens over that screen.
    if (!error.empty())
      ShowMessageAndWait(screens, kErrorWindow, kErrorDisplay, error, kErrorWidth);
  }
}

// A new layout of the viewer has to be added here by hand, or the walk does not reach it.
std::vector<NamedLayout> ViewerLayouts() {
  return {Named("kViewer", kViewer), Named("kWait", kWait), Named("kErrorWindow", kErrorWindow)};
}

}  // namespace dk::rveld
