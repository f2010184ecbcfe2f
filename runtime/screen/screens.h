// The screen services: open screens, drawing, the field editor (Accept),
// help windows.
//
// One Screens object holds all screen state of a program (the stack of open
// screens, alerted keys, colours, the help file, the key code and field
// number of the last Accept) on one Terminal. The program's context owns
// it; every screen procedure works on the top screen of its stack.
//
// The screen procedure's loop:
//
//   screens.open(kLayout);                  // draws, saves what lay under it
//   screens.bind_members(PLA.rec());      // or screens.bind(2, VarRef::Of(x))
//   screens.show();                       // all fields from their variables
//   for (;;) {
//     screens.clear_alerts();
//     screens.alert(key::kReject);
//     screens.alert(key::kAccept);
//     screens.accept();
//     if (screens.key() == key::kReject) break;
//     if (screens.key() == key::kAccept) {
//       screens.update(); screens.select_current(); screens.start_completion(); continue;
//     }
//     switch (screens.field()) { ... }    // the field that was completed
//   }
//   screens.close();                      // restores what lay under it
//
// ---- How Accept works the fields ----------------------------------------------------
//
// Accept starts at the selected field: field 1 after open; after a field
// was completed moving forward, the field after it (the last field stays
// selected after itself); or the field named by the last select call. It
// returns when
//   - a field is completed moving forward (Enter, Tab or Down in an entry
//     field; Enter in a menu; the keys listed below in a list box; any key
//     in a pause field; at once in a hidden field), or
//   - an alerted key is pressed (the field's edit is kept on screen, not
//     stored: update() stores it), or
//   - Esc (or Up, Shift+Tab) is pressed in field 1 (nowhere to go back to).
// key() is then the key code (0 when no key was read: hidden fields reached
// by a pass or at the start, the completion pass) and field() the field's
// number. A hidden field completes with the key code that brought the
// editor to it (0 after open, the back key when moving back into it).
//
// Moving back (Esc, Up, Shift+Tab in entry fields; Esc in menus and list
// boxes) goes to the field before without returning, unless that field is
// hidden (it completes at once, with the back key). A value that is not
// valid is never stored: a forward key on it beeps and the cursor stays;
// a back move leaves the variable as it was.
//
// F1, unless alerted, shows the help window of the field's help id or the
// screen's, and editing goes on. F3 (also Ctrl+F), unless alerted, calls
// the program's search window (set_search_window) in the same way. The reject and accept keys (with
// their alternates Ctrl+C, Ctrl+S and F10, which the terminal already reports as key::kReject and
// key::kAccept) do nothing unless alerted.
//
// Entry fields (text, number, date, height, ZIP, phone): Left, Right, Home,
// End move the cursor; Backspace and Del delete; Ins toggles insert and
// overwrite mode. In number, date and pattern fields the first digit typed
// at the start of the field replaces the old value. Bad input (a letter in
// a number, a digit the mask cannot hold, an impossible date, inches above
// 11, a value the variable cannot store) is refused with a beep.
//
// Required fields refuse a blank value forward (with a beep): an all-blank
// text or memo, a number, date or pattern of 0, an option without an item.
//
// Option fields: Space, Right and Left step through the items; a typed
// character picks the next item that starts with it; Enter completes. A
// variable holding none of the items shows no item; such a field passes
// forward blank unless required.
//
// Menu fields: items are numbered rows first, left to right (the order of
// `items` does not matter). Left, Right, Tab, Shift+Tab step, Up and Down
// go to the nearest item of the row above or below, Home and End go to the
// first and last item, a typed character to the next item starting with it.
// Enter stores the bar's item number in the variable and completes; Esc
// stores 0 and moves back one field (the bar stays where it was). The bar
// starts on the item numbered by the variable (item 1 if none). A text
// variable bound with bind_menu_text() gets the chosen item's text.
//
// List boxes: the variable is the bar's row. Up and Down move the bar and,
// on the first or last row, complete the field with that key; Home and End
// jump to the first and last row; Enter, Backspace, PgUp, PgDn, Ins, Del,
// Ctrl+PgUp, Ctrl+PgDn and printable keys complete it; Esc moves back one
// field. The rows' texts are the procedure's: it draws them with text().
//
// Memo fields: the variable's characters, `width` per line, shown in the
// window; arrows move, typing overwrites or inserts within the line, Enter
// goes to the next line (completes on the last), Up on the first line and
// Esc move back, Down on the last line completes.
//
// Pause fields wait for one key and complete with it, whatever it is (Esc
// too: a pause field never moves back).
//
// Menu and list box bars stay painted after Accept returns; each Accept
// paints them again from the variable.
//
// ---- The completion pass ------------------------------------------------------------
//
// start_completion() makes the following Accepts complete each field in
// turn without reading keys (key code 0), so the procedure's handler runs
// once per field with the value it holds (a menu stores its bar's item, a
// list box and a hidden field just complete). A required field left blank, a
// value that is not valid, and a pause field stop the pass: that field is
// then edited normally. The pass also ends after the last field and on
// select(n); select_relative() keeps it going.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/screen/owned_layout.h"
#include "runtime/screen/screen_layout.h"
#include "runtime/screen/terminal.h"
#include "runtime/screen/var_ref.h"

