#include "runtime/screen/owned_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/screen/screens.h"
#include "runtime/screen/virtual_terminal.h"

namespace dk {
namespace {

// A layout built from texts and items made at run time, moved as a
// program's list of layouts moves it, still shows what it kept (the
// sanitizer build catches a view left behind by a move).
TEST(OwnedLayout, ShowsWhatItKeptAfterMoves) {
  std::vector<NamedLayout> layouts;
  for (int k = 1; k <= 3; ++k) {
    OwnedLayout built;
    built.frame = {.base = 0x07};
    std::string prompt = "Prompt " + std::to_string(k) + ":";
    built.texts.push_back({.row = 2, .col = 3, .text = built.keep(std::move(prompt))});
    std::vector<Choice> items = {{.text = "YES", .row = 2, .col = 14},
                                 {.text = "NO", .row = 2, .col = 19}};
    built.fields.push_back({.kind = FieldKind::kMenu, .items = built.keep(std::move(items))});
    layouts.push_back(Named("built " + std::to_string(k), std::move(built)));
  }
  VirtualTerminal vt;
  Screens screens(vt);
  int32_t chosen = 0;
  for (int k = 1; k <= 3; ++k) {
    ScopedScreen open(screens, layouts[static_cast<size_t>(k - 1)].layout);
    screens.bind(1, VarRef::Of(chosen));
    screens.show();
    EXPECT_EQ(vt.text_at(2, 3, 18), "Prompt " + std::to_string(k) + ":  YES  NO");
  }
}

}  // namespace
}  // namespace dk
