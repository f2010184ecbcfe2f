/*
 * Runs the three want reports over one small set of cards, holdings and wants and checks what they
 * print. SetUp builds that data anew before each test. One test compares the whole text of the
 * priority list, which pins columns, cost texts and totals; the other compares only the order in
 * which the wants come out by player and by set. In both, Run comes first and ReportText then
 * gives the text to check.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "rveld/reports/report_test_util.h"
#include "rveld/reports/reports.h"

namespace dk::rveld {
namespace {

// Aaron's 1954 #128 and 1955 #47 are of set T54; #47 is held. Banks has
// 1956 #5, held. #128 was worth 30.00, then 40.00. Wants: 1 Aaron's #128
// in EX or better, at most 25.00 (priority 2); 2 the missing cards of T54
// (3); 3 every card of Banks (1), met.
class WantReportTest : public ReportFixture {
 protected:
  void SetUp() override {
    // No call below names CON or GRD, but Qualify hands both to its WantMatcher.
    Create({"CAR", "INV", "PLA", "WAN", "VAL", "CON", "GRD", "GRS", "COM"});
    build.AddPlayer({.NAMENUM = 1, .LAST = "AARON", .FIRST = "HANK"});
    build.AddPlayer({.NAMENUM = 2, .LAST = "BANKS", .FIRST = "ERNIE"});
    build.AddCard({.UNIQUENUM = 10, .NAMENUM = 1, .YEAR = 1954, .MANUFACTURER = "T",
                   .CARDNUMB = 128, .SET = "T54"});
    build.AddCard({.UNIQUENUM = 11, .NAMENUM = 1, .YEAR = 1955, .MANUFACTURER = "T",
                   .CARDNUMB = 47, .SET = "T54"});
    // Without a set code this card stays out of T54, whose want counts two cards.
    build.AddCard({.UNIQUENUM = 12, .NAMENUM = 2, .YEAR = 1956, .MANUFACTURER = "T",
                   .CARDNUMB = 5});
    build.AddItem({.NAMENUM = 1, .UNIQUENUM = 11, .INVUNIQUE = 100, .QUANTITY = 1});
    build.AddItem({.NAMENUM = 2, .UNIQUENUM = 12, .INVUNIQUE = 101, .QUANTITY = 1});
    // Two values on different days show that the later one, 4000 cents, is the cost printed.
    for (auto [day, cents] : {std::pair{100, 3000}, {200, 4000}})
      build.Add(ctx.VAL, [&](ValhistRecord& r) {
        r.UNIQUENUM = 10;
        r.DATE = day;
        EXPECT_TRUE(r.AMOUNT.set_scaled(cents));
      });
    // The most price, 25.00, is below the card's value and does not cap the cost, which still
    // prints as 40.00.
    build.AddWant({.WANTNUM = 1, .KIND = "C", .NAMENUM = 1, .UNIQUENUM = 10, .PRIORITY = 2,
                   .MAXPRICE = 2500, .MINCOND = "EX", .NOTE = "CENTRED"});
    build.AddWant({.WANTNUM = 2, .KIND = "M", .SET = "T54", .PRIORITY = 3});
    build.AddWant({.WANTNUM = 3, .KIND = "P", .NAMENUM = 2, .PRIORITY = 1});
  }
  // The wanted column of each detail, in the order printed.
  static std::vector<std::string> Wanted(const std::string& text) {
    std::vector<std::string> order;
    std::vector<std::pair<size_t, std::string>> found;
    // A text that is not found has position npos, so it sorts last instead of dropping out.
    for (const char* w : {"1954 TOPPS #128", "missing cards of T54", "every card of BANKS"})
      found.emplace_back(text.find(w), w);
    std::sort(found.begin(), found.end());
    for (auto& [at, w] : found) order.push_back(w);
    return order;
  }
};

TEST_F(WantReportTest, ByPriorityWithWhatIsHeldAndTheCostToFinish) {
  ASSERT_EQ(Run("PRT_WANTP").end, ReportEnd::kRouted);
  // Want 3 has no note and no open card, so its second line is blank. Card #128 is open in wants 1
  // and 2 and counts in both: 40.00 + 40.00 gives the total of 80.00.
  std::vector<std::string> page = {
      "",
      Columns({{1, "PRI KIND    WANTED                              MINIMUM        MOST  HELD"}}),
      Columns({{13, "NOTE                                      COST TO FINISH"}}),
      "",
      Columns({{1, "  1"}, {5, "player"}, {13, "every card of BANKS, ERNIE"}, {72, "MET"}}),
      "",
      Columns({{1, "  2"}, {5, "card"}, {13, "1954 TOPPS #128 AARON, HANK"}, {49, "EX"},
               {63, "25.00"}, {72, "0 OF 1"}}),
      Columns({{13, "CENTRED"}, {55, "40.00 FOR 1 OF 1"}}),
      Columns({{1, "  3"}, {5, "missing"}, {13, "missing cards of T54"}, {72, "1 OF 2"}}),
      Columns({{55, "40.00 FOR 1 OF 1"}}),
      "",
      Columns({{1, "WANTS:"}, {8, "     3"}, {16, "MET:"}, {21, "     1"},
               {30, "COST TO FINISH WHERE KNOWN:"}, {58, "       80.00"}}),
  };
  // The 50 is the page_length set in WantReport; the title lines come ahead of the page.
  EXPECT_EQ(ReportText(), "\n" + TitleAt(36, "WANT LIST") + "\n" +
                              Columns({{34, "BY PRIORITY"}}) + "\n" + Page(page, 50, 1));
}

TEST_F(WantReportTest, ByPlayerAndBySet) {
  // Both members read by WANT_SET, so want 2, the only one with a set code, comes last in each.
  // Only the ties differ: PLA_NAME puts AARON before BANKS, WANT_PRIO puts priority 1 before 2.
  const struct {
    const char* report;
    std::vector<std::string> order;
  } cases[] = {
      // The card and player wants by name, then the set wants.
      {"PRT_WANTN", {"1954 TOPPS #128", "every card of BANKS", "missing cards of T54"}},
      // The wants of no set by priority, then each set's.
      {"PRT_WANTS", {"every card of BANKS", "1954 TOPPS #128", "missing cards of T54"}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Run(c.report).end, ReportEnd::kRouted) << c.report;
    EXPECT_EQ(Wanted(ReportText()), c.order) << c.report << "\n" << ReportText();
  }
}

}  // namespace
}  // namespace dk::rveld