namespace dk {

class HelpFile;

// The help window for a body of `body_lines` lines (those that fit show,
// the others scroll), as Screens::show_help shows it without its body.
OwnedLayout HelpWindowLayout(int body_lines);

class Screens {
 public:
  explicit Screens(Terminal& terminal);
  ~Screens();
  Screens(const Screens&) = delete;
  Screens& operator=(const Screens&) = delete;

  Terminal& terminal() { return term_; }

  // ---- Open and close -------------------------------------------------------------
  // Saves the terminal cells under the window, blanks the window with the
  // base colour and draws the boxes, lines and texts; fields show once
  // their variables are bound (show()). Sets the current colour to the base
  // colour, field 1 selected, key code and field number 0.
  // REQUIRES: `layout` (and what it points to) outlives the open screen; the
  // window lies on the terminal.
  void open(const ScreenLayout& layout);
  // Closes the top screen: restores the cells, cursor and colour that were
  // there when it opened. REQUIRES: a screen is open.
  void close();
  // Screens open now (0: none).
  int depth() const { return static_cast<int>(stack_.size()) - 1; }
  // The top screen's declaration; with no screen open, that of the whole
  // terminal (25 by 80, colour 07, no fields).
  const ScreenLayout& layout() const;

  // ---- Variables of the top screen ---------------------------------------------------
  // Binds field n (1-based) to a variable. REQUIRES: 1 <= n <= field count.
  void bind(int n, VarRef var);
  void bind_display(int n, VarRef var);
  // Menu field n's text value: whenever the field stores its choice value,
  // this text variable gets the chosen item's text without its leading and
  // trailing blanks, cut to the variable's size; a choice value of 0 (Esc)
  // empties it. Kept when bind(n, ...) binds the choice value again.
  // REQUIRES: field n is a menu field.
  void bind_menu_text(int n, VarRef text);
  // List box n's bar moves over its first `rows` rows only (the rows that
  // hold something); 0 gives it every row. Up and Down at the last of them
  // complete the field as at the box's edge. REQUIRES: field n is a list box.
  void limit_list_rows(int n, int rows);
  // Binds every field and display whose MemberRef names a member of Obj.
  template <class Obj>
  void bind_members(Obj& obj) {
    for (int n = 1; n <= field_count(); ++n)
      if (auto v = field_layout(n).var.bind(obj); v.bound()) bind(n, v);
    for (int n = 1; n <= display_count(); ++n)
      if (auto v = display_layout(n).var.bind(obj); v.bound()) bind_display(n, v);
  }
  // Numbers of the fields and displays still without a variable among
  // those that need one (every kind but hidden and pause).
  std::vector<int> unbound_fields() const;
  std::vector<int> unbound_displays() const;

  int field_count() const;
  int display_count() const;
  const FieldLayout& field_layout(int n) const;
  const FieldLayout& display_layout(int n) const;
  // Row and column of field n's first character, in the window's
  // coordinates (those of text() and the other drawing calls).
  int field_row(int n) const;
  int field_col(int n) const;

  // Shows every field and display from its variable, dropping edits not
  // stored. Fields without a variable show blank.
  void show();
  // Shows field n (display n) from its variable.
  void show(int n);
  void show_display(int n);
  // Takes the fields into their variables: the edit that an alerted key
  // interrupted goes into its variable if it is valid. Fields whose
  // variables the procedure changed since are not overwritten.
  void update();

  // ---- Accept and select ---------------------------------------------------------------
  void clear_alerts();
  void alert(int key);
  // Alerts every key code from `first` to `last` (both included; none when
  // last < first), e.g. all the function keys or the printable characters.
  void alert(int first, int last);
  bool alerted(int key) const;
  // Works the fields (see the file comment). Returns key(). REQUIRES: a
  // screen with at least one field is open.
  int accept();
  // Key code and field number of the top screen's last Accept (0 before
  // the first, and with no screen open). Each open screen keeps its own,
  // so a procedure reads its own values again after a called procedure's
  // screen has closed.
  int key() const;
  int field() const;
  // The next Accept starts at field n (clamped to the fields); ends a
  // completion pass.
  void select(int n);
  // The next Accept starts at the field that the last Accept returned on.
  void select_current();
  // The next Accept starts at field() + delta (clamped).
  void select_relative(int delta);
  // Starts the completion pass from the selected field.
  void start_completion();
  bool in_completion() const;

