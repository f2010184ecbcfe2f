// The selection list family: one engine that shows the records of one file
// in the order of one key, one record per row of a scrolling list box, and
// lets the user page, locate, add, change, delete or pick a record.
//
// Every list of a program is a `ListMember`, a row of declared data in the
// program's table of lists; the few lists with rules of their own add
// them through `ListHooks`. Fields and keys are named as the data files name
// them ("PLA:LAST", "PLA:PLA_NAME") and resolved against the file
// declarations when the list runs (and, for every member, by a test).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/screen/screen_layout.h"
#include "runtime/screen/terminal.h"

namespace dk::families {

class ProgramContext;
class ListRun;

// How a row value is shown.
enum class ColumnKind : uint8_t {
  kText,    // a STRING field, cut to the column width
  kNumber,  // a number field shown through `mask` (9 digit, z digit or blank, . , -)
  kDate,    // a LONG day number shown as MM/DD/YYYY
};

// One value shown on every row, with its heading above the list box.
struct ListColumn {
  std::string_view heading;  // text on the heading row at `col`; "" none
  std::string_view field;    // "PLA:LAST"; a field of the list's file or of a related file
  uint8_t col;               // screen column of the value (and of its heading)
  uint8_t width;             // characters shown
  ColumnKind kind = ColumnKind::kText;
  std::string_view mask = "";    // kNumber: the picture
  std::string_view suffix = "";  // shown right after the value ("%")
  uint8_t line = 0;              // two-line rows: 0 first line, 1 second
  uint8_t heading_col = 0;       // where the heading starts; 0: at `col`
};

// A field of the list's file held to the value of an owner's field: the
// list shows only records whose `field` equals `owner` ("CAR:NAMENUM" held
// to "PLA:NAMENUM"). Ranges lead the list's key, so the records of one owner
// lie together and reading stops at the first record of another owner.
struct ListRange {
  std::string_view field;  // "" when unused
  std::string_view owner;
};

// Records kept: only those whose `field` holds `value` ("" keeps blank ones).
struct ListFilter {
  std::string_view field;  // "" no filter
  std::string_view value;
};

// A record of another file read for each row: the related file's `key_field`
// gets the value of the list record's `from`, then the related file is read
// by `key`. A missing related record shows as blank fields.
struct RelatedRead {
  std::string_view key;        // "CAR:CARD_UNIQUE"; "" when unused
  std::string_view key_field;  // "CAR:UNIQUENUM"
  std::string_view from;       // "AUT:CARDNUM"
};

// A list shown in a framed window of its own instead of the full-screen box
// (the printer lists, the dealer list): its rows, texts and columns are then
// counted inside the window, which stands centred on the screen.
struct ListWindow {
  uint8_t rows = 0;  // 0: the full-screen box
  uint8_t cols = 0;
  Attr colour = 0x07;
};

// Another text of the list's screen ("Locate:", a line of key help).
struct ListText {
  uint8_t row, col;
  std::string_view text;
  Attr colour = 0;  // 0: the title's colour
};

// A value the rules of a list show besides its rows and header (a total
// below the rows, a count beside each row): a display of the list's screen
// that the rules fill through ListRun::show_value.
struct ListValue {
  uint8_t row = 0;  // screen row; ignored for a value on each row
  uint8_t col = 0;
  uint8_t width = 0;
  Attr colour = 0;        // 0: the title's colour
  bool each_row = false;  // one on each row of the list box, on the row's first line
};

// What Ins, Enter and Del call.
enum class ListTarget : uint8_t {
  kNone,      // a pure lookup list: Ins and Del do nothing, Enter picks
  kForm,      // `next` is the entry form for add (1), change (2) and delete (3)
  kNextList,  // Enter calls the list `next` (also for an add on an empty list)
};

// A running number that an add gives the new record before its form opens
// (see data/numbering.h: the form's write takes it again). It names the
// running number of the list's file, which a test checks.
struct Numbering {
  std::string_view field;  // "PLA:NAMENUM"; "" none
  std::string_view key;    // "PLA:PLA_KEY"
};

// A key that calls a procedure on the highlighted record, then shows the
// same page again (F4 and F5 of the inventory list). It takes the key
// before the list box's own use of it (Ins on a list that adds no record of
// its own file).
struct ListKeyCall {
  int key = 0;                 // 0 unused
  std::string_view procedure;  // "UP_ONE"
};

// The colours of a full-screen list's title and headings, for the texts a
// member adds beside them (its header's texts).
inline constexpr Attr kListTitleColour = 0x1F;
inline constexpr Attr kListHeadingColour = 0x1E;

// What a value of a list's header shows.
enum class HeaderShows : uint8_t {
  kField,   // `field` as it is
  kJoined,  // the texts of `parts` joined by `separator`, centred in the width
};

// A piece of a joined header value: `label`, then the text of `field` (a
// text without its trailing blanks, a whole number as its digits).
struct HeaderPart {
  std::string_view label = "";
  std::string_view field;  // "PLA:LAST"
};

// A value of a header, shown from the records in the buffers on every pass.
struct HeaderValue {
  uint8_t row, col, width;
  HeaderShows shows = HeaderShows::kField;
  std::string_view field = "";              // kField: "PLA:LAST"
  std::span<const HeaderPart> parts = {};   // kJoined
  std::string_view separator = "";          // kJoined: between two parts shown
  bool skip_blank = false;                  // kJoined: a part whose field is blank is left out
  Attr colour = 0;                          // 0: the screen's base colour
};

// What the list shows above its headings besides the title: texts drawn
// with the screen, and values (displays of the screen, numbered 1, 2, ...)
// filled from the record buffers on every pass.
struct ListHeader {
  std::span<const TextLayout> texts = {};
  std::span<const HeaderValue> values = {};
};

// Where the list's title comes from.
enum class ListTitle : uint8_t {
  kFixed,        // `title` (with `over_title` above it)
  kListHeading,  // the list heading of the calling form, shown at row 2, `title_col`
};

// What a list is about to call from its list box.
enum class ListCall : uint8_t {
  kAdd,     // Ins, or an empty list: `next` with action code 1
  kChange,  // Enter: `next` with action code 2
  kDelete,  // Del: `next` with action code 3
  kKey,     // a key of `key_calls`: its procedure
};

// The rules of a list beyond its declared data. Every hook is optional.
// A hook keeps its own values for the run in ListRun::state().
struct ListHooks {
  // Called when the list opens, before its first page. The list file's
  // record buffer is kept around the call, so a hook may read the file.
  void (*on_open)(ProgramContext&, ListRun&) = nullptr;
  // Called after every page is shown and after the rows scroll by one (a
  // totals line below the rows, a value beside each row).
  void (*after_page)(ProgramContext&, ListRun&) = nullptr;
  // Called at the top of each pass of the main loop, after the header.
  void (*each_pass)(ProgramContext&, ListRun&) = nullptr;
  // Called just before `call`; the list file's buffer holds the record the
  // call acts on (read for kChange, kDelete and kKey; cleared, numbered and
  // held to the ranges for kAdd). `key` is the key that made the call.
  void (*before_call)(ProgramContext&, ListRun&, ListCall call, int key) = nullptr;
  // Called when `call` has returned; `done`: it came back with action code
  // 0 (a form wrote), always true for kKey. The buffer holds what the call
  // left there. Returning false leaves the list at once, no page shown.
  bool (*after_call)(ProgramContext&, ListRun&, ListCall call, int key, bool done) = nullptr;
  // The values the hooks show, numbered from 0 in this order.
  std::span<const ListValue> values = {};
};

// The declared data of one list.
struct ListMember {
  std::string_view name;             // "SEL_NAME"
  std::string_view help_id;          // "VELD22"
  std::string_view title;            // "PLAYER INFORMATION DISPLAY"
  // The column of the title (or of the list heading); 0: the title centred.
  uint8_t title_col = 0;
  std::string_view over_title = "";  // "ITEMS SOLD", shown on row 1 above the title
  ListTitle title_kind = ListTitle::kFixed;
  uint8_t title_row = 0;  // 0: row 2 (row 3 below an over_title)
  // The colour of the list box, its title and headings; 0: the family's
  // (a box in 1D with the title in 1F and the headings in 1E). A window's
  // lists take the window's colour.
  Attr colour = 0;
  ListWindow window = {};

