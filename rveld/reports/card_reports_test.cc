/*
 * Checks the wish list and the personal value report by running them on small files and comparing
 * the printed text. CardReportTest varies the inventory lines behind each card, because these
 * decide whether a card is wished for. PersonalValueTest varies the memo and the player, because
 * these decide the number of lines and the name. Both leave the year empty, which lets all years
 * through, unless a test sets one.
 */
#include <gtest/gtest.h>

#include "rveld/reports/report_test_util.h"
#include "rveld/reports/reports.h"

namespace dk::rveld {
namespace {

class CardReportTest : public ReportFixture {
 protected:
  void SetUp() override {
    Create({"CAR", "INV", "PLA"});
    build.AddPlayer({.NAMENUM = 1, .LAST = "AARON", .FIRST = "HANK"});
    ctx.year = {};
  }
  // Apart from its numbers and year, each card has the same texts, so the expected second line is
  // the same throughout.
  void Card(int unique, int player, int16_t year, int number) {
    build.AddCard({.UNIQUENUM = unique,
                   .NAMENUM = player,
                   .YEAR = year,
                   .MANUFACTURER = "T",
                   .CARDNUMB = number,
                   .TEAM = "BRAVES",
                   .ABR = "HOF",
                   .SET = "T54",
                   .SUBSET = "BASE",
                   .ROOKIE = "RC"});
  }
  // One inventory line for a card. The item number tells lines of the same card apart, and a
  // quantity of 0 makes a line that holds no copy.
  void Copies(int unique, int item, int quantity) {
    build.AddItem({.NAMENUM = 1, .UNIQUENUM = unique, .INVUNIQUE = item, .QUANTITY = quantity});
  }
};

TEST_F(CardReportTest, WishListHoldsTheCardsWithoutACopy) {
  Card(10, 1, 1954, 128);  // no inventory line
  Card(11, 1, 1955, 47);   // a line with copies: not wished for
  Card(12, 1, 1956, 31);   // a line whose copies are gone
  Card(13, 2, 1957, 1);    // a player missing from PLAYER.DAT
  Card(14, 1, 1958, 9);    // copies in its second line, after one whose copies are gone
  Copies(11, 100, 2);
  Copies(12, 101, 0);
  Copies(14, 102, 0);
  Copies(14, 103, 1);
  ASSERT_EQ(Run("PRT_WSL").end, ReportEnd::kRouted);
  // Builds the three lines of one card, beginning with the blank one. The running number ends at
  // column 12, because its field is five wide from column 8.
  auto detail = [](int n, std::string_view name, std::string_view year, std::string_view number) {
    return std::vector<std::string>{
        "", Columns({{12, std::to_string(n)}, {16, name}, {51, year}, {60, "T"}, {67, number}}),
        Columns({{18, "BRAVES"}, {35, "HOF"}, {44, "T54"}, {52, "BASE"}, {60, "RC"}})};
  };
  std::vector<std::string> page = {
      "", Columns({{16, "PLAYER                             YEAR  COMPANY  NUMBER"}}),
      Columns({{18, "TEAM             ABBREV.  SET     SUBSET  ROOKIE"}}), ""};
  // Cards 10, 12 and 13 remain, in year order; 11 and 14 each have a copy. The numbers run 1 to 3
  // without gaps, as skipped cards are not counted, and the card of the absent player shows ", ".
  for (auto lines : {detail(1, "AARON, HANK", "1954", " 128"),
                     detail(2, "AARON, HANK", "1956", "  31"), detail(3, ", ", "1957", "   1")})
    page.insert(page.end(), lines.begin(), lines.end());
  // Nothing separates the title from the page here, because the page header brings its own blank
  // line.
  EXPECT_EQ(ReportText(), "\n" + TitleAt(34, "CARD WISH LIST") + "\n" + Page(page, 50, 1));
}

TEST_F(CardReportTest, WishListOfOneYear) {
  Card(10, 1, 1954, 128);
  Card(12, 1, 1956, 31);
  // The year has no decimals, so the scaled value is the year itself.
  ASSERT_TRUE(ctx.year.set_scaled(1956));
  ASSERT_EQ(Run("PRT_WSL").end, ReportEnd::kRouted);
  std::string text = ReportText();
  // The 1956 card is numbered 1 although the 1954 card is read before it.
  EXPECT_NE(
      text.find(Columns({{12, "1"}, {16, "AARON, HANK"}, {51, "1956"}, {60, "T"}, {67, "  31"}})),
      std::string::npos);
  EXPECT_EQ(text.find("1954"), std::string::npos);
}

}  // namespace
}  // namespace dk::rveld

