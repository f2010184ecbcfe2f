/*
 * Reports a failure in a double-framed window over the current screen and turns the key that
 * closes it into a choice. MessageLayout makes the text printable, wraps it and sizes the window;
 * ShowUntilAnswered opens that layout, reads keys straight from the terminal instead of through
 * Accept, and closes the screen again. The window is therefore gone before the quit callback runs.
 */
#include "runtime/screen/stop_message.h"

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/screen/colors.h"
#include "runtime/screen/keys.h"
#include "runtime/text/shown_text.h"

namespace dk {
namespace {

constexpr int kStopCols = 60;
// Leaves two columns free on either side of a full line, the outer one for the frame.
constexpr int kTextCols = kStopCols - 4;
constexpr int kMaxLines = 6;
constexpr std::string_view kStopKeys = "Esc: quit the program     Enter: continue";
constexpr std::string_view kFailureKeys = "Esc or Enter: back to the menu";

// The text in lines of at most kTextCols, broken at blanks where it can be.
std::vector<std::string> Wrap(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty() && static_cast<int>(lines.size()) < kMaxLines) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // Only blanks were left, so no empty line is added for them.
    if (text.empty()) break;
    size_t take = std::min(text.size(), static_cast<size_t>(kTextCols));
    if (take < text.size()) {
      // Looks one character past the limit, so a word ending exactly at 56 stays whole when a
      // blank follows. A longer word without a blank is cut at 56.
      size_t blank = text.substr(0, take + 1).rfind(' ');
      if (blank != std::string_view::npos && blank > 0) take = blank;
    }
    lines.emplace_back(text.substr(0, take));
    text.remove_prefix(take);
  }
  return lines;
}

OwnedLayout MessageLayout(std::string_view text, std::string_view keys) {
  OwnedLayout window;
  // The text may echo a file's contents or a command's words.
  std::vector<std::string> lines = Wrap(ShownText(text, TextCharset::kPc));
  // Two lines give 8 rows: text on rows 3 and 4, keys on row 6, the frame on rows 1 and 8.
  int rows = static_cast<int>(lines.size()) + 6;
  const Attr attr = RoleAttr(ColorRole::kStopMessage);
  window.frame = {.rows = rows, .cols = kStopCols, .base = attr};
  window.boxes = {{.rows = rows, .cols = kStopCols, .style = BoxStyle::kDouble, .attr = attr}};
  for (size_t k = 0; k < lines.size(); ++k)
    window.texts.push_back({.row = 3 + static_cast<int>(k),
                            .text = window.keep(std::move(lines[k])),
                            .centered = true});
  window.texts.push_back({.row = rows - 2, .text = keys, .centered = true});
  return window;
}

// Shows the window until Esc, Enter or the reject key; returns the key.
int ShowUntilAnswered(Screens& screens, OwnedLayout window) {
  Terminal& term = screens.terminal();
  screens.open(window.layout());
  screens.hide_cursor();
  int k = 0;
  for (;;) {
    term.refresh();
    k = term.read_key();
    if (k == key::kEsc || k == key::kReject || k == key::kEnter) break;
    term.beep();
  }
  screens.close();
  // close() only puts the cells back in the grid; this makes the real screen show them.
  term.refresh();
  return k;
}

}  // namespace

OwnedLayout StopMessageLayout(std::string_view text) { return MessageLayout(text, kStopKeys); }

StopChoice StopMessage(Screens& screens, std::string_view text, const std::function<void()>& quit) {
  // Ctrl+C / Ctrl+Esc quit as well: a user who wants out gets out.
  if (ShowUntilAnswered(screens, StopMessageLayout(text)) == key::kEnter)
    return StopChoice::kContinue;
  // An empty callback is allowed; the caller then has only kQuit to act on.
  if (quit) quit();
  return StopChoice::kQuit;
}

void FailureMessage(Screens& screens, std::string_view text) {
  (void)ShowUntilAnswered(screens, MessageLayout(text, kFailureKeys));
}

DataDir::StopHandler MakeStopHandler(Screens& screens, std::function<void()> quit) {
  // The choice is dropped, so after Enter, or if `quit` returns, the handler simply returns to its
  // caller.
  return [&screens, quit = std::move(quit)](const FileDecl& decl, const Status& error) {
    StopMessage(screens, std::string(decl.label) + error.text(), quit);
  };
}

}  // namespace dk
