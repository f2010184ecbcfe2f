/*
 * Keeps a stack of open windows over one terminal and draws their boxes, lines, texts and fields
 * in window coordinates. Opening saves the cells, cursor and colour underneath, pushes the new
 * screen and draws it; closing puts them back and pops it, so screens close in reverse order of
 * opening. Nearly all methods work on the top entry, while the current colour and the alert keys
 * are shared by the whole stack. Drawing is mostly funnelled through put_text, which clips to the
 * window. Variables are bound after opening; show then draws their values, and update stores edits
 * still in progress.
 */
#include "runtime/screen/screens.h"

#include <algorithm>
#include <cassert>

#include "runtime/screen/colors.h"
#include "runtime/screen/field_format.h"
#include "runtime/screen/glyph.h"
#include "runtime/screen/help_file.h"
#include "runtime/screen/screen_state.h"
#include "runtime/text/text_fit.h"

namespace dk {
namespace {

// What procedures draw on while no screen is open: the whole terminal,
// light grey on black, without fields. It lies at the bottom of the stack
// and is never closed.
constexpr ScreenLayout kTerminalScreen{.base = 0x07};

// CP437 box characters.
struct BoxChars {
  unsigned char top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};
constexpr BoxChars kSingleBox{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr BoxChars kDoubleBox{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

// Everything but kDouble gets the single set, so a line of style kNone is still drawn single;
// box() returns before asking for a frame of kNone.
const BoxChars& CharsOf(BoxStyle style) {
  return style == BoxStyle::kDouble ? kDoubleBox : kSingleBox;
}

// The two end characters of a line of style `line` that joins a frame of
// style `frame`: left and right ends of a horizontal line, top and bottom
// ends of a vertical one.
std::pair<unsigned char, unsigned char> Tees(bool vertical, BoxStyle line, BoxStyle frame) {
  // The first letter of each test is the line's own style, the second the frame's: a single
  // horizontal line in a double frame ends in C7 and B6, a double one in a single frame in C6 and
  // B5.
  bool dl = line == BoxStyle::kDouble, df = frame == BoxStyle::kDouble;
  if (!vertical) {
    if (!dl && !df) return {0xC3, 0xB4};
    if (dl && df) return {0xCC, 0xB9};
    if (!dl && df) return {0xC7, 0xB6};
    return {0xC6, 0xB5};
  }
  if (!dl && !df) return {0xC2, 0xC1};
  if (dl && df) return {0xCB, 0xCA};
  if (!dl && df) return {0xD1, 0xCF};
  return {0xD2, 0xD0};
}

}  // namespace

// Sorts indexes rather than items, so a choice value n maps back to layout.items[order[n - 1]].
// Items at (10,30), (12,30) and (10,50) give 0, 2, 1. The stable sort keeps declared order for
// items at the same place.
std::vector<int> MenuOrder(const FieldLayout& layout) {
  std::vector<int> order(layout.items.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const Choice& x = layout.items[static_cast<size_t>(a)];
    const Choice& y = layout.items[static_cast<size_t>(b)];
    return x.row != y.row ? x.row < y.row : x.col < y.col;
  });
  return order;
}

int OptionIndex(const FieldLayout& layout, const VarRef& var) {
  std::string value = var.text();
  // An empty value means nothing was chosen; without this test it would match an item whose text
  // is all blanks.
  if (value.empty()) return -1;
  for (size_t k = 0; k < layout.items.size(); ++k) {
    std::string_view t = layout.items[k].text;
    // The item is cut first and loses its trailing blanks afterwards, since the cut itself may end
    // in a blank. If two items agree after the cut, the earlier one is returned.
    if (var.size() > 0) t = t.substr(0, static_cast<size_t>(var.size()));
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    if (t == value) return static_cast<int>(k);
  }
  return -1;
}

// k is not checked and must be a valid index into the items. A variable size of 0 means no limit,
// and the whole text is returned.
std::string OptionValue(const FieldLayout& layout, const VarRef& var, int k) {
  std::string_view t = layout.items[static_cast<size_t>(k)].text;
  if (var.size() > 0) t = t.substr(0, static_cast<size_t>(var.size()));
  return std::string(t);
}

Place OptionPlace(const FieldLayout& layout, const VarRef& var, int k) {
  const Choice& c = layout.items[static_cast<size_t>(k)];
  if (c.row > 0) return {c.row, c.col};
  // Items without a place of their own follow the field, two blanks apart: for a field at column
  // 10, 3 wide, with items "Yes" and "No", they start at columns 15 and 20.
  int col = layout.col + FieldWidth(layout, var) + 2;
  for (int j = 0; j < k; ++j)
    col += static_cast<int>(layout.items[static_cast<size_t>(j)].text.size()) + 2;
  return {layout.row, col};
}

Screens::Screens(Terminal& terminal) : term_(terminal) {
  auto base = std::make_unique<OpenScreen>();
  base->layout = &kTerminalScreen;
  stack_.push_back(std::move(base));
}
// Defined here because deleting the stack's entries needs the complete OpenScreen type, which
// screen_state.h supplies.
Screens::~Screens() = default;

// The reference stays good while further screens open, because the stack holds pointers to the
// entries; it dies when its own screen closes.
Screens::OpenScreen& Screens::top() {
  assert(!stack_.empty());
  return *stack_.back();
}
const Screens::OpenScreen& Screens::top() const {
  assert(!stack_.empty());
  return *stack_.back();
}
const ScreenLayout& Screens::layout() const { return *top().layout; }

// Window coordinates count from 1, hence the - 1: row 1 of a window whose top is 8 is terminal row
// 8.
int Screens::abs_row(int row) const { return top().top + row - 1; }
int Screens::abs_col(int col) const { return top().left + col - 1; }
Attr Screens::attr_or_base(Attr attr) const { return attr != 0 ? attr : top().layout->base; }

// ---- Open and close ------------------------------------------------------------------

void Screens::open(const ScreenLayout& layout) {
  auto s = std::make_unique<OpenScreen>();
  // Only the address is kept, so the layout must outlive the open screen.
  s->layout = &layout;
  int rows = std::clamp(layout.rows, 1, kScreenRows);
  int cols = std::clamp(layout.cols, 1, kScreenCols);
  // Centring rounds down: 10 rows on a 25-row terminal start at row 15 / 2 + 1 = 8, which leaves 7
  // rows above and 8 below.
  s->top = layout.row > 0 ? layout.row : (kScreenRows - rows) / 2 + 1;
  s->left = layout.col > 0 ? layout.col : (kScreenCols - cols) / 2 + 1;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      int ar = s->top + r, ac = s->left + c;
      // Cells beyond the terminal get a placeholder, so that `saved` has exactly rows * cols
      // entries and close() can walk it with a running index.
      s->saved.push_back(ar <= kScreenRows && ac <= kScreenCols ? term_.at(ar, ac) : Cell{});
    }
  s->saved_cursor_row = term_.cursor_row();
  s->saved_cursor_col = term_.cursor_col();
  s->saved_cursor_visible = term_.cursor_visible();
  s->saved_color = color_;
  s->fields.resize(layout.fields.size());
  s->displays.resize(layout.displays.size());
  // The push must come after the saving above and before any drawing below, because put_text,
  // attr_or_base and the field counts all refer to the top screen.
  stack_.push_back(std::move(s));

