#include "runtime/screen/screen_check.h"

#include <algorithm>

#include "runtime/screen/field_format.h"

namespace dk {
namespace {

class Checker {
 public:
  explicit Checker(const ScreenLayout& layout) : layout_(layout) {}

  std::vector<std::string> run() {
    if (layout_.rows < 1 || layout_.rows > kScreenRows || layout_.cols < 1 || layout_.cols > kScreenCols) {
      fault("window: " + std::to_string(layout_.rows) + " by " + std::to_string(layout_.cols) +
            " does not fit a 25 by 80 screen");
      return faults_;
    }
    if (layout_.row > 0 && layout_.row + layout_.rows - 1 > kScreenRows)
      fault("window: rows pass row 25");
    if (layout_.col > 0 && layout_.col + layout_.cols - 1 > kScreenCols)
      fault("window: columns pass column 80");
    for (size_t k = 0; k < layout_.texts.size(); ++k) text(static_cast<int>(k) + 1, layout_.texts[k]);
    for (size_t k = 0; k < layout_.boxes.size(); ++k) {
      const BoxLayout& b = layout_.boxes[k];
      area("box " + std::to_string(k + 1), b.row, b.col, b.rows, b.cols);
    }
    for (size_t k = 0; k < layout_.lines.size(); ++k) {
      const LineLayout& l = layout_.lines[k];
      area("line " + std::to_string(k + 1), l.row, l.col, l.vertical ? l.length : 1,
           l.vertical ? 1 : l.length);
    }
    for (size_t k = 0; k < layout_.fields.size(); ++k)
      field("field " + std::to_string(k + 1), layout_.fields[k]);
    for (size_t k = 0; k < layout_.displays.size(); ++k)
      field("display " + std::to_string(k + 1), layout_.displays[k]);
    return faults_;
  }

 private:
  void fault(std::string text) { faults_.push_back(std::move(text)); }

  void area(const std::string& what, int row, int col, int rows, int cols) {
    if (rows < 1 || cols < 1) {
      fault(what + ": empty");
      return;
    }
    if (row < 1 || row + rows - 1 > layout_.rows)
      fault(what + ": rows " + std::to_string(row) + " to " + std::to_string(row + rows - 1) +
            " pass the window's " + std::to_string(layout_.rows));
    if (col < 1 || col + cols - 1 > layout_.cols)
      fault(what + ": columns " + std::to_string(col) + " to " + std::to_string(col + cols - 1) +
            " pass the window's " + std::to_string(layout_.cols));
  }

  void text(int n, const TextLayout& t) {
    int length = static_cast<int>(ExpandRuns(t.text).size());
    std::string what = "text " + std::to_string(n);
    if (length == 0) return fault(what + ": empty");
    if (t.centered) return area(what, t.row, 1, std::max(t.repeat, 1), length);
    area(what, t.row, t.col, std::max(t.repeat, 1), length);
  }

  void field(const std::string& what, const FieldLayout& f) {
    switch (f.kind) {
      case FieldKind::kHidden:
      case FieldKind::kPause:
        return area(what, f.row, f.col, 1, 1);
      case FieldKind::kText:
        return area(what, f.row, f.col, 1, std::max(f.width, 1));
      case FieldKind::kNumber: {
        NumberMask m = NumberMask::Parse(f.mask);
        if (m.int_digits + m.decimals == 0)
          return fault(what + ": mask \"" + std::string(f.mask) + "\" has no digit");
        if (m.int_digits + m.decimals > 17)
          return fault(what + ": mask \"" + std::string(f.mask) + "\" is too long");
        return area(what, f.row, f.col, 1, m.width);
      }
      case FieldKind::kDate:
      case FieldKind::kHeight:
      case FieldKind::kZip:
      case FieldKind::kPhone:
        return area(what, f.row, f.col, 1, static_cast<int>(PatternOf(f.kind).size()));
      case FieldKind::kMemo:
        if (f.width < 1 || f.rows < 1) return fault(what + ": a memo needs width and rows");
        return area(what, f.row, f.col, f.rows, f.width);
      case FieldKind::kListBox:
        if (f.rows < 1 || f.row_lines < 1) return fault(what + ": a list box needs rows");
        return area(what, f.row, f.col, f.rows * f.row_lines, f.width > 0 ? f.width : 1);
      case FieldKind::kMenu:
        if (f.items.empty()) return fault(what + ": a menu without items");
        for (size_t k = 0; k < f.items.size(); ++k)
          area(what + " item " + std::to_string(k + 1), f.items[k].row, f.items[k].col, 1,
               std::max(static_cast<int>(f.items[k].text.size()), 1));
        return;
      case FieldKind::kOption: {
        if (f.items.empty()) return fault(what + ": an option without items");
        area(what, f.row, f.col, 1, 1);
        // Items without a place are laid out beside a one-character value.
        int col = f.col + std::max(f.width, 1) + 2;
        for (size_t k = 0; k < f.items.size(); ++k) {
          const Choice& c = f.items[k];
          int width = std::max(static_cast<int>(c.text.size()), 1);
          if (c.row > 0) {
            area(what + " item " + std::to_string(k + 1), c.row, c.col, 1, width);
          } else {
            area(what + " item " + std::to_string(k + 1), f.row, col, 1, width);
            col += width + 2;
          }
        }
        return;
      }
    }
  }

  const ScreenLayout& layout_;
  std::vector<std::string> faults_;
};

}  // namespace

std::vector<std::string> CheckScreen(const ScreenLayout& layout) { return Checker(layout).run(); }

}  // namespace dk
