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

MenuScreen::MenuScreen(const MenuDecl& menu) : menu_(menu) {
  // Each fill is a run (FF, character, count) repeated on its rows.
  runs_.reserve(menu.fills.size());
  for (const MenuFill& fill : menu.fills) {
    runs_.push_back(std::string{'\xFF', fill.ch, static_cast<char>(fill.right - fill.left + 1)});
    fills_.push_back({.row = fill.top,
                      .col = fill.left,
                      .text = runs_.back(),
                      .attr = fill.colour,
                      .repeat = fill.bottom - fill.top + 1});
  }
  for (const MenuItem& item : menu.items)
    choices_.push_back({.text = item.text, .row = item.row, .col = item.col, .attr = item.colour});

  const MenuItem& first = menu.items.front();
  if (menu.shape == MenuShape::kLeadingFields) {
    fields_.push_back({.kind = FieldKind::kHidden, .row = first.row, .col = first.col});
    fields_.push_back({.kind = FieldKind::kHidden, .row = first.row, .col = first.col});
    menu_field_ = 3;
  }
  fields_.push_back(
      {.kind = FieldKind::kMenu, .row = first.row, .col = first.col, .items = choices_});

  layout_ = ScreenLayout{
      .base = menu.base_colour, .help_id = menu.help_id, .texts = fills_, .fields = fields_};
}

void MenuScreen::draw(Screens& screens) const {
  auto colour = [&](Attr attr) { return attr != 0 ? attr : menu_.base_colour; };
  for (const MenuFrame& frame : menu_.frames) {
    int cols = frame.right - frame.left + 1;
    screens.box({.row = frame.top,
                 .col = frame.left,
                 .rows = frame.bottom - frame.top + 1,
                 .cols = cols,
                 .style = StyleOf(frame.line),
                 .attr = colour(frame.colour)});
    if (frame.divider_row != 0) {
      screens.line({.row = frame.divider_row,
                    .col = frame.left,
                    .length = cols,
                    .style = StyleOf(frame.line),
                    .joins = StyleOf(frame.line),
                    .attr = colour(frame.colour)});
    }
  }
  for (const MenuText& text : menu_.texts)
    screens.text(text.row, text.col, text.text, colour(text.colour));
}

void RunMenu(MenuHost& host, const MenuDecl& menu) {
  Screens& screens = host.screens();
  MenuScreen screen(menu);
  int choice = 0;  // the menu field's value: emptied on open
  ScopedScreen open(screens, screen.layout());
  screen.draw(screens);
  screens.bind(screen.menu_field(), VarRef::Of(choice));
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
    if (key == key::kAccept) {
      screens.update();
      screens.select_current();
      screens.start_completion();
      continue;
    }
    int field = screens.field();
    if (field == screen.menu_field()) {
      backing_out = false;
      if (key == key::kEsc) choice = 0;
      host.set_choice(choice);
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
      screens.select(screen.menu_field());
    } else if (field == kLeadingField) {
      if (key == key::kEsc || backing_out) return;
    } else if (field == kPreMenuField) {
      backing_out = key == key::kEsc;
      screens.select(backing_out ? kLeadingField : screen.menu_field());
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
