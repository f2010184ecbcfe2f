// The warning window shown before a delete that takes more than the record
// the user sees: a blinking WARNING, what is deleted, the lines that name
// what goes with it, and the keys. Enter deletes; Esc keeps everything.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/screen/owned_layout.h"
#include "veld/family_names.h"

namespace dk::veld {

struct DeleteWarningText {
  std::string_view heading;         // after the blinking WARNING: "DELETING THIS SALE"
  std::vector<std::string> lines;   // one per second row; at most kDeleteWarningWidth each
  std::vector<bool> centred = {};   // per line; a line not named is left-aligned
};

// The characters a line of the warning can hold.
inline constexpr int kDeleteWarningWidth = 42;

// The warning window of `text`, centred on the screen.
OwnedLayout DeleteWarning(const DeleteWarningText& text);

// Shows the warning of `text` and waits for Enter (true) or Esc or the
// reject key (false); other keys beep.
bool ConfirmDeleteWarning(ProgramContext& ctx, const DeleteWarningText& text);

}  // namespace dk::veld
