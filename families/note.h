// A note over the screen: one line of text the user reads and dismisses
// with any key. For what is no failure but must not pass unseen (an empty
// report not printed, a selection that cannot match anything).
#pragma once

#include <string_view>
#include <vector>

#include "runtime/screen/owned_layout.h"
#include "runtime/screen/screens.h"

namespace dk::families {

// The longest text a small note shows, and a wide one; a longer text is cut.
inline constexpr int kNoteWidth = 41;
inline constexpr int kWideNoteWidth = 72;

// Shows `text` centred in a small window (a wide one for a text longer
// than kNoteWidth) until a key is pressed; the screen under it is restored.
void ShowNote(Screens& screens, std::string_view text);

// The note's window, by name, for the walk of every layout.
std::vector<NamedLayout> NoteLayouts();

}  // namespace dk::families
