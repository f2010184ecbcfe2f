// The menu family's member declaration: one screen with one menu field.
//
// A menu is declared data only: its screen (base colour, help id, painted
// areas, frames, texts), its shape and its items, each item with the
// action it runs. The engine (menu_engine.h) works every menu the same way;
// the programs keep their menus in tables of MenuDecl.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/screen/terminal.h"

namespace dk::menus {

// What choosing an item does.
enum class ActionKind : uint8_t {
  kCall,   // call the procedure named by `target` (no arguments)
  kRun,    // run the command `target` as another program and wait for it
  kLeave,  // return from the menu
};

struct MenuAction {
  ActionKind kind = ActionKind::kLeave;
  std::string_view target;  // procedure name or command; "" for kLeave
};
constexpr MenuAction Call(std::string_view procedure) { return {ActionKind::kCall, procedure}; }
constexpr MenuAction Run(std::string_view command) { return {ActionKind::kRun, command}; }
constexpr MenuAction Leave() { return {ActionKind::kLeave, {}}; }

struct MenuItem {
  std::string_view text;  // as shown, number included: "1. Player Information"
  int row;
  int col;
  Attr colour = 0;  // 0: the screen's base colour
  MenuAction action;
};

struct MenuText {
  int row;
  int col;
  std::string_view text;  // bytes of the PC character set
  Attr colour = 0;        // 0: the screen's base colour
};

// A rectangle painted with one character (a blank, or the shade block).
struct MenuFill {
  int top;
  int left;
  int bottom;
  int right;
  char ch = ' ';    // a byte of the PC character set
  Attr colour = 0;  // 0: the screen's base colour
};

enum class FrameLine : uint8_t { kSingle, kDouble };

// A frame drawn around a rectangle, optionally with a divider across one
// row that joins both sides (tee characters at its ends).
struct MenuFrame {
  int top;
  int left;
  int bottom;
  int right;
  FrameLine line = FrameLine::kSingle;
  int divider_row = 0;  // 0: none
  Attr colour = 0;      // 0: the screen's base colour
};

// The two shapes of menu screens.
enum class MenuShape : uint8_t {
  // The menu field is field 1. Esc in it only sets the choice value to 0.
  kMenuOnly,
  // Two invisible fields stand before the menu field (field 3): a leading
  // field 1 and a pre-menu field 2. Esc in the menu goes back through them
  // and leaves the screen.
  kLeadingFields,
};

// Typed bit set of what a menu does besides working its items.
enum class MenuFlag : uint32_t {
  kNone = 0,
  // Before every pass (showing the menu again after an item returned) the
  // host's pass hook runs: the resting menu of a program closes the data
  // files that are not kept open.
  kPassHook = 1u << 0,
};
constexpr MenuFlag operator|(MenuFlag a, MenuFlag b) {
  return static_cast<MenuFlag>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool Has(MenuFlag set, MenuFlag flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

struct MenuDecl {
  std::string_view name;     // "MAINMENU"
  std::string_view help_id;  // "VELD1"; "" for a menu without help
  Attr base_colour;          // colour of the whole screen
  MenuShape shape = MenuShape::kMenuOnly;
  MenuFlag flags = MenuFlag::kNone;
  // Drawn in this order: fills, frames, texts, then the items.
  std::span<const MenuFill> fills;
  std::span<const MenuFrame> frames;
  std::span<const MenuText> texts;
  std::span<const MenuItem> items;  // in the menu field's order: rows first
};

// The column at which a text stands centred on the 80 columns.
constexpr int Centred(std::string_view text) {
  return (kScreenCols - static_cast<int>(text.size())) / 2 + 1;
}

}  // namespace dk::menus