  color_ = layout.base;
  for (int r = 1; r <= rows; ++r)
    put_text(r, 1, std::string(static_cast<size_t>(cols), ' '), layout.base);
  for (const BoxLayout& b : layout.boxes) box(b);
  for (const LineLayout& l : layout.lines) line(l);
  for (const TextLayout& t : layout.texts) {
    // Runs are expanded before centring, so the width counted is the width shown rather than the
    // three bytes of a run.
    std::string bytes = ExpandRuns(t.text);
    for (int k = 0; k < std::max(t.repeat, 1); ++k) {
      // A 23-character text in 80 columns starts at 57 / 2 + 1 = 29. A text wider than the window
      // gets a column below 1 and is clipped at both sides.
      int col = t.centered ? (cols - static_cast<int>(bytes.size())) / 2 + 1 : t.col;
      put_text(t.row + k, col, bytes, attr_or_base(t.attr));
    }
  }
  for (int n = 1; n <= field_count(); ++n) draw_field(n);
  for (int n = 1; n <= display_count(); ++n) draw_display(n);
}

void Screens::close() {
  assert(depth() > 0);
  OpenScreen& s = top();
  int rows = std::clamp(s.layout->rows, 1, kScreenRows);
  int cols = std::clamp(s.layout->cols, 1, kScreenCols);
  // k advances for every cell, off the terminal or not, in the same row-by-row order in which
  // open() saved them.
  size_t k = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c, ++k) {
      int ar = s.top + r, ac = s.left + c;
      if (ar <= kScreenRows && ac <= kScreenCols) term_.at(ar, ac) = s.saved[k];
    }
  term_.set_cursor(s.saved_cursor_row, s.saved_cursor_col);
  term_.show_cursor(s.saved_cursor_visible);
  color_ = s.saved_color;
  // Popped last, since `s` refers to the entry this destroys.
  stack_.pop_back();
}

