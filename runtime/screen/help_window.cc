// The windows that Screens opens over any screen: the help window (F1,
// show_help()) and the program's search window (F3).
#include <algorithm>

#include "runtime/screen/colors.h"
#include "runtime/screen/help_file.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/screens.h"

namespace dk {
namespace {

constexpr int kHelpCols = kHelpTextWidth + 4;  // the frame and a blank each side
// Caps the window's height; a body that does not fit is scrolled by show_help() instead.
constexpr int kMaxHelpRows = 22;
constexpr int kFooterLines = static_cast<int>(std::size(kHelpKeysFooter));

// The window's rows for a body of `lines` lines: the frame, the body (at
// most what fits), a divider and the footer lines.
int HelpRows(int lines) { return std::min(lines + kFooterLines + 3, kMaxHelpRows); }

}  // namespace

// `body_lines` counts lines after wrapping. Rows count from 1: if the footer had two lines, a body
// of 10 would give 15 rows, with the body on rows 2 to 11, the divider on 12, the footer on 13 and
// 14 and the frame's bottom edge on 15.
OwnedLayout HelpWindowLayout(int body_lines) {
  const int rows = HelpRows(body_lines);
  const Attr frame_attr = RoleAttr(ColorRole::kHelpFrame);
  OwnedLayout window;
  window.frame = {.rows = rows, .cols = kHelpCols, .base = RoleAttr(ColorRole::kHelpText)};
  window.boxes = {
      {.rows = rows, .cols = kHelpCols, .style = BoxStyle::kDouble, .attr = frame_attr}};
  window.lines = {{.row = rows - kFooterLines - 1,
                   .length = kHelpCols,
                   .style = BoxStyle::kSingle,
                   .joins = BoxStyle::kDouble,
                   .attr = frame_attr}};
  window.texts = {{.row = 1, .text = " HELP ", .attr = frame_attr, .centered = true}};
  for (int k = 0; k < kFooterLines; ++k)
    window.texts.push_back(
        {.row = rows - kFooterLines + k, .col = 3, .text = kHelpKeysFooter[k], .attr = frame_attr});
  return window;
}

void Screens::set_help_file(std::string name, std::string data_dir) {
  help_name_ = std::move(name);
  help_dir_ = std::move(data_dir);
  // Dropping the old file and clearing the flag together makes the next show_help() load the new
  // one; with the flag left set, load_help() would return at once.
  help_file_.reset();
  help_loaded_ = false;
}

void Screens::load_help() {
  if (help_loaded_) return;
  // Set before the attempt, so a missing or unreadable file is looked for once and not again at
  // each help request, until set_help_file() clears the flag.
  help_loaded_ = true;
  if (help_name_.empty()) return;
  std::string path = FindHelpFile(help_name_, help_dir_);
  if (path.empty()) return;
  if (auto file = HelpFile::Load(path)) help_file_ = std::make_unique<HelpFile>(std::move(*file));
}

void Screens::show_help(std::string_view id) {
  load_help();
  std::vector<std::string> body;
  if (!help_file_) {
    body = {help_name_.empty() ? std::string("No help file has been named.")
                               : "The help file " + help_name_ + " was not found."};
  } else if (const auto* lines = help_file_->section(id); lines && !lines->empty()) {
    body = *lines;
  } else {
    body = {"No help is available for this screen.", "(help id " + std::string(id) + ")"};
  }
  // Wrapping comes before the sizes are worked out, because both the window's height and the
  // scroll range count wrapped lines.
  body = WrapHelpLines(body, kHelpTextWidth);
  int rows = HelpRows(static_cast<int>(body.size()));
  // Undoes the sum in HelpRows(): the 3 is the frame's two edges and the divider. If the footer
  // had two lines, a body of 30 would get 22 rows, 17 of them visible, and last_top would be 13.
  int visible = rows - kFooterLines - 3;
  int last_top = std::max(static_cast<int>(body.size()) - visible, 0);

  OwnedLayout window = HelpWindowLayout(static_cast<int>(body.size()));
  open(window.layout());
  hide_cursor();
  int first = 0;
  for (;;) {
    for (int r = 0; r < visible; ++r) {
      size_t line = static_cast<size_t>(first + r);
      std::string shown = line < body.size() ? body[line] : "";
      // Padding to the full width lets a short line wipe out what a longer one left on the same
      // row before scrolling.
      shown.resize(kHelpTextWidth, ' ');
      // As it is: a help file's byte FF is a character, not the start of a run.
      put_text(2 + r, 3, shown, RoleAttr(ColorRole::kHelpText));
    }
    term_.refresh();
    int k = term_.read_key();
    if (k == key::kEsc || k == key::kReject) break;
    if (k == key::kDown) first = std::min(first + 1, last_top);
    if (k == key::kUp) first = std::max(first - 1, 0);
    // Paging stops at last_top, so the last page stays full: with 17 visible lines and last_top
    // 13, PgDn from 0 goes to 13, not 17.
    if (k == key::kPgDn) first = std::min(first + visible, last_top);
    if (k == key::kPgUp) first = std::max(first - visible, 0);
    if (k == key::kHome) first = 0;
    if (k == key::kEnd) first = last_top;
  }
  close();
  term_.refresh();
}

// Returns false if no search window is set or if one is already running, so a search key pressed
// inside that window cannot open a second one on top of it.
bool Screens::open_search_window() {
  if (!search_window_ || in_search_window_) return false;
  in_search_window_ = true;
  search_window_();
  in_search_window_ = false;
  term_.refresh();
  return true;
}

}  // namespace dk