namespace dk::rveld {
namespace {

// Creates all four files, since the report reads the player, the card and the inventory line for
// each personal value.
class PersonalValueTest : public ReportFixture {
 protected:
  void SetUp() override {
    Create({"PER", "PLA", "CAR", "INV"});
    build.AddPlayer({.NAMENUM = 1, .LAST = "CLEMENTE", .FIRST = "ROBERTO"});
    // The records added by Value share this one card and this one item, so their expected lines
    // differ only in name, year, value and memo.
    build.AddCard({.UNIQUENUM = 10, .MANUFACTURER = "T", .CARDNUMB = 164});
    build.AddItem({.INVUNIQUE = 20, .COND = "EX", .DEFECTS = "CREASE"});
    ctx.year = {};
  }
  void Value(int player, int year, std::string_view value, std::string_view memo) {
    build.Add(ctx.PER, [&](PervalRecord& r) {
      r.NAMENUM = player;
      r.UNIQUENUM = 10;
      r.INVUNIQUE = 20;
      r.CARDYR = year;
      r.INVLABEL = "A1";
      r.WHERE = "DAD";
      r.HOW = "GIFT";
      r.VALUE = value;
      // The memo is reached through the file and not through the record, so it is filled inside
      // the callback, while the new record is in the buffer.
      std::span<char> m = ctx.PER.memo();
      // Stops at the shorter of the two lengths. The expected text relies on the rest of the memo
      // being blank.
      for (size_t k = 0; k < m.size() && k < memo.size(); ++k) m[k] = memo[k];
    });
  }
};

TEST_F(PersonalValueTest, MemoLinesUpToTheLastNonBlankOneFollowTheDetail) {
  Value(
      1, 1955, "FIRST CARD",
      std::string("HIS ROOKIE YEAR") + std::string(15, ' ') + std::string(30, ' ') + "MY FAVORITE");
  // Player 2 is not on file, which brings out the message in place of the name; the short memo
  // adds no further lines.
  Value(2, 1956, "SECOND", "ONE LINE");
  ASSERT_EQ(Run("PRT_PERVAL").end, ReportEnd::kRouted);
  auto first = [](int n, std::string_view name, std::string_view year) {
    return Columns({{5, std::to_string(n)},
                    {8, name},
                    {40, year},
                    {47, "T"},
                    {53, " 164"},
                    {60, "A1"},
                    {67, "EX"},
                    {74, "CREASE"}});
  };
  // In the first detail the empty string before "MY FAVORITE" is the blank memo line, while the
  // one after it closes the detail.
  EXPECT_EQ(
      ReportText(),
      "\n\n" + TitleAt(31, "PERSONAL VALUE REPORT") + "\n\n" +
          Page(
              {Columns(
                   {{8,
                     "PLAYER                          YEAR  COMP  NUMBER  LABEL  COND  DEFECT"}}),
               Columns({{8, "WHERE RECEIVED                  HOW RECEIVED"}}),
               Columns({{8, "SENTIMENTAL VALUE               WHY IT MEANS SO MUCH"}}), "",
               first(1, "CLEMENTE, ROBERTO", "1955"), Columns({{8, "DAD"}, {40, "GIFT"}}),
               Columns({{8, "FIRST CARD"}, {40, "HIS ROOKIE YEAR"}}), "",
               Columns({{40, "MY FAVORITE"}}), "", first(2, "PLAYERS NAME NOT FOUND", "1956"),
               Columns({{8, "DAD"}, {40, "GIFT"}}), Columns({{8, "SECOND"}, {40, "ONE LINE"}}), ""},
              50, 1));
}

}  // namespace
}  // namespace dk::rveld