// ---- Variables -----------------------------------------------------------------------

int Screens::field_count() const { return static_cast<int>(top().fields.size()); }
int Screens::display_count() const { return static_cast<int>(top().displays.size()); }
// n counts from 1 and is not checked here.
const FieldLayout& Screens::field_layout(int n) const {
  return top().layout->fields[static_cast<size_t>(n - 1)];
}
const FieldLayout& Screens::display_layout(int n) const {
  return top().layout->displays[static_cast<size_t>(n - 1)];
}
int Screens::field_row(int n) const { return field_layout(n).row; }
int Screens::field_col(int n) const { return field_layout(n).col; }

void Screens::bind(int n, VarRef var) {
  assert(n >= 1 && n <= field_count());
  FieldState& st = top().fields[static_cast<size_t>(n - 1)];
  // Binding resets the whole field state, including unsaved edits and the row limit of a list box,
  // so limit_list_rows must be called after bind. Only the menu text variable is carried over,
  // which lets the two menu bindings come in either order.
  VarRef menu_text = st.menu_text;
  st = FieldState{};
  st.var = var;
  st.menu_text = menu_text;
}

void Screens::limit_list_rows(int n, int rows) {
  assert(field_layout(n).kind == FieldKind::kListBox);
  // A negative count becomes 0, which means that the bar may reach all rows.
  top().fields[static_cast<size_t>(n - 1)].rows_in_use = std::max(rows, 0);
}

void Screens::bind_menu_text(int n, VarRef text) {
  assert(n >= 1 && n <= field_count() && field_layout(n).kind == FieldKind::kMenu);
  top().fields[static_cast<size_t>(n - 1)].menu_text = text;
}

bool Screens::store_menu_choice(int n, int choice) {
  const FieldLayout& f = field_layout(n);
  FieldState& st = top().fields[static_cast<size_t>(n - 1)];
  // The number goes first: if it is refused, the text variable is left alone and the two never
  // name different items.
  if (st.var.bound() && !st.var.set_scaled(choice, 0)) return false;
  if (st.menu_text.bound()) {
    // Stays empty for choice 0 or one past the last item, so the text variable is then cleared.
    std::string_view t;
    if (choice >= 1 && choice <= static_cast<int>(f.items.size()))
      t = f.items[static_cast<size_t>(MenuOrder(f)[static_cast<size_t>(choice - 1)])].text;
    t = TrimBlanks(t);
    if (st.menu_text.size() > 0) t = t.substr(0, static_cast<size_t>(st.menu_text.size()));
    (void)st.menu_text.set_text(t);  // cut to the variable's size: it fits
  }
  return true;
}

void Screens::bind_display(int n, VarRef var) {
  assert(n >= 1 && n <= display_count());
  // Binding draws nothing; the value appears with the next show() or show_display().
  top().displays[static_cast<size_t>(n - 1)].var = var;
}

namespace {
bool NeedsVariable(FieldKind kind) {
  return kind != FieldKind::kHidden && kind != FieldKind::kPause;
}
}  // namespace

std::vector<int> Screens::unbound_fields() const {
  std::vector<int> out;
  for (int n = 1; n <= field_count(); ++n)
    if (NeedsVariable(field_layout(n).kind) &&
        !top().fields[static_cast<size_t>(n - 1)].var.bound())
      out.push_back(n);
  return out;
}

// Displays have no kind that does without a variable, so each unbound one is reported.
std::vector<int> Screens::unbound_displays() const {
  std::vector<int> out;
  for (int n = 1; n <= display_count(); ++n)
    if (!top().displays[static_cast<size_t>(n - 1)].var.bound()) out.push_back(n);
  return out;
}

void Screens::show() {
  for (int n = 1; n <= field_count(); ++n) show(n);
  for (int n = 1; n <= display_count(); ++n) show_display(n);
}

