/*
 * Runs a bar over a window of names, one class serving the printer and the port lists. A kind is
 * turned into a ListShape, from which the window, its texts and the allowed keys follow. The names
 * are copied from the file once and again after each form call, so a record is read anew by its
 * name before it is changed, deleted or picked. The forms and the callers get that record through
 * the file's buffer, and the forms get their task through ctx.action.
 */
#include "rveld/name_list.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "runtime/screen/keys.h"
#include "rveld/printer_forms.h"

namespace dk::rveld {
namespace {

// The bar starts at box_col and the name at name_col, one column further in for each kind. A bar
// of 22 columns thus has room for 21 characters of a name.
struct ListShape {
  std::string_view help_id;
  int rows;  // window
  int cols;
  Attr colour;
  std::string_view title;
  int title_row;
  int title_col;
  int box_rows;  // list rows shown
  int box_row;   // first list row
  int box_col;   // bar column
  int bar_width;
  int name_col;
  bool printers;         // VU3PNTR.DAT (else VU3PORT.DAT)
  bool with_form;        // Ins, Enter and Del call the form
  int legend_row = 0;    // lookups: the row of "F1 Help ESC Quit", "ENTER Select" below
  bool locator = false;  // typed characters locate a name ("Locate:" on row 3)
};

// The values are matched to the fields of ListShape by position alone, so a field added in the
// middle there shifts them here. Kinds that stop at with_form have no legend and no locator.
constexpr ListShape Shape(NameListKind kind) {
  switch (kind) {
    case NameListKind::kPrinters:
      return {"SETUP2", 17, 31, 0x3F, "Printers", 2, 12, 11, 4, 5, 22, 6, true, true};
    case NameListKind::kPrinterPick:
      return {"SETUP6", 16, 31, 0x3F, "Printers", 2, 12, 10, 4, 5, 22, 6, true, false};
    case NameListKind::kPrinterLookup:
      return {"", 20, 35, 0x47, "Select a Printer", 1, 10, 11, 5, 7, 22, 8, true, false, 17, true};
    case NameListKind::kPorts:
      return {"SETUP5", 12, 15, 0x3F, "Port", 2, 6, 6, 4, 5, 6, 6, false, true};
    case NameListKind::kPortLookup:
      return {"", 13, 23, 0x4F, "Select a Port", 1, 5, 5, 4, 9, 6, 10, false, false, 10};
  }
  return {};
}

std::vector<std::string> LoadNames(RveldContext& ctx, bool printers) {
  std::vector<std::string> names;
  RecordFile& file = printers ? static_cast<RecordFile&>(ctx.PRN) : ctx.POR;
  // Reading by this key gives the names in ascending order, which place_at relies on.
  KeyRef key = printers ? PRN::PNTR_KEY : POR::PORT_KEY;
  // A file that cannot be read by its key gives an empty list, the same as a file without records.
  if (!file.set(key).ok()) return names;
  while (file.next().ok()) names.emplace_back(printers ? ctx.PRN->ID.text() : ctx.POR->NAME.text());
  return names;
}

// Reads the record of `name` into the file's buffer.
bool ReadNamed(RveldContext& ctx, bool printers, std::string_view name) {
  // The lookup takes its value from the key field in the buffer, so the name is stored there
  // first. This overwrites the field even when no record is found.
  if (printers) {
    ctx.PRN->ID = name;
    return ctx.PRN.get(PRN::PNTR_KEY).ok();
  }
  ctx.POR->NAME = name;
  return ctx.POR.get(POR::PORT_KEY).ok();
}

std::vector<TextLayout> Texts(const ListShape& shape) {
  std::vector<TextLayout> texts = {
      {.row = shape.title_row, .col = shape.title_col, .text = shape.title}};
  if (shape.locator) texts.push_back({.row = 3, .col = 4, .text = "Locate:"});
  // The legend takes two rows: 17 and 18 of the 20 in the printer lookup, 10 and 11 of the 13 in
  // the port lookup.
  if (shape.legend_row != 0) {
    texts.push_back({.row = shape.legend_row, .text = "F1 Help   ESC Quit", .centered = true});
    texts.push_back({.row = shape.legend_row + 1, .text = "ENTER Select", .centered = true});
  }
  return texts;
}

// Compares without regard to case, and only as far as `start` reaches. For "LA", "DRAFT" and "L"
// are below, while "laser" and "MATRIX" are not. An empty `start` accepts the first name.
bool NotBelow(std::string_view name, std::string_view start) {
  for (size_t i = 0; i < start.size(); ++i) {
    if (i == name.size()) return false;
    // The cast keeps characters above 127 from reaching toupper as negative numbers, for which it
    // is undefined.
    int a = std::toupper(static_cast<unsigned char>(name[i]));
    int b = std::toupper(static_cast<unsigned char>(start[i]));
    if (a != b) return a > b;
  }
  return true;
}

class NameList {
 public:
  NameList(RveldContext& ctx, NameListKind kind)
      : ctx_(ctx),
        shape_(Shape(kind)),
        boxes_{BoxLayout{.rows = shape_.rows, .cols = shape_.cols}},
        texts_(Texts(shape_)),
        layout_{.rows = shape_.rows,
                .cols = shape_.cols,
                .base = shape_.colour,
                .help_id = shape_.help_id,
                .boxes = boxes_,
                .texts = texts_} {}

