/*
 * Runs the reports CS_INDSET, PI_ROSTER, PI_POS and PI_ABBR on small files built for each test and
 * compares the printed text with what is expected, column by column. A test adds its records, puts
 * the selection straight into ctx as a selection screen would leave it, calls Run and reads the
 * result with ReportText. For CS_INDSET the STI buffer is part of that selection: the report takes
 * the set's first and last number from it without reading the file, so the buffer must hold the
 * set before Run.
 */
#include <gtest/gtest.h>

#include "runtime/testing/status_check.h"
#include "rveld/reports/report_test_util.h"
#include "rveld/reports/reports.h"

using dk::testing::IsOk;

namespace dk::rveld {
namespace {

class SetPlayerReportTest : public ReportFixture {
 protected:
  // Year 0 and a blank team, code or name put no limit on the player reports, so a test sets just
  // the values it narrows by. include_missing is not reset here; the CS_INDSET tests set it
  // themselves.
  void SetUp() override {
    Create({"CAR", "PLA", "MVA", "COM", "STI", "INV"});
    ctx.year = {};
    ctx.team = "";
    ctx.code = "";
    ctx.name = "";
  }
  void Player(int num, std::string_view last, std::string_view first, std::string_view position) {
    build.AddPlayer({.NAMENUM = num, .LAST = last, .FIRST = first, .POSITION = position});
  }
  // `unique` ties the card to its inventory line and its market value, so each card of a test
  // needs its own number.
  void Card(int unique, int player, int16_t year, std::string_view team, int number,
            std::string_view set = "", std::string_view abr = "", int jersey = 0) {
    build.Add(ctx.CAR, [&](CardRecord& r) {
      r.UNIQUENUM = unique;
      r.NAMENUM = player;
      r.YEAR = year;
      r.TEAM = team;
      r.CARDNUMB = number;
      r.SET = set;
      r.ABR = abr;
      ASSERT_TRUE(r.JERSEY.set_scaled(jersey));
    });
    // One copy makes the card a held one. Without this line SetQualify would pass the card over
    // and its number would count as missing.
    build.AddItem({.NAMENUM = player, .UNIQUENUM = unique, .INVUNIQUE = unique, .QUANTITY = 1});
  }
  // A card of the set that the collection lists but holds no copy of (a
  // checklist's card, or one whose copies went): an inventory line of 0
  // copies, or none at all.
  void CardWithoutCopy(int unique, int number, bool empty_line) {
    // The card is in set T54, so it gets past the set comparison in SetQualify and it is the check
    // for a copy that turns it away.
    build.Add(ctx.CAR, [&](CardRecord& r) {
      r.UNIQUENUM = unique;
      r.NAMENUM = 1;
      r.YEAR = 1954;
      r.TEAM = "GIANTS";
      r.CARDNUMB = number;
      r.SET = "T54";
    });
    if (empty_line) build.AddItem({.NAMENUM = 1, .UNIQUENUM = unique, .INVUNIQUE = unique, .QUANTITY = 0});
  }
  // The complete set T54 with cards 1 to `end`, left in the STINF.DAT
  // buffer as the selection screen leaves it.
  void CompleteSet(int start, int end) {
    build.Add(ctx.COM, [&](CompsetRecord& r) {
      r.CODE = "T54";
      r.DESC = "TOPPS 1954";
    });
    // STNUM and ENDNUM bound the missing numbers printed before the first card and after the last.
    // Amounts are scaled by 100: 10000 prints as 100.00.
    build.Add(ctx.STI, [&](StinfRecord& r) {
      r.CODE = "T54";
      ASSERT_TRUE(r.STNUM.set_scaled(start));
      ASSERT_TRUE(r.ENDNUM.set_scaled(end));
      ASSERT_TRUE(r.PURCOST.set_scaled(10000));
      ASSERT_TRUE(r.VALUE.set_scaled(50000));
    });
    ctx.code = "T54";
  }
  // The card numbers of the report's lines in order: "5" a card, "-4" a
  // missing number.
  std::vector<std::string> SetLines() const {
    std::vector<std::string> out;
    std::string text = ReportText(), line;
    for (char ch : text) {
      if (ch != '\n') {
        line += ch;
        continue;
      }
      // Both kinds of line have the card number in columns 7 to 10, hence substr(6, 4); stoi skips
      // the leading blanks, so "   4" gives 4. A card's line is known by the last digit of its
      // running number in column 5, which the headings and totals leave blank. The size test comes
      // first because it keeps line[4] and the substr within the line.
      if (line.find("CARD MISSING") != std::string::npos)
        out.push_back("-" + std::to_string(std::stoi(line.substr(6, 4))));
      else if (line.size() > 10 && std::isdigit(static_cast<unsigned char>(line[4])))
        out.push_back(std::to_string(std::stoi(line.substr(6, 4))));
      line.clear();
    }
    return out;
  }
};

TEST_F(SetPlayerReportTest, CompleteSetListsItsCardsWithValuesAndTotals) {
  Player(1, "MAYS", "WILLIE", "OF");
  // With numbers 1 to 3 and card 2 alone held, there is a gap on each side: SetDetail prints 1 as
  // missing before the card, counting from STNUM, and SetFinish prints 3, counting from the last
  // number printed plus 1.
  CompleteSet(1, 3);
  Card(10, 1, 1954, "GIANTS", 2, "T54");
  // If this card got through, its number 9 would add a line of its own and further missing
  // numbers.
  Card(11, 1, 1954, "GIANTS", 9, "B54");  // another set
  // The gain is printed as stored in GAIN2, not worked out by the report; 88500 is given here to
  // agree with 900.00 less 15.00.
  build.AddMarketValue({.UNIQUENUM = 10, .CURVAL = 90000, .PURPRICE = 1500, .GAIN2 = 88500});
  ctx.include_missing = "Y";
  ASSERT_EQ(Run("CS_INDSET").end, ReportEnd::kRouted);
  EXPECT_EQ(
      ReportText(),
      "\n" + TitleAt(26, "INDIVIDUAL COMPLETE SET REPORT") + "\n" +
          Columns({{36, "FOR"}, {40, "T54"}}) + "\n\n" +
          Page({Columns({{9, "DESCRIPTION                    START  END     COST        VALUE"}}),
                Columns({{9, "TOPPS 1954"},
                         {41, "  1"},
                         {47, "  3"},
                         {52, "    100.00"},
                         {64, "    500.00"}}),
                "", Columns({{62, "MINT        GAIN/"}}),
                Columns(
                    {{7,
                      "CARD  PLAYER                              COST        VALUE        LOSS"}}),
                "", Columns({{7, "   1  CARD MISSING"}}),
                Columns({{5, "1"},
                         {7, "   2"},
                         {13, "MAYS, WILLIE"},
                         {44, "      15.00"},
                         {57, "     900.00"},
                         {71, "   885.00"}}),
                Columns({{7, "   3  CARD MISSING"}}), "",
                Columns({{33, "Totals"},
                         {43, "       15.00"},
                         {56, "      900.00"},
                         {70, "    885.00"}})},
               48, 1));
}

TEST_F(SetPlayerReportTest, MissingCardsFillTheGapsOnlyWhenAskedFor) {
  struct Case {
    std::vector<int> cards;
    const char* include;
    std::vector<std::string> expected;
  };
  // The edge cases: a second card 3 starts its gap at 4 and ends it at 2, so nothing is printed
  // between the two. With no card, SetFinish runs from STNUM to 5. Card 7 lies past the end: 1 to
  // 6 are missing before it, and SetFinish, from 8 to 5, adds none.
  const Case cases[] = {
      {{1, 2, 3, 4, 5}, "Y", {"1", "2", "3", "4", "5"}},
      {{1, 3, 3}, "Y", {"1", "-2", "3", "3", "-4", "-5"}},
      {{2, 5}, "Y", {"-1", "2", "-3", "-4", "5"}},
      {{2, 5}, "N", {"2", "5"}},
      {{}, "Y", {"-1", "-2", "-3", "-4", "-5"}},
      {{7}, "Y", {"-1", "-2", "-3", "-4", "-5", "-6", "7"}},
  };
  CompleteSet(1, 5);
  // Goes on counting across the cases, because the card file is created anew for each one while
  // the inventory lines of earlier cases stay.
  int unique = 100;
  for (const Case& c : cases) {
    ASSERT_TRUE(IsOk(ctx.CAR.create()));
    for (int number : c.cards) Card(++unique, 1, 1954, "GIANTS", number, "T54");
    ctx.include_missing = c.include;
    // Reads the set into the STI buffer again before each run, since the report relies on what the
    // buffer holds.
    ctx.STI->CODE = "T54";
    ASSERT_TRUE(IsOk(ctx.STI.get(STI::SET_KEY)));
    ASSERT_EQ(Run("CS_INDSET").end, ReportEnd::kRouted);
    EXPECT_EQ(SetLines(), c.expected) << c.cards.size() << " cards, " << c.include;
  }
}

// A card on file without a copy is missing, by the rule the wish list and
// the set checklist use: a line marked "CARD MISSING" with Include Missing,
// none without; the totals count the held cards only.
TEST_F(SetPlayerReportTest, CardsWithoutACopyAreMissingCards) {
  CompleteSet(1, 4);
  Card(1, 1, 1954, "GIANTS", 1, "T54");
  CardWithoutCopy(2, 2, /*empty_line=*/true);
  CardWithoutCopy(3, 3, /*empty_line=*/false);
  Card(4, 1, 1954, "GIANTS", 4, "T54");
  build.AddMarketValue({.UNIQUENUM = 1, .CURVAL = 2000, .PURPRICE = 100, .GAIN2 = 1900});
  // Card 2 has a value but no copy. Were it counted, the totals would be 8.00, 90.00 and 82.00
  // instead of 1.00, 20.00 and 19.00.
  build.AddMarketValue({.UNIQUENUM = 2, .CURVAL = 7000, .PURPRICE = 700, .GAIN2 = 6300});
  for (const char* include : {"Y", "N"}) {
    SCOPED_TRACE(include);
    ctx.include_missing = include;
    ctx.STI->CODE = "T54";
    ASSERT_TRUE(IsOk(ctx.STI.get(STI::SET_KEY)));
    ASSERT_EQ(Run("CS_INDSET").end, ReportEnd::kRouted);
    const std::vector<std::string> expected =
        std::string_view(include) == "Y" ? std::vector<std::string>{"1", "-2", "-3", "4"}
                                         : std::vector<std::string>{"1", "4"};
    EXPECT_EQ(SetLines(), expected);
    EXPECT_NE(ReportText().find(Columns({{33, "Totals"},
                                          {43, "        1.00"},
                                          {56, "       20.00"},
                                          {70, "     19.00"}})),
              std::string::npos)
        << ReportText();
  }
}

TEST_F(SetPlayerReportTest, RosterKeepsPlayersWithACardOfTheTeamThatYear) {
  Player(1, "SPAHN", "WARREN", "PITCHER");
  Player(2, "BANKS", "ERNIE", "SHORTSTOP");
  Player(3, "AARON", "HANK", "OUTFIELD");
  Card(10, 1, 1957, "CUBS", 1);
  // RosterQualify has to step on from the CUBS card to this one, and the jersey printed is this
  // card's 21. BANKS has no BRAVES card in 1957 and AARON no card of that year, so both drop out.
  Card(11, 1, 1957, "BRAVES", 2, "", "", 21);  // the second card of the year matches
  Card(12, 2, 1957, "CUBS", 3, "", "", 14);
  Card(13, 3, 1958, "BRAVES", 4, "", "", 44);
  ctx.team = "BRAVES";
  ASSERT_TRUE(ctx.year.set_scaled(1957));
  ASSERT_EQ(Run("PI_ROSTER").end, ReportEnd::kRouted);
  EXPECT_EQ(ReportText(),
            TitleAt(28, "PLAYER INFORMATION ROSTER") + "\n" +
                Columns({{30, "FOR"}, {34, "1957"}, {39, "BRAVES"}}) + "\n\n" +
                Page({Columns({{16, "PLAYER                           POSITION         JERSEY"}}),
                      "", Columns({{11, "1"}, {16, "SPAHN, WARREN"}, {49, "PITCHER"}, {68, "21"}})},
                     52, 1));
  // With no team and no year, the first card found for each player is enough to put him on the
  // roster.
  ctx.team = "";
  ASSERT_TRUE(ctx.year.set_scaled(0));
  ASSERT_EQ(Run("PI_ROSTER").end, ReportEnd::kRouted);
  std::string text = ReportText();
  for (const char* name : {"AARON, HANK", "BANKS, ERNIE", "SPAHN, WARREN"})
    EXPECT_NE(text.find(name), std::string::npos) << name;
}

TEST_F(SetPlayerReportTest, PositionReportShowsTheCardOfTheYear) {
  Player(1, "SPAHN", "WARREN", "PITCHER");
  Player(2, "BANKS", "ERNIE", "SHORTSTOP");
  Player(3, "FORD", "WHITEY", "PITCHER");
  Card(10, 1, 1957, "BRAVES", 1);
  Card(11, 1, 1948, "BOSTON", 2);
  Card(12, 3, 1961, "YANKEES", 3);
  ctx.name = "PITCHER";
  // The running number ends in column 15, so this helper fits numbers of one digit.
  auto line = [](int n, std::string_view name, std::string_view team, std::string_view year) {
    return Columns({{15, std::to_string(n)}, {18, name}, {51, team}, {68, year}});
  };
  ASSERT_TRUE(ctx.year.set_scaled(1957));
  ASSERT_EQ(Run("PI_POS").end, ReportEnd::kRouted);
  std::string text = ReportText();
  EXPECT_NE(text.find(Columns({{31, "FOR POSITION"}, {44, "PITCHER"}}) + "\n"), std::string::npos);
  // A year chosen keeps the players with a card of that year only.
  EXPECT_NE(text.find(line(1, "SPAHN, WARREN", "BRAVES", "1957") + "\n"), std::string::npos);
  EXPECT_NE(text.find("  FOR YEAR: 1957\n"), std::string::npos);
  EXPECT_EQ(text.find("FORD"), std::string::npos);
  EXPECT_EQ(text.find("BANKS"), std::string::npos);
  // Year 0 brings FORD back, numbered first because the players are read by name. SPAHN shows 1957
  // although he has a card of 1948: the card taken is the first under NAME_KEY, not the earliest
  // year.
  ASSERT_TRUE(ctx.year.set_scaled(0));
  ASSERT_EQ(Run("PI_POS").end, ReportEnd::kRouted);
  text = ReportText();
  EXPECT_NE(text.find(line(1, "FORD, WHITEY", "YANKEES", "1961") + "\n"), std::string::npos);
  EXPECT_NE(text.find(line(2, "SPAHN, WARREN", "BRAVES", "1957") + "\n"), std::string::npos);
}

TEST_F(SetPlayerReportTest, AbbreviationReportSkipsCardsWithoutOne) {
  Player(1, "MAYS", "WILLIE", "OF");
  Card(10, 1, 1954, "GIANTS", 90, "", "HOF");
  // A blank abbreviation is skipped even when no code is selected, and it uses up no running
  // number: the 1956 card prints as 2.
  Card(11, 1, 1955, "GIANTS", 91, "", "");
  Card(12, 1, 1956, "GIANTS", 92, "", "AS");
  ctx.code = "";
  ASSERT_EQ(Run("PI_ABBR").end, ReportEnd::kRouted);
  auto line = [](int n, std::string_view year, std::string_view abr) {
    return Columns(
        {{6, std::to_string(n)}, {10, year}, {16, "MAYS, WILLIE"}, {49, "GIANTS"}, {70, abr}});
  };
  EXPECT_EQ(
      ReportText(),
      TitleAt(33, "PLAYER INFORMATION") + "\n" + Columns({{36, "ABBREVIATION"}}) + "\n\n" +
          "  FOR YEAR:    0\n\n" +
          Page(
              {Columns(
                   {{10, "YEAR  PLAYER                           TEAM              ABBREVIATION"}}),
               "", line(1, "1954", "HOF"), line(2, "1956", "AS")},
              52, 1));
  // A selected code must equal the card's abbreviation, so the HOF card of 1954 goes.
  ctx.code = "AS";
  ASSERT_EQ(Run("PI_ABBR").end, ReportEnd::kRouted);
  EXPECT_EQ(ReportText().find("HOF"), std::string::npos);
}

}  // namespace
}  // namespace dk::rveld
