#include "runtime/screen/message_window.h"

#include <string>

#include "runtime/text/shown_text.h"
#include "runtime/text/text_fit.h"

namespace dk {

void ShowMessageAndWait(Screens& screens, const ScreenLayout& window, int display,
                        std::string_view text, size_t width) {
  ScopedScreen open(screens, window);
  // The text may echo a file's contents or a command's words.
  std::string centred = CentredIn(ShownText(text, TextCharset::kPc), width);
  screens.bind_display(display, VarRef::Of(centred));
  screens.show_display(display);
  screens.hide_cursor();
  screens.refresh();
  (void)screens.terminal().read_key();
}

}  // namespace dk