  // Works the list; the picked name (lookup lists) or "" when left.
  std::optional<std::string> work(std::string_view start) {
    ScopedScreen window(ctx_.screens, layout_);
    names_ = LoadNames(ctx_, shape_.printers);
    place_at(start);
    // An empty list with a form opens it for adding straight away; if nothing is added, the list
    // stays up empty.
    if (shape_.with_form && names_.empty()) call_form(1);
    for (;;) {
      draw();
      int k = ctx_.terminal.read_key();
      const int n = static_cast<int>(names_.size());
      switch (k) {
        case key::kEsc:
        case key::kReject:
          return std::nullopt;
        case key::kUp:
          bar_ = std::max(0, bar_ - 1);
          break;
        case key::kDown:
          bar_ = std::min(n - 1, bar_ + 1);
          break;
        case key::kPgUp:
          bar_ = std::max(0, bar_ - shape_.box_rows);
          break;
        case key::kPgDn:
          bar_ = std::min(n - 1, bar_ + shape_.box_rows);
          break;
        case key::kHome:
        case key::kCtrlPgUp:
          bar_ = 0;
          break;
        case key::kEnd:
        case key::kCtrlPgDn:
          bar_ = n - 1;
          break;
        case key::kF1:
          ctx_.screens.show_help(shape_.help_id);
          break;
        case key::kIns:
          if (shape_.with_form) call_form(1);
          break;
        case key::kDel:
          if (shape_.with_form && n > 0) call_form(3);
          break;
        case key::kEnter:
          if (n == 0) break;
          if (!shape_.with_form) {
            // Loading the names moved the buffer through the whole file, so the picked record is
            // read back for the caller.
            ReadNamed(ctx_, shape_.printers, names_[bar_]);
            return names_[bar_];
          }
          call_form(2);
          break;
        case key::kBackspace:
          // Shortening the text searches again from the top; once it is empty the bar goes to the
          // first name.
          if (shape_.locator && !locate_.empty()) {
            locate_.pop_back();
            place_at(locate_);
          }
          break;
        default:
          // The limit of 20 is the width draw gives the text. Moving the bar does not clear the
          // text, so the next character is added to what was typed before.
          if (shape_.locator && key::IsPrintable(k) && locate_.size() < 20) {
            locate_ += static_cast<char>(k);
            place_at(locate_);
          }
          break;
      }
      // With no names, Down and End set the bar to -1, and this brings it back to 0. The inner max
      // keeps the upper bound from falling below the lower one, which std::clamp does not allow.
      bar_ = std::clamp(bar_, 0, std::max(0, static_cast<int>(names_.size()) - 1));
    }
  }

 private:
  // The bar on the first name not below `start` (the last one when all are).
  void place_at(std::string_view start) {
    bar_ = names_.empty() ? 0 : static_cast<int>(names_.size()) - 1;
    for (size_t i = 0; i < names_.size(); ++i) {
      if (NotBelow(names_[i], start)) {
        bar_ = static_cast<int>(i);
        break;
      }
    }
  }

  // The action is 1 to add, 2 to change and 3 to delete. A record to change or delete must be read
  // first; if it cannot be, the form is not opened.
  void call_form(int action) {
    std::string current = names_.empty() ? "" : names_[bar_];
    if (action != 1 && !ReadNamed(ctx_, shape_.printers, current)) return;
    ctx_.action = action;
    if (shape_.printers)
      UpdPrn(ctx_);
    else
      UpdPort(ctx_);
    // Taken before the names are loaded again, because that reads through the same buffer.
    std::string written = shape_.printers ? ctx_.PRN->ID.str() : ctx_.POR->NAME.str();
    names_ = LoadNames(ctx_, shape_.printers);
    // An action code of 0 means the form did its work, so the bar follows the name as written,
    // even if it was renamed. After a delete the bar goes to the next name: without "LASER", it
    // stands on "MATRIX", or on the last name if none follows.
    place_at(ctx_.action == 0 && action != 3 ? written : current);
  }

  void draw() {
    Screens& s = ctx_.screens;
    // The first row shown is worked out from the bar alone. With 11 rows, bars 0 to 10 show the
    // list from the top, and bar 14 shows names 4 to 14 with the bar on the bottom row.
    int top = std::max(0, bar_ - shape_.box_rows + 1);
    for (int r = 0; r < shape_.box_rows; ++r) {
      size_t i = static_cast<size_t>(top + r);
      std::string row(static_cast<size_t>(shape_.bar_width), ' ');
      if (i < names_.size())
        row.replace(static_cast<size_t>(shape_.name_col - shape_.box_col),
                    std::min(names_[i].size(), row.size() - 1),
                    names_[i].substr(0, row.size() - 1));
      // The test against the size keeps an empty list from showing a bar on its first row.
      Attr attr = static_cast<int>(i) == bar_ && i < names_.size() ? 0x70 : shape_.colour;
      s.text(shape_.box_row + r, shape_.box_col, row, attr);
    }
    if (shape_.locator) {
      std::string shown = locate_;
      // Padding with blanks wipes characters that Backspace took away.
      shown.resize(20, ' ');
      s.text(3, 12, shown);
    }
    s.hide_cursor();
    s.refresh();
  }

  RveldContext& ctx_;
  // Members are built in the order declared here: boxes_ and texts_ need shape_, and layout_ needs
  // all three.
  ListShape shape_;
  std::array<BoxLayout, 1> boxes_;
  std::vector<TextLayout> texts_;
  std::string locate_;  // what the user typed to locate a name
  ScreenLayout layout_;
  std::vector<std::string> names_;
  int bar_ = 0;
};

}  // namespace

void RunNameList(RveldContext& ctx, NameListKind kind) { NameList(ctx, kind).work(""); }

bool PickName(RveldContext& ctx, NameListKind kind, std::string_view start, std::string* picked) {
  std::optional<std::string> name = NameList(ctx, kind).work(start);
  // When the user leaves without a pick, *picked stays as it was.
  if (!name) return false;
  *picked = *name;
  return true;
}

}  // namespace dk::rveld
