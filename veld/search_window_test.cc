#include "veld/search_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/screen/key_table.h"
#include "runtime/screen/keys.h"
#include "veld/members/veld_menus.h"
#include "veld/menu_host.h"
#include "veld/testing/shell_fixture.h"

namespace dk::veld {
namespace {

// The window's place on the terminal: 22 by 78, centred.
constexpr int kTop = 2;
constexpr int kLeft = 2;

class SearchWindowTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    CreateAllFiles();
    griffey = build.AddPlayer({.LAST = "GRIFFEY", .FIRST = "KEN", .MIDDLE = "JR"});
    build.AddPlayer({.LAST = "GRIFFIN", .FIRST = "ALFREDO"});
    build.AddPlayer({.LAST = "PE\xA5"
                             "A",
                     .FIRST = "TONY"});
    build.AddCard({.NAMENUM = griffey, .YEAR = 1989, .MANUFACTURER = "U", .CARDNUMB = 1});
  }
  // Types `keys` on the main menu, then leaves the program.
  void RunMainMenu(const std::vector<int>& keys) {
    for (int k : keys) term.type(k);
    term.type(key::kReject);
    RunVeldMenu(ctx, *FindVeldMenu("MAINMENU"));
  }
  static std::vector<int> Typed(std::string_view text) { return {text.begin(), text.end()}; }
  // The hit rows of the window on a screen.
  static std::string Hits(const VirtualTerminal& s, int rows = 4) {
    return s.area_text(kTop + 4, kLeft + 2, rows, 74);
  }

  int32_t griffey = 0;
};

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(SearchWindowTest, HitsFollowEveryKeyTypedWithTheirCountAndKind) {
  RunMainMenu(
      Join(Join({key::kSearch}, Typed("grif")), {key::kBackspace, 'f', 'f', 'e', key::kEsc}));
  // The shot at a key is the screen before it is taken: the third is
  // the screen after F3, "g" and "r".
  const VirtualTerminal& after_gr = term.shot(3);
  EXPECT_EQ(after_gr.text_at(kTop + 1, kLeft + 2, 30), "Find: gr                      ");
  EXPECT_EQ(after_gr.text_at(kTop + 2, kLeft + 2, 10), "3 hits    ");
  const VirtualTerminal& after_grif = term.shot(5);
  EXPECT_EQ(after_grif.text_at(kTop + 2, kLeft + 2, 10), "3 hits    ");
  EXPECT_EQ(term.shot(6).text_at(kTop + 1, kLeft + 2, 30), "Find: gri                     ");
  const VirtualTerminal& after_grife = term.shot(9);
  EXPECT_EQ(after_grife.text_at(kTop + 1, kLeft + 2, 30), "Find: griffe                  ");
  EXPECT_EQ(after_grife.text_at(kTop + 2, kLeft + 2, 10), "2 hits    ");
  std::string hits = Hits(after_grife);
  EXPECT_NE(hits.find("PLAYER      GRIFFEY"), std::string::npos) << hits;
  EXPECT_NE(hits.find("CARD        1989 U"), std::string::npos) << hits;
  EXPECT_EQ(hits.find("GRIFFIN"), std::string::npos) << hits;
  // The hits of "gr", best first: the names, then the card that shows one.
  auto row = [](std::string text) { return text.append(74 - text.size(), ' '); };
  EXPECT_EQ(Hits(after_gr, 3), row("PLAYER      GRIFFEY, KEN JR") + "\n" +
                                   row("PLAYER      GRIFFIN, ALFREDO") + "\n" +
                                   row("CARD        1989 U 1 GRIFFEY, KEN JR"));
}

TEST_F(SearchWindowTest, MatchingWordsAreHighlightedAndTheBarMoves) {
  RunMainMenu(Join(Join({key::kSearch}, Typed("pena")), {key::kDown, key::kEsc}));
  const VirtualTerminal& s = term.shot(5);
  ASSERT_EQ(s.text_at(kTop + 2, kLeft + 2, 6), "1 hit ");
  const int row = kTop + 4;
  const std::string line = s.text_at(row, kLeft + 2, 74);
  const size_t at = line.find("PE\u00d1A");
  ASSERT_NE(at, std::string::npos) << line;
  const int col = kLeft + 2 + static_cast<int>(at);  // the text is in UTF-8; "PE" is ASCII
  // The only hit is under the bar: the kind in the bar's colour, the name
  // in the bar's highlight, the blank after the name in the bar's colour.
  EXPECT_EQ(s.attr_at(row, kLeft + 2), kBarAttr);
  for (int c = col; c < col + 4; ++c) EXPECT_EQ(s.attr_at(row, c), kBarMatchAttr) << c;
  EXPECT_EQ(s.attr_at(row, col + 4), kBarAttr);
  // Down past the last hit keeps the bar where it is.
  EXPECT_EQ(term.shot(6).attr_at(row, kLeft + 2), kBarAttr);
}

