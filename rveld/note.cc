#include "rveld/note.h"

#include <array>
#include <string>

namespace dk::rveld {
namespace {

constexpr int kTextRow = 3;
constexpr int kTextCol = 3;
constexpr std::array kNoteBoxes = {BoxLayout{.rows = 7, .cols = 45}};
constexpr std::array kNoteTexts = {
    TextLayout{.row = 5, .col = 9, .text = "Press any key to continue..."},
};
constexpr ScreenLayout kNoteWindow{
    .rows = 7, .cols = 45, .base = 0x71, .boxes = kNoteBoxes, .texts = kNoteTexts};

}  // namespace

void ShowNote(Screens& screens, std::string_view text) {
  ScopedScreen window(screens, kNoteWindow);
  std::string centred(kNoteWidth, ' ');
  text = text.substr(0, kNoteWidth);
  centred.replace((kNoteWidth - text.size()) / 2, text.size(), text);
  screens.text(kTextRow, kTextCol, centred);
  screens.hide_cursor();
  screens.refresh();
  screens.terminal().read_key();
}

}  // namespace dk::rveld
