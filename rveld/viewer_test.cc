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

TEST(ViewerLines, FormFeedsStartPages) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> want;
  };
  const Case cases[] = {
      {"no form feed", "a\nb\n", {0}},
      {"report pages", "a\r\nb\r\n\fc\r\n\fd\r\n", {0, 2, 3}},
      {"form feed at the end", "a\r\n\f", {0}},
      {"two in a row", "a\n\f\fb\n", {0, 1}},
      {"inside a line", "a\fb\n", {0}},
  };
  for (const Case& c : cases) {
    bool cut = false;
    std::vector<int> pages;
    ViewerLines(c.bytes, &cut, &pages);
    EXPECT_EQ(pages, c.want) << c.what;
  }
}

TEST(ViewerSearch, FindsWithoutRegardToCaseForwardAndBackward) {
  EXPECT_EQ(FindInLine("RUTH, GEORGE", "george"), 6u);
  EXPECT_EQ(FindInLine("PE\xA5" "A", "pe\xA4" "a"), 0u);  // n tilde matches N tilde
  EXPECT_EQ(FindInLine("RUTH", ""), std::string_view::npos);
  EXPECT_EQ(FindInLine("RUTH", "RUTHS"), std::string_view::npos);
  const std::vector<std::string> lines = {"ruth", "cobb", "RUTH", "mays", "Ruth"};
  EXPECT_EQ(FindLine(lines, "RUTH", -1, true), 0);
  EXPECT_EQ(FindLine(lines, "RUTH", 0, true), 2);
  EXPECT_EQ(FindLine(lines, "RUTH", 4, true), -1);
  EXPECT_EQ(FindLine(lines, "RUTH", 4, false), 2);
  EXPECT_EQ(FindLine(lines, "RUTH", 0, false), -1);
}

// A report of 3 pages of 30 lines: "PAGE p LINE l", with RUTH on lines
// 5 and 40 and MAYS nowhere.
class ViewerSearchTest : public RveldFixture {
 protected:
  void SetUp() override {
    std::string text;
    for (int page = 1; page <= 3; ++page) {
      for (int line = 1; line <= 30; ++line) {
        const int n = (page - 1) * 30 + line;
        text += "PAGE " + std::to_string(page) + " LINE " + std::to_string(line);
        if (n == 5 || n == 40) text += "   RUTH, GEORGE";
        text += "\r\n";
      }
      text += "\f";
    }
    testing::WriteBytes(folder.file("view.txt"), text);
  }
  // Runs the viewer over the keys (Esc added) on 10 rows.
  void View(std::vector<int> keys) {
    keys.push_back(key::kEsc);
    for (int k : keys) term.type(k);
    ASSERT_EQ(ShowText(ctx->screens, folder.file("view.txt"), 1, 1, 10, 80, 0, 7), "");
    EXPECT_EQ(term.keys_left(), 0u);
  }
  static std::vector<int> Typed(std::string_view text) {
    std::vector<int> keys;
    for (char c : text) keys.push_back(static_cast<unsigned char>(c));
    keys.push_back(key::kEnter);
    return keys;
  }
  static std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
};

TEST_F(ViewerSearchTest, SlashFindsTheNextLineAndHighlightsTheMatch) {
  View(Join({{'/'}, Typed("ruth")}));
  // Line 5 is in view already: the view stays, the match is marked.
  EXPECT_EQ(term.text_at(1, 1, 11), "PAGE 1 LINE");
  EXPECT_EQ(term.text_at(5, 17, 4), "RUTH");
  EXPECT_EQ(term.attrs_at(5, 16, 6), "70 07 07 07 07 70");
  EXPECT_EQ(term.attr_at(4, 17), 0x70);  // other lines as they were
  // The prompt was shown on the last row while typing.
  EXPECT_TRUE(term.seen("Find: rut"));
}

TEST_F(ViewerSearchTest, NextAndPreviousMoveBetweenMatchesAndSayWhenThereIsNone) {
  View(Join({{'/'}, Typed("RUTH"), {'n'}}));
  // Line 40 (page 2, line 10) comes to the top row.
  EXPECT_EQ(term.row_text(1).substr(0, 29), "PAGE 2 LINE 10   RUTH, GEORGE");
  EXPECT_EQ(term.attr_at(1, 18), 0x07);

  View(Join({{'/'}, Typed("RUTH"), {'n', 'n'}}));
  EXPECT_TRUE(term.seen("NOT FOUND BELOW: RUTH"));
  EXPECT_EQ(term.text_at(1, 1, 14), "PAGE 2 LINE 10");  // the view stays at the last match

  // Back to line 5, out of view by then: it comes to the top row.
  View(Join({{'/'}, Typed("RUTH"), {'n', 'N'}}));
  EXPECT_EQ(term.text_at(1, 1, 13), "PAGE 1 LINE 5");
  EXPECT_EQ(term.attr_at(1, 17), 0x07);

  View(Join({{'/'}, Typed("MAYS")}));
  EXPECT_TRUE(term.seen("NOT FOUND BELOW: MAYS"));
  View({'n'});
  EXPECT_TRUE(term.seen("NO SEARCH YET"));
}

TEST_F(ViewerSearchTest, GGoesToThePageAndRefusesAPageThatIsNotThere) {
  View(Join({{'g'}, Typed("3")}));
  EXPECT_EQ(term.text_at(1, 1, 13), "PAGE 3 LINE 1");
  View(Join({{'g'}, Typed("4")}));
  EXPECT_TRUE(term.seen("NO PAGE 4 (PAGES 1 TO 3)"));
  EXPECT_EQ(term.text_at(1, 1, 13), "PAGE 1 LINE 1");
}

TEST_F(ViewerSearchTest, EscLeavesThePromptAndTheKeysKeepTheirMeaning) {
  // Esc at the prompt gives up the search; the next Esc leaves the viewer.
  View(Join({{'/', 'R', key::kEsc, key::kDown, key::kDown}}));
  EXPECT_EQ(term.text_at(1, 1, 13), "PAGE 1 LINE 3");
  EXPECT_EQ(term.attr_at(5, 17), 0x70);  // nothing marked
  // Backspace takes back a typed character.
  View(Join({{'/', 'X', key::kBackspace}, Typed("LINE 20")}));
  EXPECT_TRUE(term.seen("Find: X"));
  EXPECT_EQ(term.text_at(1, 1, 14), "PAGE 1 LINE 20");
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