void Screens::show(int n) {
  FieldState& st = top().fields[static_cast<size_t>(n - 1)];
  // Drops an edit that has not been stored; call update() first to keep it.
  st.editing = false;
  draw_field(n);
}

void Screens::show_display(int n) { draw_display(n); }

// Stores pending edits without redrawing. A value that is refused keeps its `editing` mark, so it
// is tried again on the next call.
void Screens::update() {
  for (int n = 1; n <= field_count(); ++n) {
    const FieldLayout& f = field_layout(n);
    FieldState& st = top().fields[static_cast<size_t>(n - 1)];
    if (!st.editing || !(st.var.bound() || st.menu_text.bound())) continue;
    if (f.kind == FieldKind::kMenu) {
      // The bar position counts from 0 and choices from 1, so a bar at -1 stores 0, no choice.
      if (store_menu_choice(n, f.items.empty() ? 0 : st.item + 1)) st.editing = false;
    } else if (f.kind == FieldKind::kOption) {
      // With no item chosen nothing is stored, and the field stays marked as being edited.
      if (st.item >= 0 && st.var.set_text(OptionValue(f, st.var, st.item))) st.editing = false;
    } else if (StoreField(f, st.var, st.edit) == StoreResult::kStored) {
      st.editing = false;
    }
  }
}

// ---- Drawing ---------------------------------------------------------------------------

void Screens::put_text(int row, int col, std::string_view bytes, Attr attr) {
  // Text is clipped to the window without wrapping: five bytes at column -1 lose the first two,
  // and the third lands in column 1. FF runs are not expanded here; callers that accept them do so
  // beforehand.
  const OpenScreen& s = top();
  int cols = std::clamp(s.layout->cols, 1, kScreenCols);
  int rows = std::clamp(s.layout->rows, 1, kScreenRows);
  if (row < 1 || row > rows) return;
  for (size_t k = 0; k < bytes.size(); ++k) {
    int c = col + static_cast<int>(k);
    if (c < 1) continue;
    if (c > cols) break;
    term_.put(abs_row(row), abs_col(c), Glyph(static_cast<unsigned char>(bytes[k])), attr);
  }
}

// Recolours cells and leaves their characters alone. It writes to the cells directly, so it also
// checks the terminal's edges for windows that reach past them.
void Screens::paint(int row, int col, int cols, Attr attr) {
  const OpenScreen& s = top();
  int wcols = std::clamp(s.layout->cols, 1, kScreenCols);
  int rows = std::clamp(s.layout->rows, 1, kScreenRows);
  if (row < 1 || row > rows) return;
  for (int c = std::max(col, 1); c < col + cols && c <= wcols; ++c) {
    int ar = abs_row(row), ac = abs_col(c);
    if (ar <= kScreenRows && ac <= kScreenCols) term_.at(ar, ac).attr = attr;
  }
}

void Screens::text(int row, int col, std::string_view bytes) { text(row, col, bytes, color_); }
// The colour is used as given: unlike in a layout, 0 does not stand for the base colour here.
void Screens::text(int row, int col, std::string_view bytes, Attr attr) {
  put_text(row, col, ExpandRuns(bytes), attr);
}

void Screens::center(int row, std::string_view bytes) {
  std::string t = ExpandRuns(bytes);
  int cols = std::clamp(layout().cols, 1, kScreenCols);
  put_text(row, (cols - static_cast<int>(t.size())) / 2 + 1, t, color_);
}

void Screens::box(const BoxLayout& b) {
  Attr a = attr_or_base(b.attr);
  if (b.rows <= 0 || b.cols <= 0) return;
  // The fill covers the whole rectangle, edges included, so the frame has to be drawn after it.
  if (b.fill || b.style == BoxStyle::kNone)
    for (int r = 0; r < b.rows; ++r)
      put_text(b.row + r, b.col, std::string(static_cast<size_t>(b.cols), b.fill_char), a);
  if (b.style == BoxStyle::kNone) return;
  const BoxChars& ch = CharsOf(b.style);
  int bottom = b.row + b.rows - 1, right = b.col + b.cols - 1;
  // The right corner is written separately, so a box 5 wide has 3 horizontals between its corners.
  // The max keeps a box 1 wide from asking for a string of negative length.
  std::string horizontal(static_cast<size_t>(std::max(b.cols - 2, 0)),
                         static_cast<char>(ch.horizontal));
  put_text(b.row, b.col, std::string(1, static_cast<char>(ch.top_left)) + horizontal, a);
  put_text(b.row, right, std::string(1, static_cast<char>(ch.top_right)), a);
  put_text(bottom, b.col, std::string(1, static_cast<char>(ch.bottom_left)) + horizontal, a);
  put_text(bottom, right, std::string(1, static_cast<char>(ch.bottom_right)), a);
  for (int r = b.row + 1; r < bottom; ++r) {
    put_text(r, b.col, std::string(1, static_cast<char>(ch.vertical)), a);
    put_text(r, right, std::string(1, static_cast<char>(ch.vertical)), a);
  }
}

