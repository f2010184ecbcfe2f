/*
 * Checks a screen layout without drawing it and returns one line of text for each fault found.
 * Checker first turns the texts, boxes, lines, fields and displays into rectangles in window
 * coordinates, reporting those that are empty or leave the window. Only rectangles that passed are
 * kept, in lists that the last three steps of run() compare with each other: frames against what
 * crosses them, texts against texts, and fields against fields and texts. The lists only grow, so
 * a Checker serves for a single run.
 */
#include "runtime/screen/screen_check.h"

#include <algorithm>

#include "runtime/screen/field_format.h"

namespace dk {
namespace {

// Numbers of significant digits a number field can edit.
constexpr int kMaxMaskDigits = 17;
// Room left between an option's value and the items laid out beside it.
constexpr int kOptionItemGap = 2;

// Rows and columns count from 1, and bottom() and right() are the last ones taken: row 3 with 2
// rows ends at row 4.
struct Rect {
  int row = 1, col = 1, rows = 1, cols = 1;

  int bottom() const { return row + rows - 1; }
  int right() const { return col + cols - 1; }
  bool holds(int r, int c) const { return r >= row && r <= bottom() && c >= col && c <= right(); }
  // Sharing one character is enough, while neighbours do not meet: columns 1 to 5 and 6 to 9 are
  // apart.
  bool meets(const Rect& o) const {
    return row <= o.bottom() && o.row <= bottom() && col <= o.right() && o.col <= right();
  }
  bool inside(const Rect& o) const {
    return row >= o.row && bottom() <= o.bottom() && col >= o.col && right() <= o.right();
  }
  // The first character that `o` shares with this one. REQUIRES: meets(o).
  std::string where(const Rect& o) const {
    // The overlap begins at the larger of the two starts: columns 1 to 10 and 7 to 12 first share
    // column 7.
    return "row " + std::to_string(std::max(row, o.row)) + ", column " +
           std::to_string(std::max(col, o.col));
  }
};

// What one text, field or display takes on the window.
struct Part {
  std::string name;
  // A menu has one place per item and an option one for its value and one per item; the other
  // kinds have a single place.
  std::vector<Rect> places;
};

// A box drawn with a frame: its outline and what lies inside the frame.
struct Frame {
  std::string name;
  Rect outline;
  size_t order = 0;  // place in the boxes, which are drawn in order

  // With two rows or columns or fewer the result is empty and holds() is false everywhere, so
  // on_edge() takes the whole outline as frame.
  Rect inner() const {
    return {outline.row + 1, outline.col + 1, outline.rows - 2, outline.cols - 2};
  }
  bool on_edge(int r, int c) const { return outline.holds(r, c) && !inner().holds(r, c); }
  // True when `r` covers a character of the frame.
  bool covered_by(const Rect& r) const {
    // Something wholly inside the frame meets the outline but covers none of it. A frame too thin
    // to have an inside is covered by whatever meets it.
    return r.meets(outline) && !(outline.rows > 2 && outline.cols > 2 && r.inside(inner()));
  }
  // The first character of the frame that `r` covers. REQUIRES: covered_by(r).
  std::string where(const Rect& r) const {
    for (int row = r.row; row <= r.bottom(); ++row)
      for (int col = r.col; col <= r.right(); ++col)
        if (on_edge(row, col))
          return "row " + std::to_string(row) + ", column " + std::to_string(col);
    return {};
  }
  // A one-row text on the top or bottom edge between the corners.
  bool title(const Rect& r) const {
    // The corners must stay visible: on a frame over columns 1 to 20 a title may take columns 2 to
    // 19.
    return r.rows == 1 && (r.row == outline.row || r.row == outline.bottom()) &&
           r.col > outline.col && r.right() < outline.right();
  }
};

class Checker {
 public:
  explicit Checker(const ScreenLayout& layout) : layout_(layout) {}

