// Selection screens seen as the user sees them: the help of every screen
// and the notes a screen shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runtime/screen/keys.h"
#include "rveld/reports/selection_screens.h"
#include "rveld/testing/rveld_fixture.h"

namespace dk::rveld {
namespace {

class SelectionNotesTest : public ::testing::Test {
 protected:
  testing::ScratchDir folder;
  testing::ScriptTerminal term;
  RveldContext ctx{folder.path(), term};
};

TEST_F(SelectionNotesTest, F1ShowsEveryScreensOwnHelp) {
  const char* source = std::getenv("DK_SOURCE");
  if (source == nullptr) GTEST_SKIP() << "DK_SOURCE is not set: the help file is not found";
  ctx.screens.set_help_file("VU3PLUS.HLP", std::string(source) + "/rveld");
  struct Screen {
    std::string_view name;
    int (*run)(RveldContext&);
    std::string_view title;  // the first line of its help
  };
  const Screen screens[] = {
      {"SEL_YRNUMB", SEL_YRNUMB, "YEAR AND TOP COUNT"},
      {"SEL_YRNUM", SEL_YRNUM, "YEAR AND TOP COUNT"},
      {"SEL_PYRNUM", SEL_PYRNUM, "POSITION AND YEAR"},
      {"SEL_PGYRNUM", SEL_PGYRNUM, "PRICE GUIDES"},
      {"SEL_TYRNUM", SEL_TYRNUM, "TEAM AND YEAR"},
      {"SEL_AUTOHL", SEL_AUTOHL, "AUTOGRAPH SELECTION"},
      {"SEL_INV4", SEL_INV4, "INVENTORY SELECTION"},
      {"SEL_CSET", SEL_CSET, "COMPLETE SET"},
      {"SEL_INV1", SEL_INV1, "COMPANY AND YEAR"},
      {"SEL_INV3", SEL_INV3, "TEAM AND YEAR"},
      {"SEL_INV6", SEL_INV6, "CONDITION AND YEAR"},
      {"SEL_INV7", SEL_INV7, "DEFECT AND YEAR"},
      {"SEL_INV8", SEL_INV8, "SUB-SET AND YEAR"},
      {"SEL_INV9", SEL_INV9, "ABBREVIATION AND YEAR"},
      {"SEL_INV10", SEL_INV10, "INVENTORY SELECTION"},
      {"SEL_INV11", SEL_INV11, "INVENTORY SELECTION"},
      {"SEL_MV4", SEL_MV4, "DEALER AND YEAR"},
      {"SEL_MV5", SEL_MV5, "COMPLETE SET AND YEAR"},
      {"SEL_MV6", SEL_MV6, "ROOKIE CODE AND YEAR"},
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    term.shots.clear();
    // F1, a key to close the help, Esc back to the leading field.
    term.type({key::F(1), key::kEsc, key::kEsc});
    EXPECT_EQ(screen.run(ctx), key::kEsc);
    ASSERT_GE(term.shots.size(), 2u);
    EXPECT_NE(term.shots[1].find(screen.title), std::string::npos) << term.shots[1];
    EXPECT_EQ(term.shots[1].find("No help is available"), std::string::npos);
  }
}

TEST_F(SelectionNotesTest, BlankCompanyLetterIsRefusedWithANote) {
  for (int (*screen)(RveldContext&) : {SEL_INV1, SEL_INV11}) {
    term.shots.clear();
    ctx.company = "";
    ctx.year = {};
    ctx.team = "";
    // Enter on the blank letter: the note, a key, then Space picks the
    // first letter and the rest is taken as it is.
    term.type({key::kEnter, key::kEnter, ' ', key::kEnter, key::kEnter});
    EXPECT_EQ(screen(ctx), key::kEnter);
    EXPECT_TRUE(term.seen("CHOOSE A COMPANY: BLANK MATCHES NO CARD"));
    EXPECT_EQ(ctx.company.text(), "B");
    EXPECT_EQ(term.beeps(), screen == SEL_INV1 ? 1 : 2);
    EXPECT_EQ(term.keys_left(), 0u);
  }
}

}  // namespace
}  // namespace dk::rveld