void Screens::line(const LineLayout& l) {
  if (l.length <= 0) return;
  Attr a = attr_or_base(l.attr);
  const BoxChars& ch = CharsOf(l.style);
  auto [first, last] = Tees(l.vertical, l.style, l.joins);
  for (int k = 0; k < l.length; ++k) {
    unsigned char c = l.vertical ? ch.vertical : ch.horizontal;
    // Without `joins` the pair from Tees is ignored and the ends are plain line characters. On a
    // line of length 1 the second test wins.
    if (l.joins != BoxStyle::kNone && k == 0) c = first;
    if (l.joins != BoxStyle::kNone && k == l.length - 1) c = last;
    int r = l.vertical ? l.row + k : l.row;
    int col = l.vertical ? l.col : l.col + k;
    put_text(r, col, std::string(1, static_cast<char>(c)), a);
  }
}

// Uses the current colour, not the screen's base colour; the two differ after set_colors or
// set_color.
void Screens::blank(int row, int col, int rows, int cols) {
  for (int r = 0; r < rows; ++r)
    put_text(row + r, col, std::string(static_cast<size_t>(std::max(cols, 0)), ' '), color_);
}

// A positive count moves the contents up, a negative one down. Cells move with their colours, and
// the rows left free are blanked in the current colour.
void Screens::scroll(int row, int col, int rows, int cols, int count) {
  if (rows <= 0 || cols <= 0 || count == 0) return;
  // The area inside the window and inside the terminal.
  int wrows = std::min(std::clamp(layout().rows, 1, kScreenRows), kScreenRows - top().top + 1);
  // A window may reach past the terminal: with its left edge at column 71 of 80, only 10 columns
  // can be used, however wide it is declared.
  int wcols = std::min(std::clamp(layout().cols, 1, kScreenCols), kScreenCols - top().left + 1);
  int r0 = std::max(row, 1), r1 = std::min(row + rows - 1, wrows);
  int c0 = std::max(col, 1), c1 = std::min(col + cols - 1, wcols);
  if (r0 > r1 || c0 > c1) return;
  auto copy_row = [&](int to, int from) {
    for (int c = c0; c <= c1; ++c)
      term_.at(abs_row(to), abs_col(c)) = term_.at(abs_row(from), abs_col(c));
  };
  auto blank_row = [&](int r) {
    for (int c = c0; c <= c1; ++c) term_.at(abs_row(r), abs_col(c)) = Cell{U' ', color_};
  };
  if (count > 0) {
    // Going downwards reads each row before it is overwritten. For rows 5 to 9 and a count of 2,
    // rows 5 to 7 take 7 to 9, and 8 and 9 become blank; a count of 5 or more blanks them all.
    for (int r = r0; r <= r1; ++r) r + count <= r1 ? copy_row(r, r + count) : blank_row(r);
  } else {
    // Moving down needs the opposite order: with a count of -1, row 9 takes row 8 before row 8 is
    // replaced.
    for (int r = r1; r >= r0; --r) r + count >= r0 ? copy_row(r, r + count) : blank_row(r);
  }
}

void Screens::set_cursor(int row, int col) {
  term_.set_cursor(abs_row(row), abs_col(col));
  term_.show_cursor(true);
}
void Screens::hide_cursor() { term_.show_cursor(false); }

void Screens::set_colors(int fg, int bg) { color_ = MakeAttr(fg, bg); }
void Screens::set_color(Attr attr) { color_ = attr; }
void Screens::reset_colors() { color_ = top().layout->base; }

// ---- Fields on screen ---------------------------------------------------------------------