  std::vector<std::string> run() {
    // Stops here because every later check measures against the window's size and would only add
    // faults that follow from this one.
    if (layout_.rows < 1 || layout_.rows > kScreenRows || layout_.cols < 1 ||
        layout_.cols > kScreenCols) {
      fault("window: " + std::to_string(layout_.rows) + " by " + std::to_string(layout_.cols) +
            " does not fit a 25 by 80 screen");
      return faults_;
    }
    // The place on the screen is tested only when it is positive. Row 20 with 7 rows would end at
    // row 26 and is reported.
    if (layout_.row > 0 && layout_.row + layout_.rows - 1 > kScreenRows)
      fault("window: rows pass row 25");
    if (layout_.col > 0 && layout_.col + layout_.cols - 1 > kScreenCols)
      fault("window: columns pass column 80");
    for (size_t k = 0; k < layout_.texts.size(); ++k)
      text("text " + std::to_string(k + 1), layout_.texts[k]);
    // Boxes come before lines, because line() looks in frames_ for the frame that its ends join.
    for (size_t k = 0; k < layout_.boxes.size(); ++k)
      box("box " + std::to_string(k + 1), layout_.boxes[k]);
    for (size_t k = 0; k < layout_.lines.size(); ++k)
      line("line " + std::to_string(k + 1), layout_.lines[k]);
    for (size_t k = 0; k < layout_.fields.size(); ++k)
      field("field " + std::to_string(k + 1), layout_.fields[k]);
    for (size_t k = 0; k < layout_.displays.size(); ++k)
      field("display " + std::to_string(k + 1), layout_.displays[k]);
    // The comparisons need the complete lists, so they follow all the loops above.
    frames_kept();
    texts_apart();
    fields_apart();
    return faults_;
  }

 private:
  void fault(std::string text) { faults_.push_back(std::move(text)); }

  // Checks that an area lies inside the window; false when it does not.
  bool area(const std::string& what, const Rect& r) {
    // Tested first, since the last row of an empty area lies before its first and the range in the
    // messages below would make no sense.
    if (r.rows < 1 || r.cols < 1) {
      fault(what + ": empty");
      return false;
    }
    // Rows and columns are judged separately, so one area can give two faults.
    bool fits = true;
    if (r.row < 1 || r.bottom() > layout_.rows) {
      fault(what + ": rows " + std::to_string(r.row) + " to " + std::to_string(r.bottom()) +
            " pass the window's " + std::to_string(layout_.rows));
      fits = false;
    }
    if (r.col < 1 || r.right() > layout_.cols) {
      fault(what + ": columns " + std::to_string(r.col) + " to " + std::to_string(r.right()) +
            " pass the window's " + std::to_string(layout_.cols));
      fits = false;
    }
    return fits;
  }

  void text(const std::string& what, const TextLayout& t) {
    // The length is that of the expanded text, which is what takes up columns, not that of the
    // text as stored.
    int length = static_cast<int>(ExpandRuns(t.text).size());
    if (length == 0) return fault(what + ": empty");
    // An odd remainder goes to the right: 11 characters in 40 columns start at 29 / 2 + 1 = 15,
    // with 14 free columns before them and 15 after. A text wider than the window still fails in
    // area().
    int col = t.centered ? (layout_.cols - length) / 2 + 1 : t.col;
    // A repeated text is one block `repeat` rows high; a repeat below 1 counts as one row.
    Rect r{t.row, col, std::max(t.repeat, 1), length};
    if (area(what, r)) texts_.push_back({what, {r}});
  }

  void box(const std::string& what, const BoxLayout& b) {
    Rect r{b.row, b.col, b.rows, b.cols};
    if (!area(what, r)) return;
    // Framed and unframed boxes share one count, so frames_kept() can tell which of two was drawn
    // later. Boxes refused above are not counted, which leaves the order of the others intact.
    size_t order = frames_.size() + backgrounds_.size();
    if (b.style != BoxStyle::kNone)
      frames_.push_back({what, r, order});
    else
      backgrounds_.push_back({what, r, order});
  }

