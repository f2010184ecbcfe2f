#include "families/note.h"

#include <array>
#include <string>

#include "runtime/screen/message_window.h"

namespace dk::families {
namespace {

constexpr int kTextRow = 3;
constexpr int kTextCol = 3;
// Display 1: the note, centred.
constexpr int kNoteDisplay = 1;

constexpr std::array kNoteBoxes = {BoxLayout{.rows = 7, .cols = 45}};
constexpr std::array kNoteTexts = {
    TextLayout{.row = 5, .col = 9, .text = "Press any key to continue..."},
};
constexpr std::array kNoteText = {
    FieldLayout{.kind = FieldKind::kText, .row = kTextRow, .col = kTextCol, .width = kNoteWidth}};
constexpr ScreenLayout kNoteWindow{.rows = 7,
                                   .cols = 45,
                                   .base = 0x71,
                                   .boxes = kNoteBoxes,
                                   .texts = kNoteTexts,
                                   .displays = kNoteText};

// A note that names a record (a copy with its card and player) takes most
// of the screen's width.
constexpr std::array kWideNoteBoxes = {BoxLayout{.rows = 7, .cols = kWideNoteWidth + 4}};
constexpr std::array kWideNoteTexts = {
    TextLayout{.row = 5, .col = (kWideNoteWidth + 4 - 28) / 2 + 1,
               .text = "Press any key to continue..."},
};
constexpr std::array kWideNoteText = {FieldLayout{
    .kind = FieldKind::kText, .row = kTextRow, .col = kTextCol, .width = kWideNoteWidth}};
constexpr ScreenLayout kWideNoteWindow{.rows = 7,
                                       .cols = kWideNoteWidth + 4,
                                       .base = 0x71,
                                       .boxes = kWideNoteBoxes,
                                       .texts = kWideNoteTexts,
                                       .displays = kWideNoteText};

}  // namespace

void ShowNote(Screens& screens, std::string_view text) {
  if (text.size() <= static_cast<size_t>(kNoteWidth))
    ShowMessageAndWait(screens, kNoteWindow, kNoteDisplay, text, kNoteWidth);
  else
    ShowMessageAndWait(screens, kWideNoteWindow, kNoteDisplay, text, kWideNoteWidth);
}

std::vector<NamedLayout> NoteLayouts() {
  return {Named("kNoteWindow", kNoteWindow), Named("kWideNoteWindow", kWideNoteWindow)};
}

}  // namespace dk::families
