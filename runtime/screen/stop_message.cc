#include "runtime/screen/stop_message.h"

#include <algorithm>
#include <string>

#include "runtime/screen/keys.h"
#include "runtime/screen/colors.h"

namespace dk {
namespace {

constexpr int kStopCols = 60;
constexpr std::string_view kStopKeys = "Esc: quit the program     Enter: continue";

}  // namespace

StopChoice StopMessage(Screens& screens, std::string_view text, const std::function<void()>& quit) {
  const BoxSpec frame[] = {{.rows = 7, .cols = kStopCols, .style = BoxStyle::kDouble, .attr = RoleAttr(ColorRole::kStopMessage)}};
  const ScreenSpec spec{.rows = 7, .cols = kStopCols, .base = RoleAttr(ColorRole::kStopMessage), .boxes = frame};
  Terminal& term = screens.terminal();
  screens.open(spec);
  screens.hide_cursor();
  std::string shown(text.substr(0, kStopCols - 4));
  screens.set_color(RoleAttr(ColorRole::kStopMessage));
  screens.center(3, shown);
  screens.center(5, kStopKeys);
  StopChoice choice = StopChoice::kContinue;
  for (;;) {
    term.refresh();
    int k = term.read_key();
    // Ctrl+C / Ctrl+Esc quit as well: a user who wants out gets out.
    if (k == key::kEsc || k == key::kReject) {
      choice = StopChoice::kQuit;
      break;
    }
    if (k == key::kEnter) break;
    term.beep();
  }
  screens.close();
  term.refresh();
  if (choice == StopChoice::kQuit && quit) quit();
  return choice;
}

DataDir::StopHandler MakeStopHandler(Screens& screens, std::function<void()> quit) {
  return [&screens, quit = std::move(quit)](const FileDecl& decl, const Status& error) {
    StopMessage(screens, std::string(decl.label) + error.text(), quit);
  };
}

}  // namespace dk