  void line(const std::string& what, const LineLayout& l) {
    Rect r{l.row, l.col, l.vertical ? l.length : 1, l.vertical ? 1 : l.length};
    if (!area(what, r)) return;
    if (l.joins == BoxStyle::kNone) return lines_.push_back({what, {r}});
    // The ends join a frame; the characters between them must stay off it.
    Rect first{r.row, r.col, 1, 1};
    Rect last{r.bottom(), r.right(), 1, 1};
    // Either end may lie on any frame, not necessarily the same one. A box that was refused is not
    // in frames_, so a line that joins it is reported as well.
    for (const Rect& end : {first, last}) {
      bool joined = std::any_of(frames_.begin(), frames_.end(),
                                [&](const Frame& f) { return f.on_edge(end.row, end.col); });
      if (!joined) fault(what + ": its end at " + end.where(end) + " joins no frame");
    }
    // A line of one or two characters consists of its ends alone. A vertical line from row 3 with
    // length 5 keeps rows 4 to 6 as its middle.
    if (r.rows * r.cols > 2) {
      Rect middle = l.vertical ? Rect{r.row + 1, r.col, r.rows - 2, 1}
                               : Rect{r.row, r.col + 1, 1, r.cols - 2};
      lines_.push_back({what, {middle}});
    }
  }

  void field(const std::string& what, const FieldLayout& f) {
    Part part{what, {}};
    // A place that does not fit is left out, but the field's other places still take part in the
    // overlap checks.
    auto take = [&](const std::string& name, Rect r) {
      if (area(name, r)) part.places.push_back(r);
    };
    switch (f.kind) {
      case FieldKind::kHidden:
      case FieldKind::kPause:
        // Where the cursor waits: on the window, taking no place.
        (void)area(what, {f.row, f.col, 1, 1});
        // Leaves before the push at the end, so these fields can share their position with
        // anything.
        return;
      case FieldKind::kText:
        if (f.width < 1 && f.var.empty())
          fault(what + ": a text field needs a width or a variable");
        // A field that takes its width from its variable is checked as one column only.
        take(what, {f.row, f.col, 1, std::max(f.width, 1)});
        break;
      case FieldKind::kNumber: {
        NumberMask m = NumberMask::Parse(f.mask);
        // Without a usable mask there is no width to compare, so the field is left out of the
        // later checks.
        if (m.int_digits + m.decimals == 0)
          return fault(what + ": mask \"" + std::string(f.mask) + "\" has no digit");
        if (m.int_digits + m.decimals > kMaxMaskDigits)
          return fault(what + ": mask \"" + std::string(f.mask) + "\" is too long");
        take(what, {f.row, f.col, 1, m.width});
        break;
      }
      case FieldKind::kDate:
      case FieldKind::kHeight:
      case FieldKind::kZip:
      case FieldKind::kPhone:
        take(what, {f.row, f.col, 1, static_cast<int>(PatternOf(f.kind).size())});
        break;
      case FieldKind::kMemo:
        if (f.width < 1 || f.rows < 1) return fault(what + ": a memo needs width and rows");
        take(what, {f.row, f.col, f.rows, f.width});
        break;
      case FieldKind::kListBox:
        if (f.rows < 1 || f.row_lines < 1) return fault(what + ": a list box needs rows");
        // Each list row takes `row_lines` window rows: 5 rows of 2 lines take 10.
        take(what, {f.row, f.col, f.rows * f.row_lines, std::max(f.width, 1)});
        break;
      case FieldKind::kMenu:
        if (f.items.empty()) return fault(what + ": a menu without items");
        // Only the items take places; the field's own row and column are not checked for a menu.
        for (size_t k = 0; k < f.items.size(); ++k)
          take(what + " item " + std::to_string(k + 1),
               {f.items[k].row, f.items[k].col, 1, ItemWidth(f.items[k])});
        break;
      case FieldKind::kOption: {
        if (f.items.empty()) return fault(what + ": an option without items");
        take(what, {f.row, f.col, 1, std::max(f.width, 1)});
        // Items without a place are laid out beside the value.
        int col = f.col + std::max(f.width, 1) + kOptionItemGap;
        // A value at column 10 with width 4 puts "YES" at columns 16 to 18 and the next item at
        // 21. Items with a row of their own do not move `col`.
        for (size_t k = 0; k < f.items.size(); ++k) {
          const Choice& c = f.items[k];
          std::string name = what + " item " + std::to_string(k + 1);
          if (c.row > 0) {
            take(name, {c.row, c.col, 1, ItemWidth(c)});
          } else {
            take(name, {f.row, col, 1, ItemWidth(c)});
            col += ItemWidth(c) + kOptionItemGap;
          }
        }
        break;
      }
    }
    fields_.push_back(std::move(part));
  }

