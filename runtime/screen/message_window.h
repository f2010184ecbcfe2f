// A window that shows one message and waits for a key: a note, an error
// reason, the count at the end of a run.
#pragma once

#include <cstddef>
#include <string_view>

#include "runtime/screen/screens.h"

namespace dk {

// Opens `window`, shows `text` centred in `width` columns in its display
// number `display`, hides the cursor, waits for one key and closes the
// window (the screen below is redrawn at the next refresh).
void ShowMessageAndWait(Screens& screens, const ScreenLayout& window, int display,
                        std::string_view text, size_t width);

}  // namespace dk