  // ---- Drawing on the top screen (rows and columns relative to its window) -------
  // With no screen open these draw on the whole terminal.
  // CP437 bytes with FF runs expanded, in the current colour (or `attr`);
  // cut at the window's right edge.
  void text(int row, int col, std::string_view bytes);
  void text(int row, int col, std::string_view bytes, Attr attr);
  // Centred in the window's width.
  void center(int row, std::string_view bytes);
  void box(const BoxLayout& box);
  void line(const LineLayout& line);
  // Blanks an area with the current colour.
  void blank(int row, int col, int rows, int cols);
  // Scrolls an area up by `count` rows (negative: down); the rows let free
  // are blanked with the current colour. Characters and colours move.
  void scroll(int row, int col, int rows, int cols, int count);
  // Cursor to a place of the window; hide_cursor() hides it until the next
  // set_cursor() or entry field.
  void set_cursor(int row, int col);
  void hide_cursor();

  // ---- Colours --------------------------------------------------------------------------
  // The colour of text(), blank() and scroll() from now on.
  void set_colors(int fg, int bg);
  void set_color(Attr attr);
  // Back to the top screen's base colour (07 with no screen open).
  void reset_colors();
  Attr color() const { return color_; }

  // ---- Refusal notices ---------------------------------------------------------------------
  // For the top screen: Accept calls `notice` with a short text (the
  // refusal texts of field_format.h) when it refuses a key or a value, after
  // the beep, and with "" at the next key it takes, so the procedure can say
  // why on its message line. Refusals without a text (a full field) only
  // beep. REQUIRES: a screen is open.
  void set_refusal_notice(std::function<void(std::string_view)> notice);

  // ---- Keyboard, bell, clock -------------------------------------------------------------
  // How many keys Accept has read so far (help windows' own keys not
  // counted): a procedure tells by it whether a field took keys of its own
  // (a list box's moves) between two Accepts.
  int64_t keys_read() const { return keys_read_; }
  // The key waiting in the keyboard buffer, not taken; 0 if none.
  int key_waiting() { return term_.key_waiting(); }
  void beep() { term_.beep(); }
  // Time of day in hundredths of a second since midnight.
  int64_t time_of_day() { return term_.time_of_day(); }
  // Makes the terminal show what was drawn.
  void refresh() { term_.refresh(); }

  // ---- Word of changes while waiting -----------------------------------------------------
  // While Accept waits for a key and key::kChanged is alerted, `changed` is
  // asked every `period_ms`; when it says true, Accept returns key::kChanged
  // as it returns an alerted key. Without a watch Accept waits for keys only.
  void set_watch(std::function<bool()> changed, int period_ms);
  // The next key typed, or key::kChanged as above.
  int wait_key();

  // ---- Help -------------------------------------------------------------------------------
  // Names the help file. It is read on the first F1, from `data_dir` if it
  // is there, else from the folder of the running program.
  void set_help_file(std::string name, std::string data_dir = ".");
  // Shows the help window of `id` (Esc closes it; PgUp, PgDn and the
  // arrows scroll); an id without a section shows a short window that says
  // so. Every window ends with the lines of kHelpKeysFooter (help_file.h).
  void show_help(std::string_view id);

  // ---- The search window ------------------------------------------------------------
  // What F3 calls from any field of any screen. It opens its own screen
  // over the current one and closes it before it returns, so the screen
  // below is as it was. F3 inside it is an ordinary key (it does not open
  // a second one).
  void set_search_window(std::function<void()> window) { search_window_ = std::move(window); }
  // Calls the search window, unless none is set or it is already open;
  // true when it was called.
  bool open_search_window();

 private:
  struct OpenScreen;
  struct FieldState;
  class Editor;

  OpenScreen& top();
  const OpenScreen& top() const;
  // Absolute terminal position of a window place of the top screen.
  int abs_row(int row) const;
  int abs_col(int col) const;
  void put_text(int row, int col, std::string_view bytes, Attr attr);
  void paint(int row, int col, int cols, Attr attr);
  Attr attr_or_base(Attr attr) const;
  // Stores menu field n's choice value (0: none) and its text value; false,
  // with both unchanged, when the choice value does not fit its variable.
  bool store_menu_choice(int n, int choice);
  void draw_field(int n);
  void draw_display(int n);
  void draw_value(const FieldLayout& layout, const VarRef& var, std::string_view shown, int item);
  void load_help();

  Terminal& term_;
  std::vector<std::unique_ptr<OpenScreen>> stack_;  // [0] is the terminal itself
  std::vector<int> alerts_;
  std::vector<std::pair<int, int>> alert_ranges_;  // first and last code
  Attr color_ = 0x07;
  std::string help_name_;
  std::string help_dir_ = ".";
  std::unique_ptr<HelpFile> help_file_;  // null until loaded, or when missing
  bool help_loaded_ = false;
  int64_t keys_read_ = 0;
  std::function<void()> search_window_;
  bool in_search_window_ = false;
  std::function<bool()> watch_;
  int watch_period_ms_ = 0;
};

// Opens a screen for the length of a scope.
class ScopedScreen {
 public:
  ScopedScreen(Screens& screens, const ScreenLayout& layout) : screens_(screens) {
    screens_.open(layout);
  }
  ~ScopedScreen() { screens_.close(); }
  ScopedScreen(const ScopedScreen&) = delete;
  ScopedScreen& operator=(const ScopedScreen&) = delete;

 private:
  Screens& screens_;
};

}  // namespace dk
