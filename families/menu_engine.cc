/*
 * Turns a declared menu into a screen and works it in a single loop. MenuLayout builds the boxes,
 * lines, texts and fields; RunMenu opens that layout, binds a local choice value to the menu field
 * and handles one key or finished field per turn. The host learns the choice before the item's
 * action goes out through it. RunMenu finds fields by number, so the field order in MenuLayout,
 * MenuField and the field constants must change together.
 */
#include "families/menu_engine.h"

#include "runtime/screen/keys.h"

namespace dk::menus {
namespace {

BoxStyle StyleOf(FrameLine line) {
  return line == FrameLine::kDouble ? BoxStyle::kDouble : BoxStyle::kSingle;
}

// The fields of the shape with leading fields, before the menu field.
constexpr int kLeadingField = 1;
constexpr int kPreMenuField = 2;

}  // namespace

OwnedLayout MenuLayout(const MenuDecl& menu) {
  OwnedLayout screen;
  screen.frame = {.base = menu.base_colour, .help_id = menu.help_id};
  // Both edges belong to the rectangle, hence the + 1: rows 5 to 12 make 8 rows.
  for (const MenuFill& fill : menu.fills)
    screen.boxes.push_back({.row = fill.top,
                            .col = fill.left,
                            .rows = fill.bottom - fill.top + 1,
                            .cols = fill.right - fill.left + 1,
                            .style = BoxStyle::kNone,
                            .attr = fill.colour,
                            .fill = true,
                            .fill_char = fill.ch});
  for (const MenuFrame& frame : menu.frames) {
    int cols = frame.right - frame.left + 1;
    screen.boxes.push_back({.row = frame.top,
                            .col = frame.left,
                            .rows = frame.bottom - frame.top + 1,
                            .cols = cols,
                            .style = StyleOf(frame.line),
                            .attr = frame.colour});
    // The divider has the frame's full width, so its ends fall on the side lines and can join
    // them.
    if (frame.divider_row != 0)
      screen.lines.push_back({.row = frame.divider_row,
                              .col = frame.left,
                              .length = cols,
                              .style = StyleOf(frame.line),
                              .joins = StyleOf(frame.line),
                              .attr = frame.colour});
  }
  for (const MenuText& text : menu.texts)
    screen.texts.push_back(
        {.row = text.row, .col = text.col, .text = text.text, .attr = text.colour});

  std::vector<Choice> choices;
  for (const MenuItem& item : menu.items)
    choices.push_back({.text = item.text, .row = item.row, .col = item.col, .attr = item.colour});
  // Needs at least one item; the hidden fields and the menu field all take its position.
  const MenuItem& first = menu.items.front();
  if (menu.shape == MenuShape::kLeadingFields) {
    screen.fields.push_back({.kind = FieldKind::kHidden, .row = first.row, .col = first.col});
    screen.fields.push_back({.kind = FieldKind::kHidden, .row = first.row, .col = first.col});
  }
  screen.fields.push_back({.kind = FieldKind::kMenu,
                           .row = first.row,
                           .col = first.col,
                           .items = screen.keep(std::move(choices))});
  return screen;
}

int MenuField(const MenuDecl& menu) { return menu.shape == MenuShape::kLeadingFields ? 3 : 1; }

void RunMenu(MenuHost& host, const MenuDecl& menu) {
  Screens& screens = host.screens();
  OwnedLayout screen = MenuLayout(menu);
  const int menu_field = MenuField(menu);
  int choice = 0;  // the menu field's value: emptied on open
  // The layout and choice are declared earlier, so they outlive this guard, which closes the
  // screen on every return.
  ScopedScreen open(screens, screen.layout());
  screens.bind(menu_field, VarRef::Of(choice));
  screens.hide_cursor();
  screens.show();
  // Set when Esc went back from the menu into the pre-menu field: the
  // leading field that follows ends the screen.
  bool backing_out = false;
  for (;;) {
    if (Has(menu.flags, MenuFlag::kPassHook)) host.pass_hook(menu);
    screens.clear_alerts();
    screens.alert(key::kReject);
    screens.alert(key::kAccept);
    screens.accept();
    int key = screens.key();
    if (key == key::kReject) return;
    // The action does not run here: the update puts the bar's item into choice, and the completion
    // pass finishes the menu field on a later turn, which also runs the pass hook again.
    if (key == key::kAccept) {
      screens.update();
      screens.select_current();
      screens.start_completion();
      continue;
    }
    int field = screens.field();
    if (field == menu_field) {
      backing_out = false;
      if (key == key::kEsc) choice = 0;
      host.set_choice(choice);
      // Choices count from 1: with 5 items, 5 picks items[4], while 0 (Esc) and 6 run nothing.
      if (choice < 1 || choice > static_cast<int>(menu.items.size())) continue;
      const MenuAction& action = menu.items[choice - 1].action;
      switch (action.kind) {
        case ActionKind::kLeave:
          return;
        case ActionKind::kCall:
          host.call(action.target);
          break;
        case ActionKind::kRun:
          host.run(action.target);
          break;
      }
      screens.hide_cursor();
      screens.select(menu_field);
    } else if (field == kLeadingField) {
      if (key == key::kEsc || backing_out) return;
    } else if (field == kPreMenuField) {
      // Esc in field 3 arrives here still as the key, sets backing_out and selects field 1, which
      // then returns; on the way in, another key leads on to the menu.
      backing_out = key == key::kEsc;
      screens.select(backing_out ? kLeadingField : menu_field);
    }
  }
}

void ProgramMenuHost::call(std::string_view procedure) {
  // Every name of the menu tables is known (a test walks them); a name that
  // is not would only beep.
  if (!ctx_.call(procedure)) ctx_.screens.beep();
}

void ProgramMenuHost::run(std::string_view /*command*/) { ctx_.screens.beep(); }

}  // namespace dk::menus