TEST_F(SearchWindowTest, NothingTypedAndNothingFoundSaySo) {
  RunMainMenu(Join(Join({key::kSearch}, Typed("zz")), {key::kEsc}));
  EXPECT_EQ(term.shot(1).text_at(kTop + 2, kLeft + 2, 32), "Type a word, or the start of one");
  EXPECT_EQ(term.shot(3).text_at(kTop + 2, kLeft + 2, 8), "No hits ");
  for (int r = 0; r < 15; ++r)
    EXPECT_EQ(term.shot(3).text_at(kTop + 4 + r, kLeft + 2, 74), std::string(74, ' ')) << r;
}

TEST_F(SearchWindowTest, EscLeavesTheScreenAndTheRecordBuffersAsTheyWere) {
  // The buffers hold the records added last.
  const std::vector<std::byte> player(ctx.PLA.record().begin(), ctx.PLA.record().end());
  const std::vector<std::byte> card(ctx.CAR.record().begin(), ctx.CAR.record().end());
  RunMainMenu(Join(Join({key::kRight, key::kSearch}, Typed("griffey")), {key::kEsc, key::kDown}));
  const VirtualTerminal& before = term.shot(1);
  const VirtualTerminal& back = term.shot(10);
  EXPECT_EQ(back.dump(), before.dump());
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(back.attrs_at(r, 1, 80), before.attrs_at(r, 1, 80)) << r;
  EXPECT_EQ(std::vector<std::byte>(ctx.PLA.record().begin(), ctx.PLA.record().end()), player);
  EXPECT_EQ(std::vector<std::byte>(ctx.CAR.record().begin(), ctx.CAR.record().end()), card);
  // The menu goes on from where it was: Down moves the bar from item 5.
  EXPECT_NE(term.shots.back().attrs_at(11, 35, 5), before.attrs_at(11, 35, 5));
}

TEST_F(SearchWindowTest, PagesReachEveryHit) {
  std::vector<std::string> firsts;
  for (int n = 0; n < 40; ++n) firsts.push_back("JOHN" + std::to_string(n));
  for (const std::string& first : firsts) build.AddPlayer({.LAST = "SMITH", .FIRST = first});
  RunMainMenu(Join(Join({key::kSearch}, Typed("smith")),
                   {key::kPgDn, key::kPgDn, key::kPgDn, key::kPgUp, key::kEsc}));
  EXPECT_EQ(term.shot(6).text_at(kTop + 2, kLeft + 2, 8), "40 hits ");
  // After two pages down the bar is on hit 31, the last row; a third goes
  // to hit 40, which is the last row of the page that ends with it.
  const int last_row = kTop + 4 + 14;
  EXPECT_EQ(term.shot(8).attr_at(last_row, kLeft + 2), kBarAttr);
  EXPECT_EQ(term.shot(9).attr_at(last_row, kLeft + 2), kBarAttr);
  EXPECT_EQ(term.shot(9).attr_at(last_row - 1, kLeft + 2), kHitAttr);
  // PgUp from hit 40 to 25: the page does not move, the bar goes up 15 rows.
  EXPECT_EQ(term.shot(10).attr_at(kTop + 4, kLeft + 2), kBarAttr);
}

TEST_F(SearchWindowTest, AFirstLargeTakeInShowsItsProgress) {
  term.keep_refreshes = true;
  term.type(key::kEsc);
  RunSearchWindow(ctx, /*progress_from=*/4);
  std::vector<std::string> counts;
  for (const VirtualTerminal& s : term.refreshed) {
    std::string count = s.text_at(kTop + 2, kLeft + 2, 45);
    if (counts.empty() || counts.back() != count) counts.push_back(count);
  }
  const std::string prompt = "Type a word, or the start of one             ";
  EXPECT_EQ(counts, (std::vector<std::string>{
                        prompt, "Building the search index: 4 of 4 records    ", prompt}));
  // Taken in once, the index has nothing more to show progress of.
  term.refreshed.clear();
  term.type(key::kEsc);
  RunSearchWindow(ctx, /*progress_from=*/1);
  for (const VirtualTerminal& s : term.refreshed)
    EXPECT_EQ(s.text_at(kTop + 2, kLeft + 2, 9).find("Building"), std::string::npos);
}

TEST(SearchKey, CtrlFIsTheAlternateOfF3) {
  for (std::string_view sequence : {"\x06", "\x1bOR", "\x1b[13~"}) {
    DecodedKey k = DecodeKey(sequence, false);
    EXPECT_EQ(k.code, key::kSearch) << sequence.size();
    EXPECT_EQ(k.length, sequence.size());
  }
}

}  // namespace
}  // namespace dk::veld
