/*
 * Runs the three card inventory reports on small files built anew for each test and compares what
 * they print. SetUp stores two players, four cards and four inventory lines and blanks the
 * selection values; a test then sets the choice and the values it needs before it calls Run. Two
 * tests compare the whole page, columns and blank lines included. The others work mostly on
 * Outline, which reduces the page to group headers and inventory lines and so leaves selection,
 * order and grouping to check.
 */
#include <gtest/gtest.h>

#include "runtime/testing/status_check.h"
#include "rveld/reports/report_test_util.h"
#include "rveld/reports/reports.h"

using dk::testing::IsOk;

namespace dk::rveld {
namespace {

class InventoryReportTest : public ReportFixture {
 protected:
  // The quantities 2 + 1 + 0 + 3 make the report total of 6 that the tests expect. Line C has
  // quantity 0 and must still print.
  void SetUp() override {
    Create({"CAR", "INV", "PLA"});
    Player(1, "AARON", "HANK");
    Player(2, "BANKS", "ERNIE");
    Card(10, 1, 1954, "T", "BRAVES", 128);
    Card(11, 1, 1955, "T", "BRAVES", 47);
    Card(12, 2, 1954, "B", "CUBS", 94);
    Card(13, 2, 1956, "T", "CUBS", 15);  // no copy on record: never printed
    Copies(1, 10, 100, "A", 2);
    Copies(1, 10, 101, "B", 1);
    Copies(1, 11, 102, "C", 0);
    Copies(2, 12, 103, "D", 3);
    ctx.year = {};
    ctx.top = {};
    ctx.company = "";
    ctx.team = "";
    ctx.code = "";
  }
  void Player(int num, std::string_view last, std::string_view first) {
    build.AddPlayer({.NAMENUM = num, .LAST = last, .FIRST = first});
  }
  void Card(int unique, int player, int16_t year, std::string_view company, std::string_view team,
            int number) {
    build.AddCard({.UNIQUENUM = unique,
                   .NAMENUM = player,
                   .YEAR = year,
                   .MANUFACTURER = company,
                   .CARDNUMB = number,
                   .TEAM = team,
                   .SET = "SET"});
  }
  // The condition is EX on each line added here, so the condition order meets nothing but ties.
  void Copies(int player, int card, int item, std::string_view label, int quantity) {
    build.AddItem({.NAMENUM = player,
                   .UNIQUENUM = card,
                   .INVUNIQUE = item,
                   .LABEL = label,
                   .COND = "EX",
                   .QUANTITY = quantity});
  }
  // Group headers as "n NAME" and inventory lines as "label quantity".
  std::vector<std::string> Outline() const {
    // Positions here are zero-based, one less than the report columns. A label stands at column
    // 13, index 12. Quantities start at column 74 or 75 depending on the report, so the text from
    // index 72 holds either, and stoi skips the blanks before the number. Card lines start at
    // column 11 and fail the test for twelve leading blanks.
    std::vector<std::string> out;
    std::string text = ReportText(), line;
    for (char ch : text) {
      if (ch != '\n') {
        line += ch;
        continue;
      }
      // The group number is right-aligned and ends at column 5, and the name starts at column 8: "
      // 2  BANKS, ERNIE" becomes "2 BANKS". The size is tested first because the indexing and
      // substr need that many characters.
      if (line.size() > 8 && std::isdigit(static_cast<unsigned char>(line[4])) && line[5] == ' ')
        out.push_back(std::to_string(std::stoi(line.substr(0, 5))) + " " + line.substr(7, 5));
      else if (line.size() > 72 && line.substr(0, 12) == std::string(12, ' ') && line[12] != ' ' &&
               std::isdigit(static_cast<unsigned char>(line.back())))
        out.push_back(line.substr(12, 1) + " " + std::to_string(std::stoi(line.substr(72))));
      line.clear();
    }
    return out;
  }
};

// A group ends when the player changes from one kept card to the next, and a player's groups are
// not merged: in year order AARON 1954, BANKS 1954 and AARON 1955 make groups 1, 2 and 3. The card
// line is printed again for each copy.
TEST_F(InventoryReportTest, CardOrderPrintsEveryLineOfEachCardByPlayer) {
  ctx.choice = 3;  // by year
  ASSERT_EQ(Run("PRT_INV1").end, ReportEnd::kRouted);
  auto card = [](std::string_view team, std::string_view year, std::string_view company,
                 std::string_view number) {
    return Columns({{11, team}, {28, year}, {36, company}, {41, number}, {48, "SET"}});
  };
  auto copy = [](std::string_view label, std::string_view quantity) {
    return Columns({{13, label}, {23, "EX"}, {75, quantity}});
  };
  EXPECT_EQ(
      ReportText(),
      "\n" + TitleAt(34, "CARD INVENTORY") + "\n" +
          Columns({{18, "               SORTED BY YEAR"}}) + "\n\n" +
          Page({"",
                Columns({{8, "PLAYER"}}),
                Columns(
                    {{11, "TEAM             YEAR  COMP  NUMBER  SET     SUBSET  ABBREV  ROOKIE"}}),
                Columns(
                    {{13, "LABEL  CONDITION  DEFECTS  STORED                          QUANTITY"}}),
                "",
                "",
                Columns({{5, "1"}, {8, "AARON, HANK"}}),
                card("BRAVES", "1954", "T", " 128"),
                copy("A", "  2"),
                "",
                card("BRAVES", "1954", "T", " 128"),
                copy("B", "  1"),
                "",
                "",
                Columns({{5, "2"}, {8, "BANKS, ERNIE"}}),
                card("CUBS", "1954", "B", "  94"),
                copy("D", "  3"),
                "",
                "",
                Columns({{5, "3"}, {8, "AARON, HANK"}}),
                card("BRAVES", "1955", "T", "  47"),
                copy("C", "  0"),
                "",
                "",
                Columns({{40, "TOTAL QUANTITY BY REPORT"}, {66, "           6"}}),
                ""},
               49, 1));
}

// Values set for one choice stay in ctx for the next run, and the next choice must ignore them.
// Company is still T when the team run prints D, whose card has company B; team is still CUBS when
// the 1955 run prints a BRAVES card.
TEST_F(InventoryReportTest, CardOrderChoicesApplyTheirRules) {
  ctx.choice = 1;  // company
  ctx.company = "T";
  ASSERT_EQ(Run("PRT_INV1").end, ReportEnd::kRouted);
  EXPECT_EQ(Outline(), (std::vector<std::string>{"1 AARON", "A 2", "B 1", "C 0"}));
  ctx.choice = 5;  // team
  ctx.team = "CUBS";
  ASSERT_EQ(Run("PRT_INV1").end, ReportEnd::kRouted);
  EXPECT_EQ(Outline(), (std::vector<std::string>{"1 BANKS", "D 3"}));
  ctx.choice = 3;
  ASSERT_TRUE(ctx.year.set_scaled(1955));
  ASSERT_EQ(Run("PRT_INV1").end, ReportEnd::kRouted);
  EXPECT_EQ(Outline(), (std::vector<std::string>{"1 AARON", "C 0"}));
}

// The top count is a number of players, not of lines, and is tested after a line has been printed.
// With H and 2, D opens group 1 and A opens group 2, where the report stops, so B and C are
// missing. A count of 0 sets no limit.
TEST_F(InventoryReportTest, QuantityOrderAndItsTopCountOfPlayers) {
  struct Case {
    const char* order;
    int top;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"H", 0, {"1 BANKS", "D 3", "2 AARON", "A 2", "B 1", "C 0"}},
      {"L", 0, {"1 AARON", "C 0", "B 1", "A 2", "2 BANKS", "D 3"}},
      {"H", 1, {"1 BANKS", "D 3"}},
      {"H", 2, {"1 BANKS", "D 3", "2 AARON", "A 2"}},
  };
  ctx.choice = 7;
  for (const Case& c : cases) {
    ctx.order = c.order;
    ASSERT_TRUE(ctx.top.set_scaled(c.top));
    ASSERT_EQ(Run("PRT_INV2").end, ReportEnd::kRouted);
    EXPECT_EQ(Outline(), c.expected) << c.order << " top " << c.top;
  }
  ctx.order = "H";
  // The last case left a count of 2, which would stop the report at a total of 5.
  ctx.top = {};
  ASSERT_EQ(Run("PRT_INV2").end, ReportEnd::kRouted);
  EXPECT_NE(ReportText().find(Columns({{41, "GRAND TOTAL BY REPORT"}, {65, "           6"}})),
            std::string::npos);
}

// Line E is skipped because the lookup of card 99 fails. With condition G no line passes, and then
// no group header is printed either.
TEST_F(InventoryReportTest, InventoryOrderSkipsLinesOfMissingCards) {
  Copies(2, 99, 104, "E", 9);  // its card is not in CARD.DAT
  ctx.choice = 11;             // condition
  ctx.short_code = "EX";
  ASSERT_EQ(Run("PRT_INV2").end, ReportEnd::kRouted);
  // Equal conditions keep the order in which the lines were added.
  EXPECT_EQ(Outline(),
            (std::vector<std::string>{"1 AARON", "A 2", "B 1", "C 0", "2 BANKS", "D 3"}));
  ctx.short_code = "G";
  ASSERT_EQ(Run("PRT_INV2").end, ReportEnd::kRouted);
  EXPECT_EQ(Outline(), std::vector<std::string>{});
}

// PRT_INV3 goes by the player number of the inventory line, not by that of the card: F belongs to
// player 3 although its card 12 is one of BANKS. F ends the report, so the total is 3 and not 7.
TEST_F(InventoryReportTest, OnePlayersCopiesWithTheirTotal) {
  Player(3, "CLEMENTE", "ROBERTO");
  Copies(3, 12, 105, "F", 4);  // after BANKS: his lines end the report
  ctx.PLA->NAMENUM = 2;        // the player list's pick
  // The report takes the player number from the PLAYER.DAT buffer and looks up no player while it
  // qualifies lines, so the full record is read here to supply the name too.
  ASSERT_TRUE(IsOk(ctx.PLA.get(PLA::PLA_KEY)));
  ASSERT_EQ(Run("PRT_INV3").end, ReportEnd::kRouted);
  EXPECT_EQ(
      ReportText(),
      TitleAt(34, "CARD INVENTORY") + "\n" + Columns({{20, "            CARDS FOR THIS PLAYER"}}) +
          "\n\n" +
          Page({Columns({{8, "PLAYER"}}),
                Columns(
                    {{11, "TEAM             YEAR  COMP  NUMBER SET     SUBSET  ABBREV  ROOKIE"}}),
                Columns(
                    {{13, "LABEL   CONDITION   DEFECTS   STORED                      QUANTITY"}}),
                "", "", Columns({{8, "BANKS, ERNIE"}}),
                Columns({{11, "CUBS"}, {28, "1954"}, {36, "B"}, {41, "  94"}, {48, "SET"}}),
                Columns({{13, "D"}, {24, "EX"}, {75, "  3"}}), "", "",
                Columns({{29, "TOTAL NUMBER OF CARDS BY PLAYER"}, {73, "    3"}})},
               50, 1));
}

}  // namespace
}  // namespace dk::rveld