  // At least 1, so that area() does not reject an item with an empty text as an empty area.
  static int ItemWidth(const Choice& c) { return std::max(static_cast<int>(c.text.size()), 1); }

  void frames_kept() {
    for (const Frame& f : frames_) {
      for (const Frame& g : frames_) {
        // Every pair is seen in both orders. Frames that partly overlap are therefore reported
        // twice, once under each name, while one nested in the other and touching its edge is
        // reported once, as standing across the outer frame.
        if (&f == &g || !f.covered_by(g.outline)) continue;
        // g stands across f, unless f lies inside g's frame (checked as g).
        if (f.outline.inside(g.inner()) || f.outline.inside(g.outline)) continue;
        fault(g.name + " stands across the frame of " + f.name);
      }
      // A box without a frame drawn later blanks what it covers.
      for (const Frame& b : backgrounds_)
        if (b.order > f.order && f.covered_by(b.outline))
          fault(b.name + " stands across the frame of " + f.name);
      // Texts alone may stand on a frame, and only as a title; lines and fields below have no such
      // exception.
      for (const Part& t : texts_)
        for (const Rect& r : t.places)
          if (f.covered_by(r) && !f.title(r))
            fault(t.name + " stands on the frame of " + f.name + " at " + f.where(r));
      for (const Part& l : lines_)
        for (const Rect& r : l.places)
          if (f.covered_by(r)) fault(l.name + " crosses the frame of " + f.name);
      for (const Part& p : fields_)
        for (const Rect& r : p.places)
          if (f.covered_by(r))
            fault(p.name + " stands on the frame of " + f.name + " at " + f.where(r));
    }
  }

  void texts_apart() {
    // Starting at a + 1 takes each pair once and names the later text as the one written over the
    // earlier.
    for (size_t a = 0; a < texts_.size(); ++a)
      for (size_t b = a + 1; b < texts_.size(); ++b)
        for (const Rect& r : texts_[a].places)
          for (const Rect& q : texts_[b].places)
            if (r.meets(q))
              fault(texts_[b].name + " is written over " + texts_[a].name + " at " + r.where(q));
  }

  void fields_apart() {
    for (size_t a = 0; a < fields_.size(); ++a) {
      const Part& p = fields_[a];
      for (size_t i = 0; i < p.places.size(); ++i) {
        // Compares a field with itself first, which matters for menus and options: two items may
        // be given the same columns.
        for (size_t j = i + 1; j < p.places.size(); ++j)
          if (p.places[i].meets(p.places[j]))
            fault(p.name + ": two of its places overlap at " + p.places[i].where(p.places[j]));
        // Only later fields are visited, since the earlier ones already compared themselves with
        // this one.
        for (size_t b = a + 1; b < fields_.size(); ++b)
          for (const Rect& r : fields_[b].places)
            if (p.places[i].meets(r))
              fault(p.name + " and " + fields_[b].name + " overlap at " + p.places[i].where(r));
        for (const Part& t : texts_)
          for (const Rect& r : t.places)
            if (p.places[i].meets(r))
              fault(p.name + " covers " + t.name + " at " + p.places[i].where(r));
      }
    }
  }

  // Held by reference, so the layout must outlive the Checker.
  const ScreenLayout& layout_;
  std::vector<std::string> faults_;
  std::vector<Part> texts_;
  std::vector<Part> lines_;   // lines, without the ends that join a frame
  std::vector<Part> fields_;  // fields and displays that take a place
  std::vector<Frame> frames_;
  std::vector<Frame> backgrounds_;  // boxes without a frame
};

}  // namespace

// The Checker lives for this one call; an empty result means that none of the checks found a
// fault.
std::vector<std::string> CheckScreen(const ScreenLayout& layout) { return Checker(layout).run(); }

}  // namespace dk
