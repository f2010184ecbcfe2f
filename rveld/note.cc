/*
 * Shows one line of text in a small fixed window and waits for a key. The window is described by
 * constants, and ShowNote hands it to the shared message routine with the number of the display
 * that takes the text.
 */
#include "rveld/note.h"

#include <array>
#include <string>

#include "runtime/screen/message_window.h"

namespace dk::rveld {
namespace {

constexpr int kTextRow = 3;
constexpr int kTextCol = 3;
constexpr std::array kNoteBoxes = {BoxLayout{.rows = 7, .cols = 45}};
constexpr std::array kNoteTexts = {
    TextLayout{.row = 5, .col = 9, .text = "Press any key to continue..."},
};
// Display 1: the note, centred.
constexpr int kNoteDisplay = 1;
// The text runs from column 3 to 3 + 41 - 1 = 43 of 45, so a change of kNoteWidth needs a matching
// window width.
constexpr std::array kNoteText = {
    FieldLayout{.kind = FieldKind::kText, .row = kTextRow, .col = kTextCol, .width = kNoteWidth}};
constexpr ScreenLayout kNoteWindow{.rows = 7,
                                   .cols = 45,
                                   .base = 0x71,
                                   .boxes = kNoteBoxes,
                                   .texts = kNoteTexts,
                                   .displays = kNoteText};

}  // namespace

void ShowNote(Screens& screens, std::string_view text) {
  ShowMessageAndWait(screens, kNoteWindow, kNoteDisplay, text, kNoteWidth);
}

std::vector<NamedLayout> NoteLayouts() { return {Named("kNoteWindow", kNoteWindow)}; }

}  // namespace dk::rveld
