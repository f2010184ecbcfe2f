// The stop message: a window that reports a failure the program cannot
// handle and lets the user quit the program (Esc) or continue (Enter).
#pragma once

#include <functional>
#include <string_view>

#include "runtime/record/record_file.h"
#include "runtime/screen/owned_layout.h"
#include "runtime/screen/screens.h"

namespace dk {

enum class StopChoice { kContinue, kQuit };

// Shows `text` (CP437 bytes; broken into lines of 56 at blanks, six lines at
// most) in a window over the
// screen and waits for Esc or Enter; other keys beep. Esc calls `quit`,
// which is expected to close the program's files and end it; if it returns,
// StopMessage returns kQuit. Enter closes the window and returns kContinue.
// The screen under the window is restored in both cases.
StopChoice StopMessage(Screens& screens, std::string_view text, const std::function<void()>& quit);
// The stop message's window for `text`, as StopMessage shows it.
OwnedLayout StopMessageLayout(std::string_view text);

// The same window for a failure the program goes on from (a printer that
// refused a job): its last line says "Esc or Enter: back to the menu", and
// Esc, Enter or the reject key close it; other keys beep.
void FailureMessage(Screens& screens, std::string_view text);

// A stop handler for DataDir::set_stop_handler that shows the stop message
// with the file's label followed by the error text ("PLAYER: FILE NOT
// FOUND"). REQUIRES: `screens` outlives the handler.
DataDir::StopHandler MakeStopHandler(Screens& screens, std::function<void()> quit);

// dir.set_stop_handler(MakeStopHandler(screens, quit)).
inline void InstallStopHandler(DataDir& dir, Screens& screens, std::function<void()> quit) {
  dir.set_stop_handler(MakeStopHandler(screens, std::move(quit)));
}

}  // namespace dk