void Screens::draw_value(const FieldLayout& f, const VarRef& var, std::string_view shown,
                         int item) {
  // `item` is the option to show under the bar, -1 for none; other kinds ignore it.
  Attr a = attr_or_base(f.attr);
  switch (f.kind) {
    case FieldKind::kHidden:
    case FieldKind::kPause:
    case FieldKind::kListBox:
      return;
    case FieldKind::kMenu:
      // Draws the items without a bar, in their own colours or else the field's.
      for (const Choice& c : f.items) put_text(c.row, c.col, c.text, c.attr ? c.attr : a);
      return;
    case FieldKind::kMemo: {
      int width = std::max(f.width, 1);
      for (int r = 0; r < std::max(f.rows, 1); ++r) {
        // The memo's text is one unbroken block, so with width 40 the third line starts at byte
        // 80. The size test below matters because substr throws when it starts past the end.
        size_t at = static_cast<size_t>(r * width);
        std::string line =
            at < shown.size() ? std::string(shown.substr(at, static_cast<size_t>(width))) : "";
        // Padding to the full width erases whatever a longer line left there before.
        line.resize(static_cast<size_t>(width), ' ');
        put_text(f.row + r, f.col, line, a);
      }
      return;
    }
    case FieldKind::kOption:
      put_text(f.row, f.col, shown, a);
      for (int k = 0; k < static_cast<int>(f.items.size()); ++k) {
        Place p = OptionPlace(f, var, k);
        const Choice& c = f.items[static_cast<size_t>(k)];
        put_text(p.row, p.col, c.text,
                 k == item ? (f.bar ? f.bar : RoleAttr(ColorRole::kHighlightBar))
                           : (c.attr ? c.attr : a));
      }
      return;
    default:
      put_text(f.row, f.col, shown, a);
      return;
  }
}

void Screens::draw_field(int n) {
  const FieldLayout& f = field_layout(n);
  const FieldState& st = top().fields[static_cast<size_t>(n - 1)];
  // Passing -1 draws options without a bar, even the stored one.
  draw_value(f, st.var, FormatField(f, st.var), -1);
}

void Screens::draw_display(int n) {
  const FieldLayout& f = display_layout(n);
  const FieldState& st = top().displays[static_cast<size_t>(n - 1)];
  if (f.kind == FieldKind::kOption) {  // a display shows the stored value only
    put_text(f.row, f.col, FormatField(f, st.var), attr_or_base(f.attr));
    return;
  }
  draw_value(f, st.var, FormatField(f, st.var), -1);
}

// ---- Select ------------------------------------------------------------------------------------

int Screens::key() const { return top().key; }
int Screens::field() const { return top().field; }
bool Screens::in_completion() const { return top().completing; }

// The notice belongs to the top screen and goes when that screen closes. The flag is cleared
// because the new function has not been given any text yet.
void Screens::set_refusal_notice(std::function<void(std::string_view)> notice) {
  top().refusal_notice = std::move(notice);
  top().refusal_shown = false;
}

void Screens::select(int n) {
  OpenScreen& s = top();
  // The inner max keeps the bounds in order on a screen without fields, where 1 is selected;
  // std::clamp is undefined when the upper bound is below the lower.
  s.selected = std::clamp(n, 1, std::max(field_count(), 1));
  // Choosing a field outright ends a completion pass; select_current and select_relative let it go
  // on.
  s.completing = false;
}
void Screens::select_current() {
  top().selected = std::clamp(top().field, 1, std::max(field_count(), 1));
}
void Screens::select_relative(int delta) {
  // Stops at the ends rather than wrapping: from field 3 of 3, a delta of 1 stays at 3. Before the
  // first Accept `field` is 0, so a delta of 1 gives field 1.
  top().selected = std::clamp(top().field + delta, 1, std::max(field_count(), 1));
}
void Screens::start_completion() { top().completing = true; }

// Alerts are not part of a screen's entry, so opening or closing a screen leaves them as they are.
void Screens::clear_alerts() {
  alerts_.clear();
  alert_ranges_.clear();
}
void Screens::alert(int key) {
  if (!alerted(key)) alerts_.push_back(key);
}
void Screens::alert(int first, int last) {
  // A range given backwards is ignored; both ends of a valid one count as alerted.
  if (first <= last) alert_ranges_.push_back({first, last});
}
bool Screens::alerted(int key) const {
  if (std::find(alerts_.begin(), alerts_.end(), key) != alerts_.end()) return true;
  return std::any_of(alert_ranges_.begin(), alert_ranges_.end(),
                     [key](const auto& r) { return key >= r.first && key <= r.second; });
}

}  // namespace dk
