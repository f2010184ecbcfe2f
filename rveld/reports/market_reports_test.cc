/*
 * Runs the two market value reports, PRT_MV1 and PRT_MV2, over a small inventory of one player and
 * checks the printed text. SetUp creates the files and puts in two cards, each with one inventory
 * item and one market value; a test may add more with Copies and Value, then sets its selection in
 * ctx and calls Run. Expected text is either built whole by CurrentValueByYear from blocks of
 * Lines, or searched for piece by piece in ReportText. Dates reduces a report to its purchase
 * dates, which shows what records a selection took and in what order. Money is given in cents
 * throughout.
 */
#include <gtest/gtest.h>

#include "data/value_seed.h"
#include "rveld/reports/report_test_util.h"
#include "rveld/reports/reports.h"

namespace dk::rveld {
namespace {

// The result of DayNumber is dereferenced unchecked, so the arguments must form a real calendar
// date.
int32_t Day(int y, int m, int d) { return *DayNumber(y, m, d); }

class MarketReportTest : public ReportFixture {
 protected:
  void SetUp() override {
    // The files must exist before build can add records to them.
    Create({"MVA", "CAR", "INV", "PLA", "CON"});
    build.AddPlayer({.NAMENUM = 1, .LAST = "AARON", .FIRST = "HANK"});
    // PERCENT carries two decimals: 8000 is 80 percent, so a CURVAL of 10000 prints as 80.00 each,
    // and 160.00 for two copies.
    build.AddCondition({.CODE = "EX", .PERCENT = 8000});
    Card(10, 1954, "T", "T54", "RC");
    Card(11, 1955, "B", "", "");
    Copies(100, 10, "EX", 2);
    Copies(101, 11, "ZZ", 1);  // condition not on file: valued at nothing
    // The gain of 6000 is the value by condition, 80.00, less the 20.00 paid.
    Value(10, 100, Day(1990, 1, 1), 10000, 2000, 6000, "JOE");
    // With condition ZZ worth nothing, the whole 5.00 paid is lost, hence a gain of -500.
    Value(11, 101, Day(1991, 2, 2), 5000, 500, -500, "ANN");
    // Blank selections do not narrow a report; a test sets just the ones it is about.
    ctx.year = {};
    ctx.code = "";
    ctx.short_code = "";
    ctx.dealer = "";
  }
  // The card number is derived from the unique number, so cards 10 and 11 print as 110 and 111 in
  // the expected lines.
  void Card(int unique, int16_t year, std::string_view company, std::string_view set,
            std::string_view rookie) {
    build.AddCard({.UNIQUENUM = unique,
                   .NAMENUM = 1,
                   .YEAR = year,
                   .MANUFACTURER = company,
                   .CARDNUMB = unique + 100,
                   .SET = set,
                   .ROOKIE = rookie});
  }
  // Takes the item before the card, while Value takes the card before the item. Both are plain
  // ints, so a swapped pair still compiles and ties the value to the wrong records.
  void Copies(int item, int card, std::string_view cond, int quantity) {
    build.AddItem({.NAMENUM = 1,
                   .UNIQUENUM = card,
                   .INVUNIQUE = item,
                   .LABEL = "L",
                   .COND = cond,
                   .QUANTITY = quantity});
  }
  // The amounts are per copy; the quantity stands in the item that Copies added under the same
  // item number.
  void Value(int card, int item, int32_t bought, int current, int price, int gain,
             std::string_view dealer) {
    build.AddMarketValue({.NAMENUM = 1,
                          .UNIQUENUM = card,
                          .INVUNIQUE = item,
                          .PURDATE = bought,
                          .CURVAL = current,
                          .PURPRICE = price,
                          .PLACE = dealer,
                          .GAIN2 = gain});
  }
  // The five lines of one value in the current value report.
  static std::vector<std::string> Lines(int n, std::string_view date, std::string_view each,
                                        std::string_view total, std::string_view year,
                                        std::string_view company, std::string_view number,
                                        std::string_view set, std::string_view rookie,
                                        std::string_view cond, std::string_view qty,
                                        std::string_view dealer) {
    // The running number is right-aligned in columns 2 to 6, so placing it at column 6 is right
    // for n from 1 to 9. A larger n would have to start further left.
    return {
        Columns({{6, std::to_string(n)}, {8, "AARON, HANK"}, {42, date}, {56, each}, {69, total}}),
        Columns({{10, year}, {17, company}, {22, number}, {28, set}, {52, rookie}}),
        Columns({{10, "L"}, {17, cond}, {54, qty}}), Columns({{10, dealer}}), ""};
  }
  // The whole current value report in purchase year order, of one page.
  static std::string CurrentValueByYear(const std::vector<std::vector<std::string>>& values,
                                        std::string_view each, std::string_view total) {
    std::vector<std::string> page = {
        Columns({{8, "PLAYER                             PURCHASE       CURRENT        TOTAL"}}),
        Columns({{45, "DATE           VALUE        VALUE"}}),
        Columns({{61, "EACH"}}),
        Columns({{10, "YEAR  COMP  NUMB  SET     SUBSET  ABBREV  ROOK"}}),
        Columns({{10, "LABEL  COND  DEFECT                         QTY"}}),
        Columns({{10, "DEALER"}}),
        ""};
    for (const auto& l : values) page.insert(page.end(), l.begin(), l.end());
    // These sums are one character wider than the amounts in Lines and start one column earlier,
    // so both end in columns 66 and 79. The first sum adds the value of one copy per line, the
    // second the value of all copies.
    page.insert(page.end(),
                {"", Columns({{20, "TOTAL VALUE OF CARD INVENTORY"}, {55, each}, {68, total}}), ""});
    return "\n" + TitleAt(34, "CURRENT VALUE") + "\n" +
           Columns({{18, "           SORTED BY PURCHASE YEAR"}}) + "\n\n" + Page(page, 47, 1);
  }
  // The purchase dates printed, in order.
  std::vector<std::string> Dates() const {
    std::vector<std::string> out;
    std::string text = ReportText();
    // A match is the slash before the year, five characters into MM/DD/YYYY, so the date starts at
    // `at` - 5. Dates in 1993 are left out, which means a value bought in that year would not be
    // listed here.
    for (size_t at = text.find("/19"); at != std::string::npos; at = text.find("/19", at + 1))
      if (at >= 5 && text.compare(at + 1, 4, "1993") != 0) out.push_back(text.substr(at - 5, 10));
    return out;
  }
};

// The copy in the unknown condition still prints and takes a running number; it just adds 0.00 to
// both sums.
TEST_F(MarketReportTest, CurrentValueByYearValuesEachCopyByCondition) {
  ctx.choice = 3;
  ASSERT_EQ(Run("PRT_MV1").end, ReportEnd::kRouted);
  EXPECT_EQ(ReportText(),
            CurrentValueByYear({Lines(1, "01/01/1990", "      80.00", "     160.00", "1954", "T",
                                      " 110", "T54", "RC", "EX", "  2", "JOE"),
                                Lines(2, "02/02/1991", "       0.00", "       0.00", "1955", "B",
                                      " 111", "", "", "ZZ", "  1", "ANN")},
                               "       80.00", "      160.00"));
}

// Five copies valued 10.00 and then 20.00: the first start keeps the newer
// value of the copy (the older is a value point), and the report counts the
// copies once, at 20.00 each.
TEST_F(MarketReportTest, ACopyValuedTwiceCountsOnceAtItsNewestValue) {
  // SetUp does not create this file; the value history seeded below goes into it.
  Create({"VAL"});
  build.AddCondition({.CODE = "MT", .PERCENT = 10000});
  Copies(102, 11, "MT", 5);
  // The two values differ only in ASOF and CURVAL, so nothing but the later ASOF can make the
  // second one the newest.
  for (auto [asof, value] : {std::pair{Day(1992, 6, 1), 1000}, std::pair{Day(1993, 1, 1), 2000}})
    build.AddMarketValue({.NAMENUM = 1,
                          .UNIQUENUM = 11,
                          .INVUNIQUE = 102,
                          .PURDATE = Day(1992, 5, 5),
                          .CURVAL = value,
                          .PURPRICE = 500,
                          .PLACE = "SAM",
                          .more = [asof](MvalueRecord& r) { r.ASOF = asof; }});
  ctx.choice = 3;
  ASSERT_EQ(Run("PRT_MV1").end, ReportEnd::kRouted);
  // Before seeding, the five copies count under both values: 160.00 + 5 x 10.00 + 5 x 20.00 =
  // 310.00.
  ASSERT_NE(ReportText().find("      310.00"), std::string::npos) << "both values counted";

  const FileDecl* failed = nullptr;
  ctx.close_all();
  ASSERT_TRUE(dk::testing::IsOk(SeedValueHistory(ctx, &failed)));
  ASSERT_EQ(Run("PRT_MV1").end, ReportEnd::kRouted);
  // Now only the value of 20.00 is left for the copy: one of each gives 80.00 + 0.00 + 20.00 =
  // 100.00, and all copies give 160.00 + 0.00 + 100.00 = 260.00.
  EXPECT_EQ(ReportText(),
            CurrentValueByYear({Lines(1, "01/01/1990", "      80.00", "     160.00", "1954", "T",
                                      " 110", "T54", "RC", "EX", "  2", "JOE"),
                                Lines(2, "02/02/1991", "       0.00", "       0.00", "1955", "B",
                                      " 111", "", "", "ZZ", "  1", "ANN"),
                                Lines(3, "05/05/1992", "      20.00", "     100.00", "1955", "B",
                                      " 111", "", "", "MT", "  5", "SAM")},
                               "      100.00", "      260.00"));
  // Four market values went in, two from SetUp and two here; the older one of copy 102 is gone.
  EXPECT_EQ(ctx.MVA.records(), 3);
  EXPECT_EQ(ctx.VAL.records(), 2) << "each value of the copy is a point";
}

// Only card 10 has a rookie mark, so the card of 1955 must stay out of both the lines and the
// totals.
TEST_F(MarketReportTest, GainLossTotalsCountEveryCopy) {
  ctx.choice = 2;  // rookie cards
  ASSERT_EQ(Run("PRT_MV2").end, ReportEnd::kRouted);
  std::string text = ReportText();
  EXPECT_EQ(Dates(), std::vector<std::string>{"01/01/1990"});
  EXPECT_NE(
      text.find(Columns(
          {{8, "1954"}, {15, "T"}, {20, " 110"}, {26, "T54"}, {50, "RC"}, {61, "    60.00"}})),
      std::string::npos);
  // Each total is the amount per copy times the two copies: 20.00 paid gives 40.00, 80.00 in value
  // gives 160.00, and the gain of 60.00 gives 120.00.
  EXPECT_NE(text.find(Columns({{39, "TOTALS"}, {52, "       40.00"}, {66, "      160.00"}}) + "\n" +
                      Columns({{60, "    120.00"}})),
            std::string::npos);
}

// Read by card, every valued copy of a card prints and counts, each by
// its own purchase year.
TEST_F(MarketReportTest, ByCompanyEveryValuedCopyOfACardCounts) {
  // A second item of card 11, which already has copy 101, so one card leads to two market values.
  Copies(102, 11, "EX", 3);
  Value(11, 102, Day(1992, 3, 3), 1000, 400, 600, "BOB");
  ctx.choice = 5;  // company and year
  ctx.company = "B";
  ASSERT_EQ(Run("PRT_MV1").end, ReportEnd::kRouted);
  std::string text = ReportText();
  EXPECT_EQ(Dates(), (std::vector<std::string>{"02/02/1991", "03/03/1992"}));
  // Running numbers 1 and 2; the copy in condition EX is worth 8.00 each.
  EXPECT_NE(text.find(Columns({{2, "    2"}, {8, "AARON, HANK"}, {42, "03/03/1992"},
                               {56, "       8.00"}, {69, "      24.00"}})),
            std::string::npos)
      << text;
  // Copy 101 adds nothing, so the sums are those of copy 102 alone: 10.00 at 80 percent is 8.00,
  // times three copies is 24.00.
  EXPECT_NE(text.find(Columns({{20, "TOTAL VALUE OF CARD INVENTORY"},
                               {55, "        8.00"},
                               {68, "       24.00"}})),
            std::string::npos)
      << text;
  // The company selection stays in force and the year narrows it further. It is compared with the
  // purchase year, since the card itself is of 1955.
  ASSERT_TRUE(ctx.year.set_scaled(1992));
  ASSERT_EQ(Run("PRT_MV1").end, ReportEnd::kRouted);
  EXPECT_EQ(Dates(), (std::vector<std::string>{"03/03/1992"}));
}

// Runs one report under several choices and compares only the dates, which differ between the two
// values and so identify them.
TEST_F(MarketReportTest, OrdersAndTheirRules) {
  struct Case {
    int choice;
    std::string_view selected;  // the code, dealer or company letter of the choice
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {1, "", {"01/01/1990", "02/02/1991"}},  // the player's values
      {5, "B", {"02/02/1991"}},               // company
      {7, "ANN", {"02/02/1991"}},             // dealer
      {7, "", {"01/01/1990", "02/02/1991"}},  // every dealer, by date and dealer
      {8, "", {"01/01/1990"}},                // cards of a set: a blank set is skipped
  };
  for (const Case& c : cases) {
    ctx.choice = c.choice;
    ctx.company = c.selected;
    // The dealer is cleared for the other choices, so that one case's dealer does not carry over
    // into the next.
    ctx.dealer = c.choice == 7 ? c.selected : "";
    // Choice 1 takes its player from this buffer, so it is set again before each run.
    ctx.PLA->NAMENUM = 1;
    ASSERT_EQ(Run("PRT_MV1").end, ReportEnd::kRouted);
    EXPECT_EQ(Dates(), c.expected) << "choice " << c.choice;
  }
  ctx.choice = 1;
  // A player without values is no error: the report still ends as routed and just prints no
  // purchase date.
  ctx.PLA->NAMENUM = 2;  // a player without values
  ASSERT_EQ(Run("PRT_MV1").end, ReportEnd::kRouted);
  EXPECT_TRUE(Dates().empty());
}

}  // namespace
}  // namespace dk::rveld
