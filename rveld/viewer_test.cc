#include "rveld/viewer.h"

#include <gtest/gtest.h>

#include <array>

#include "runtime/screen/keys.h"
#include "rveld/testing/rveld_fixture.h"

namespace dk::rveld {
namespace {

using testing::RveldFixture;

TEST(ViewerLines, ExpandsTabsAndDropsControlBytes) {
  bool cut = true;
  std::vector<std::string> lines = ViewerLines(
      "a\tb\r\n\x07\x03X\x0C\x1B"
      "Y\nlast",
      &cut);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "a       b");
  EXPECT_EQ(lines[1], "X\x1BY");  // 7, 3 and 12 vanish; 27 shows as its character
  EXPECT_EQ(lines[2], "last");
  EXPECT_FALSE(cut);
}

TEST(ViewerLines, KeepsThreeHundredCharactersAndSixThousandLines) {
  bool cut = false;
  std::vector<std::string> lines = ViewerLines(std::string(400, 'w') + "\n", &cut);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), kViewerLineMax);
  EXPECT_FALSE(cut);

  std::string many;
  for (int i = 0; i < 6001; ++i) many += "line\n";
  lines = ViewerLines(many, &cut);
  EXPECT_EQ(lines.size(), kViewerLinesMax);
  EXPECT_TRUE(cut);
  // Exactly 6000 lines are not cut.
  many.resize(many.size() - 5);
  lines = ViewerLines(many, &cut);
  EXPECT_EQ(lines.size(), kViewerLinesMax);
  EXPECT_FALSE(cut);
}

class ViewerTest : public RveldFixture {};

TEST_F(ViewerTest, ShowsTheFileScrollsAndEndsWithTheClosingLine) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "LINE " + std::to_string(i) + "\n";
  testing::WriteBytes(folder.file("view.txt"), text);
  // Down once, then the screen is read at the next key (End), then Esc.
  term.type({key::kDown});
  term.type({key::kEsc});
  EXPECT_EQ(ShowText(ctx->screens, folder.file("view.txt"), 1, 1, 24, 80, 0, 7), "");
  // After Down the area starts at line 2; line 25 is at row 24.
  EXPECT_EQ(term.text_at(1, 1, 6), "LINE 2");
  EXPECT_EQ(term.text_at(24, 1, 7), "LINE 25");
  EXPECT_EQ(term.attr_at(1, 1), 0x70);

  term.type({key::kEnd, key::kEsc});
  EXPECT_EQ(ShowText(ctx->screens, folder.file("view.txt"), 1, 1, 24, 80, 0, 7), "");
  // The last line and, below it, the closing line.
  EXPECT_EQ(term.text_at(23, 1, 7), "LINE 30");
  EXPECT_NE(term.row_text(24).find(" End of File "), std::string::npos);
  EXPECT_EQ(term.text_at(24, 1, 1), "\u2550");
}

TEST_F(ViewerTest, SidewaysMovesTenColumns) {
  testing::WriteBytes(folder.file("wide.txt"),
                      "0123456789ABCDEFGHIJ" + std::string(100, '.') + "\n");
  term.type({key::kRight, key::kEsc});
  EXPECT_EQ(ShowText(ctx->screens, folder.file("wide.txt"), 2, 3, 5, 20, 7, 0), "");
  EXPECT_EQ(term.text_at(2, 3, 10), "ABCDEFGHIJ");
}

TEST_F(ViewerTest, ReportsMissingFileAndBadArea) {
  EXPECT_NE(ShowText(ctx->screens, folder.file("none.txt"), 1, 1, 24, 80, 7, 0), "");
  testing::WriteBytes(folder.file("x.txt"), "x\n");
  for (auto [top, left, rows, cols] :
       {std::array{1, 1, 25, 80}, std::array{1, 1, 2, 80}, std::array{1, 1, 10, 2},
        std::array{0, 1, 3, 3}, std::array{1, 79, 3, 3}})
    EXPECT_NE(ShowText(ctx->screens, folder.file("x.txt"), top, left, rows, cols, 7, 0), "")
        << top << " " << left << " " << rows << " " << cols;
}

TEST_F(ViewerTest, ShowFileShowsAnErrorWindowForAMissingFile) {
  term.type('x');  // the key that closes the error window
  ShowFile(ctx->screens, folder.file("gone.prn"));
  ASSERT_EQ(term.shots.size(), 1u);
  EXPECT_NE(term.shots[0].find("** Error **"), std::string::npos) << term.shots[0];
  EXPECT_NE(term.shots[0].find("FILE NOT FOUND"), std::string::npos) << term.shots[0];
  EXPECT_EQ(ctx->screens.depth(), 0);
}

}  // namespace
}  // namespace dk::rveld
