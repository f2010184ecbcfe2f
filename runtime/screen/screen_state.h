// Internal state of an open screen, shared by screens.cc and the field
// editor (field_editor.cc). Not part of the screen services' interface.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/screen/screens.h"

namespace dk {

struct Screens::FieldState {
  VarRef var;
  VarRef menu_text;      // menu: the chosen item's text (bind_menu_text)
  std::string edit;      // entry fields: the text being worked
  bool editing = false;  // `edit` (or the bar of a menu) holds what is not stored yet
  int cursor = 0;        // entry fields: index into `edit`; memo: line * width + column
  int scroll = 0;        // entry fields: the first character of `edit` shown
  bool insert = false;   // typing mode
  bool fresh = false;    // the next character typed at the start replaces the value
  bool retype = false;   // a value was refused: the next character typed starts it again
  int item = -1;         // menu: bar position in screen order; option: chosen item
  int rows_in_use = 0;   // list box: the rows the bar may reach (0: all)
};

struct Screens::OpenScreen {
  const ScreenLayout* layout = nullptr;
  int top = 1;              // terminal row of window row 1
  int left = 1;             // terminal column of window column 1
  std::vector<Cell> saved;  // the window's cells as they were before it opened
  int saved_cursor_row = 1;
  int saved_cursor_col = 1;
  bool saved_cursor_visible = true;
  Attr saved_color = 0x07;
  std::vector<FieldState> fields;
  std::vector<FieldState> displays;
  int selected = 1;  // where the next Accept starts
  int key = 0;       // of the last Accept
  int field = 0;
  bool completing = false;  // a completion pass runs
  std::function<void(std::string_view)> refusal_notice;  // set_refusal_notice
  bool refusal_shown = false;  // the notice was given a text not yet taken back
};

// Menu items in screen order (rows first, left to right): indexes into
// layout.items.
std::vector<int> MenuOrder(const FieldLayout& layout);

// The option item that a stored text names (the item's text cut to the
// variable's size); -1 for none.
int OptionIndex(const FieldLayout& layout, const VarRef& var);

// What choosing option item k stores: its text cut to the variable's size.
std::string OptionValue(const FieldLayout& layout, const VarRef& var, int k);

// Where option item k is drawn (window coordinates).
struct Place {
  int row;
  int col;
};
Place OptionPlace(const FieldLayout& layout, const VarRef& var, int k);

}  // namespace dk
