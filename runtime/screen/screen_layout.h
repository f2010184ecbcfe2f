// Declarations of screens: what a screen procedure shows and which fields
// it lets the user work. A ScreenLayout is plain data, meant to be written as
// a constexpr table with designated initializers:
//
//   constexpr Choice kItems[] = {{.text = "1.  Player Information", .row = 10, .col = 30}, ...};
//   constexpr FieldLayout kFields[] = {{.kind = FieldKind::kMenu, .items = kItems}};
//   constexpr TextLayout kTexts[] = {{.row = 8, .col = 30, .text = "PLAYER INFORMATION MENU"}};
//   constexpr ScreenLayout kPlaMenu{.base = 0x07, .help_id = "VELD23", .texts = kTexts,
//                                 .fields = kFields};
//
// Rows and columns count from 1 and are relative to the screen's own
// window (row 1, column 1 is its top-left corner); a 25 by 80 screen at the
// default place is the whole terminal. Texts are CP437 bytes; inside a text
// the byte FF hex, a character and a count stand for a run of that
// character ("\xFF\xB2\x50" is 80 shade blocks). A colour of 0 means the
// screen's base colour.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/screen/terminal.h"
#include "runtime/screen/var_ref.h"

namespace dk {

// ---- Texts, boxes and lines ------------------------------------------------------

struct TextLayout {
  int row = 1;
  int col = 1;              // ignored when centered
  std::string_view text{};  // CP437 bytes, FF runs allowed
  Attr attr = 0;            // 0: the screen's base colour
  int repeat = 1;           // drawn on this many rows, from `row` down
  bool centered = false;    // centred in the window's width
};

enum class BoxStyle : uint8_t { kNone, kSingle, kDouble };

// A rectangle: a frame of the given style (kNone: no frame), optionally
// filled with one character of its colour.
struct BoxLayout {
  int row = 1;
  int col = 1;
  int rows = 0;
  int cols = 0;
  BoxStyle style = BoxStyle::kSingle;
  Attr attr = 0;
  bool fill = false;     // fill the inside (the whole area when style is kNone)
  char fill_char = ' ';  // a CP437 byte: a blank, the shade block B2
};

// A straight line of box characters. With `joins` set, its two ends are
// tees that join a frame of that style (a divider across a box: row 6 from
// column 1 to 80 of a single frame gives C3 ... C4 ... B4).
struct LineLayout {
  int row = 1;
  int col = 1;
  int length = 0;  // characters, ends included
  bool vertical = false;
  BoxStyle style = BoxStyle::kSingle;
  BoxStyle joins = BoxStyle::kNone;
  Attr attr = 0;
};

// ---- Fields ------------------------------------------------------------------------

enum class FieldKind : uint8_t {
  kHidden,   // no look, no value; completes at once when reached (either way)
  kText,     // `width` bytes of text (0: the variable's size)
  kNumber,   // a number shown through `mask` (see below)
  kDate,     // MM/DD/YYYY on a day number (0: no date); month's leading zero blank
  kHeight,   // F'II" on feet * 100 + inches; inches above 11 refused
  kZip,      // 99999-9999 on one number (the last four blank when 0000)
  kPhone,    // (999) 999-9999 on one number of up to ten digits
  kOption,   // one of `items`; stores the chosen item's text cut to the variable's size
  kMenu,     // a bar over `items`; its variable is the choice value (item number, 0 none)
  kListBox,  // a bar over `rows` rows; its variable is the bar's row (1..rows)
  kMemo,     // a window of `rows` lines by `width` columns on a character variable
  kPause,    // no value; waits for one key and completes with it
};

// Number masks: 9 a digit; z a digit shown as a blank while it is a leading
// zero; a comma a thousands separator, shown only with a digit left of it;
// a point the decimal point; a leading minus the sign position (blank when
// the value is not negative). "zzz,zz9.99" holds 0 to 999999.99 (six
// integer digits), "zzzz,zz9.99" seven, ".999" holds 0 to .999, "-z,zz9.99"
// holds -9999.99 to 9999.99. Only what the mask can hold, and the variable
// can store, is accepted.
//
// Variables: kText, kOption and kMemo take text variables (String<N>, a
// character span, std::string); kNumber, the patterns, kMenu and kListBox
// take number variables.

// Field attributes: a set of flags.
enum class FieldFlag : uint16_t {
  kRequired = 1 << 0,     // a blank value is not accepted forward; stops a completion pass
  kUpper = 1 << 1,        // typed letters become capitals, and so does the text already there
  kLeftJustify = 1 << 2,  // leading blanks are removed when the field is left
  kInsert = 1 << 3,       // typing starts in insert mode (else overwrite); Ins toggles
  kNumLock = 1 << 4,      // NumLock on while edited: accepted, no effect on a terminal
  kReplace = 1 << 5,      // text: the first character typed at the start replaces the whole text
};

class FieldFlags {
 public:
  constexpr FieldFlags() = default;
  constexpr FieldFlags(FieldFlag f)
      : bits_(static_cast<uint16_t>(f)) {}  // NOLINT: implicit on purpose
  constexpr FieldFlags operator|(FieldFlags o) const {
    return FieldFlags(static_cast<uint16_t>(bits_ | o.bits_));
  }
  constexpr bool has(FieldFlag f) const { return (bits_ & static_cast<uint16_t>(f)) != 0; }