  std::string_view file;  // "PLAYER.DAT"
  std::string_view key;   // "PLA:PLA_NAME"

  uint8_t rows;               // visible records
  uint8_t lines_per_row = 1;  // screen lines per record
  uint8_t bar_row;            // screen row of the first list row
  uint8_t bar_col;            // first column of the highlight bar
  uint8_t bar_width;          // width of the highlight bar
  uint8_t heading_row;        // row of the column headings

  std::span<const ListColumn> columns;
  bool locator = false;  // typing fills the key's first component (20 characters)
  uint8_t locator_row = 2, locator_col = 3;  // where the locator shows
  ListHeader header = {};
  std::array<ListRange, 2> ranges = {};
  ListFilter filter = {};
  std::array<RelatedRead, 2> related = {};

  ListTarget target = ListTarget::kNone;
  std::string_view next = "";  // the form or list that `target` calls
  Numbering numbering = {};
  std::span<const ListKeyCall> key_calls = {};
  std::string_view footer = "";  // text on row 24, centred
  std::span<const ListText> texts = {};
  // A row inside the box of a full-screen list shown in the screen's base
  // colour, behind texts and values that stand on it (the totals line of
  // the season lists); 0 none.
  uint8_t plain_row = 0;
  // A list of another record's children whose Enter opens another list
  // must not add for an owner that does not exist: when it is empty it
  // shows this text ("NO PLAYERS: ADD ONE UNDER PLAYER INFORMATION") until
  // a key is pressed, then leaves, adding nothing. "" for lists that add.
  std::string_view empty_notice = "";

  const ListHooks* hooks = nullptr;
};

// The column the title of `m` starts at: its `title_col`, or where the
// title stands centred on the screen (inside a list's own window, on its
// columns) when that is 0.
int TitleColumn(const ListMember& m);

}  // namespace dk::families
