/*
 * Runs AUTO_REP against a small set of players, cards and autographs and compares the printed
 * text. The fixture fills the files and puts neutral selections into ctx; each test then sets the
 * choice and filters directly in ctx before calling Run. One test reduces the report to names and
 * prices to check which autographs are picked and in what order, and the other compares a whole
 * page character by character.
 */
#include <gtest/gtest.h>

#include "rveld/reports/report_test_util.h"
#include "rveld/reports/reports.h"

namespace dk::rveld {
namespace {

class AutographReportTest : public ReportFixture {
 protected:
  void SetUp() override {
    Create({"AUT", "PLA", "CAR"});
    Player(1, "AARON", "HANK");
    Player(2, "BANKS", "ERNIE");
    Card(10, "BRAVES");
    Card(11, "CUBS");
    Card(13, "BRAVES");
    // Amounts are in hundredths, so 5000 prints as 50.00. The records cover the guarantee marks
    // "Y", "N" and blank.
    Autograph(1, 10, 5000, 8000, "Y");
    Autograph(2, 11, 2000, 1000, "N");
    Autograph(1, 12, 9900, 9900, "Y");  // its card is gone: never printed
    Autograph(2, 13, 500, 600, "");
    ctx.year = {};
    ctx.top = {};
    ctx.team = "";
    ctx.order = "H";
    ctx.guarantee = "Y";
  }
  void Player(int num, std::string_view last, std::string_view first) {
    build.AddPlayer({.NAMENUM = num, .LAST = last, .FIRST = first});
  }
  void Card(int unique, std::string_view team) {
    build.AddCard({.UNIQUENUM = unique, .YEAR = 1960, .MANUFACTURER = "T", .TEAM = team});
  }
  void Autograph(int player, int card, int paid, int value, std::string_view guaranteed) {
    build.AddAutograph({.NAMENUM = player,
                        .CARDNUM = card,
                        .DATE = *DayNumber(1990, 5, 5),
                        .STORED = "BOX",
                        .LOCATION = "SHOW",
                        .PURAMT = paid,
                        .CURVAL = value,
                        .GUARENT = guaranteed});
  }
  // Name and price of each autograph printed.
  std::vector<std::string> Printed() const {
    // Only text ended by a newline is looked at; a last line without one is dropped.
    std::vector<std::string> out;
    std::string text = ReportText(), line;
    for (char ch : text) {
      if (ch != '\n') {
        line += ch;
        continue;
      }
      // The running number is right-aligned in columns 1 to 5, so a digit at index 4 marks the
      // first line of a detail. The length test keeps substr(59) in range. Five letters from
      // column 7 and seven characters from column 60 join to "AARON  50.00".
      if (line.size() > 60 && std::isdigit(static_cast<unsigned char>(line[4])))
        out.push_back(line.substr(6, 5) + line.substr(59, 7));
      line.clear();
    }
    return out;
  }
};

TEST_F(AutographReportTest, OrderGuaranteeTeamAndTopSelectTheAutographs) {
  struct Case {
    int choice;
    const char* order;
    const char* guarantee;
    const char* team;
    int top;
    std::vector<std::string> expected;
  };
  // Top 0 means no limit. With top 1 the 99.00 autograph comes first in price order, yet it is
  // skipped for its lost card and does not use up the count, so the 50.00 one still prints. Choice
  // 3 with "L" keeps the order in which the two BANKS autographs were added, and "H" reverses it.
  const Case cases[] = {
      {1, "H", "Y", "", 0, {"AARON  50.00", "BANKS  20.00", "BANKS   5.00"}},
      {1, "L", "Y", "", 0, {"BANKS   5.00", "BANKS  20.00", "AARON  50.00"}},
      {1, "H", "N", "", 0, {"BANKS  20.00", "BANKS   5.00"}},
      {1, "H", "O", "", 0, {"AARON  50.00"}},
      {1, "H", "Y", "BRAVES", 0, {"AARON  50.00", "BANKS   5.00"}},
      {1, "H", "Y", "", 1, {"AARON  50.00"}},
      {2, "L", "Y", "", 0, {"BANKS   5.00", "BANKS  20.00", "AARON  50.00"}},
      {3, "L", "Y", "", 0, {"BANKS  20.00", "BANKS   5.00"}},
      {3, "H", "Y", "", 0, {"BANKS   5.00", "BANKS  20.00"}},
  };
  for (const Case& c : cases) {
    ctx.choice = c.choice;
    ctx.order = c.order;
    ctx.guarantee = c.guarantee;
    ctx.team = c.team;
    ASSERT_TRUE(ctx.top.set_scaled(c.top));
    // Set again for each case, since the runs by price and value look up other players in the same
    // buffer. LAST is needed too, because choice 3 prints the name without a look-up.
    ctx.PLA->NAMENUM = 2;  // the player list's pick, for choice 3
    ctx.PLA->LAST = "BANKS";
    ASSERT_EQ(Run("AUTO_REP").end, ReportEnd::kRouted);
    EXPECT_EQ(Printed(), c.expected) << "choice " << c.choice << " " << c.order << " "
                                     << c.guarantee << " " << c.team << " top " << c.top;
  }
}

TEST_F(AutographReportTest, LinesAndTotals) {
  ctx.choice = 1;
  // Guarantee "O" with a lost card on the 99.00 autograph leaves exactly one detail, so the totals
  // equal its own amounts.
  ctx.guarantee = "O";
  ASSERT_EQ(Run("AUTO_REP").end, ReportEnd::kRouted);
  // The two empty lines after the detail have different sources: the first closes kDetail, the
  // second opens kTotals. The page length of 50 must match the one in the report table.
  EXPECT_EQ(
      ReportText(),
      "\n\n" + TitleAt(32, "AUTOGRAPH REPORT BY") + "\n" +
          Columns({{19, "               PURCHASE PRICE"}}) + "\n\n" +
          Page({Columns(
                    {{7, "PLAYER                         GUARANTEED   DATE      PRICE    VALUE"}}),
                Columns({{7, "YEAR COMPANY  TEAM"}}),
                Columns({{7, "PLACE                          STORED                      GAIN"}}),
                "",
                Columns({{5, "1"},
                         {7, "AARON, HANK"},
                         {41, "Y"},
                         {48, "05/05/1990"},
                         {60, "  50.00"},
                         {69, "  80.00"}}),
                Columns({{7, "1960"}, {15, "T"}, {21, "BRAVES"}}),
                Columns({{7, "SHOW"}, {38, "BOX"}, {65, "  30.00"}}), "", "",
                Columns({{34, "TOTAL PRICE AND VALUE"}, {59, "   50.00"}, {68, "   80.00"}}), "",
                Columns({{40, "TOTAL GAIN/LOSS"}, {64, "   30.00"}})},
               50, 1));
}

}  // namespace
}  // namespace dk::rveld