 private:
  constexpr explicit FieldFlags(uint16_t bits) : bits_(bits) {}
  uint16_t bits_ = 0;
};
constexpr FieldFlags operator|(FieldFlag a, FieldFlag b) { return FieldFlags(a) | FieldFlags(b); }

// An item of a menu or option field.
struct Choice {
  std::string_view text{};  // CP437 bytes
  int row = 0;              // 0 (option fields only): laid out beside the field
  int col = 0;
  Attr attr = 0;  // 0: the field's colour
};

struct FieldLayout {
  FieldKind kind = FieldKind::kHidden;
  int row = 1;  // first character (hidden and pause fields: where the cursor waits)
  int col = 1;
  int width = 0;            // kText, kMemo, kListBox: columns (kText 0: the variable's size)
  int rows = 0;             // kListBox: visible rows; kMemo: lines
  int row_lines = 1;        // kListBox: screen lines per list row
  std::string_view mask{};  // kNumber
  FieldFlags flags{};
  std::span<const Choice> items{};  // kMenu, kOption
  Attr attr = 0;                    // colour of the field; 0: the screen's base colour
  Attr bar = 0;                // kMenu, kListBox, kOption: bar colour; 0: the runtime's bar colour
  std::string_view help_id{};  // F1 on this field; "": the screen's
  MemberRef var{};             // optional: the variable, bound by Screens::bind_members
};

// ---- Screens -----------------------------------------------------------------------

struct ScreenLayout {
  int rows = kScreenRows;  // size of the window
  int cols = kScreenCols;
  int row = 0;  // top-left corner on the terminal; 0: centred
  int col = 0;
  Attr base = 0x07;            // base colour; the window is blanked with it on open
  std::string_view help_id{};  // the section of the help file F1 shows; "": none
  // Drawn in this order on open: boxes, lines, texts, then fields and displays
  // from their variables once bound (Screens::show).
  std::span<const BoxLayout> boxes{};
  std::span<const LineLayout> lines{};
  std::span<const TextLayout> texts{};
  // The fields, numbered 1, 2, ... in this order (screen order).
  std::span<const FieldLayout> fields{};
  // Fields only shown, never edited (a message field, a player's name),
  // numbered 1, 2, ... apart from the fields. Kinds kText, kNumber, kDate,
  // kHeight, kZip, kPhone, kOption (shows the stored value) and kMemo.
  std::span<const FieldLayout> displays{};
};

}  // namespace dk
