/*
 * Runs the three sold-item reports against small data files and compares the printed text column
 * by column. Each test adds records through the fixture's builder, sets the selection year in ctx
 * where it matters, calls Run with the report's name and reads the result with ReportText. Between
 * them the tests cover which items are left out, how a condition lowers the value, and the totals.
 * Amounts are stored as hundredths, so the expected text shows them divided by 100.
 */
#include <gtest/gtest.h>

#include "rveld/reports/report_test_util.h"
#include "rveld/reports/reports.h"

namespace dk::rveld {
namespace {

// The result of DayNumber is dereferenced unchecked, so the date passed must be a real one.
int32_t Day(int y, int m, int d) { return *DayNumber(y, m, d); }

class SoldReportTest : public ReportFixture {
 protected:
  // CON holds the condition percentages. PERCENT has two decimals, so 4000 makes VG worth 40
  // percent of the full value.
  void SetUp() override {
    Create({"MRB", "PRG", "STI", "CON"});
    build.AddCondition({.CODE = "VG", .PERCENT = 4000});
    // A zero year switches the year rule off, so a test that sets no year sees sales of any year.
    ctx.year = {};
  }
};

TEST_F(SoldReportTest, MemorabiliaSoldWithBuyerAndTotals) {
  // Every item gets the same buyer, so the calls vary only in what the report selects on and adds
  // up.
  auto item = [&](std::string_view object, int32_t sold_on, std::string_view sold, int amount,
                  int value, int fetched) {
    // An ASSERT in this lambda ends the lambda alone: the test is marked as failed but runs on.
    build.Add(ctx.MRB, [&](MemorbilRecord& r) {
      r.OBJECT = object;
      r.SOLDYN = sold;
      r.SOLDDATE = sold_on;
      ASSERT_TRUE(r.PURAMT.set_scaled(amount));
      ASSERT_TRUE(r.PURVALUE.set_scaled(value));
      ASSERT_TRUE(r.SOLDAMT.set_scaled(fetched));
      r.SOLDTO = "JOE DEALER";
      r.SOLDADD = "1 MAIN ST";
      r.SOLDCITY = "BOSTON";
      r.SOLDST = "MA";
      // Stored as a number, the zip code loses its leading zero; the report must restore it as
      // 02134.
      r.SOLDZIP = 2134;
      ASSERT_TRUE(r.SOLDPHONE.set_scaled(6175551212));
    });
  };
  item("BAT", Day(1992, 5, 1), "Y", 5000, 9000, 12000);
  item("BALL", Day(1992, 6, 1), "", 100, 200, 0);    // still held
  item("CAP", Day(1991, 6, 1), "Y", 100, 200, 300);  // sold another year
  // The year has to be set before Run. It drops CAP, sold in 1991, while BALL goes because its
  // sold flag is blank.
  ASSERT_TRUE(ctx.year.set_scaled(1992));
  ASSERT_EQ(Run("PRT_SLDM").end, ReportEnd::kRouted);
  // Comparing the whole text also fixes the blank lines, the page length of 52 and the page
  // number. With one item kept, the totals repeat its amounts in wider columns.
  EXPECT_EQ(
      ReportText(),
      "\n" + TitleAt(31, "RETURN ON INVESTMENT") + "\n" + Columns({{35, "MEMORABILIA"}}) + "\n\n" +
          Page({Columns({{10, "OBJECT        DATE        PURCHASE      CURRENT        SALE"}}),
                Columns({{37, "AMOUNT        VALUE        AMOUNT"}}), "",
                Columns({{6, "1"},
                         {10, "BAT"},
                         {21, "05/01/1992"},
                         {34, "     50.00"},
                         {47, "     90.00"},
                         {60, "     120.00"}}),
                "", Columns({{19, "JOE DEALER"}}), Columns({{19, "1 MAIN ST"}}),
                Columns({{19, "BOSTON"}, {36, "MA"}, {40, "02134"}}),
                Columns({{19, "(617) 555-1212"}}), "", "",
                Columns({{14, "TOTALS BY REPORT"},
                         {32, "       50.00"},
                         {45, "       90.00"},
                         {59, "      120.00"}})},
               52, 1));
}

TEST_F(SoldReportTest, PriceGuidesSoldAreValuedByCondition) {
  auto guide = [&](int issue, std::string_view cond, std::string_view sold) {
    build.Add(ctx.PRG, [&](PrguidesRecord& r) {
      r.CONAME = "BECKETT";
      ASSERT_TRUE(r.ISSUE.set_scaled(issue));
      r.DATE = Day(1990, 1, 1);
      r.CONDIT = cond;
      r.SOLDYN = sold;
      ASSERT_TRUE(r.PAID.set_scaled(250));
      ASSERT_TRUE(r.VALUE.set_scaled(1000));
      ASSERT_TRUE(r.SOLDAMT.set_scaled(800));
      r.SOLDDATE = Day(1992, 3, 3);
    });
  };
  // Three guides alike in price and date: one with a known condition, one with an unknown one and
  // one unsold.
  guide(1, "VG", "Y");
  guide(2, "XX", "Y");  // condition not on file: the full value
  guide(3, "VG", "");
  ASSERT_EQ(Run("PRT_SLDPG").end, ReportEnd::kRouted);
  std::string text = ReportText();
  // 40 percent of 10.00 gives the 4.00 in the current value column.
  EXPECT_NE(text.find(Columns({{8, "1"},
                               {14, "BECKETT"},
                               {31, "  1"},
                               {37, "01/01/1990"},
                               {50, "   2.50"},
                               {60, "   4.00"},
                               {69, "      8.00"}})),
            std::string::npos);
  EXPECT_NE(text.find(Columns({{8, "2"},
                               {14, "BECKETT"},
                               {31, "  2"},
                               {37, "01/01/1990"},
                               {50, "   2.50"},
                               {60, "  10.00"},
                               {69, "      8.00"}})),
            std::string::npos);
  // Running numbers are given to printed items only, so a 3 in column 8 would mean that the unsold
  // guide got through.
  EXPECT_EQ(text.find(Columns({{8, "3"}})), std::string::npos);
  // The sums take the values as printed, 4.00 + 10.00 = 14.00, and not the full values on file,
  // which would give 20.00.
  EXPECT_NE(
      text.find(Columns(
          {{26, "TOTALS FOR REPORT"}, {48, "     5.00"}, {58, "    14.00"}, {68, "      16.00"}})),
      std::string::npos);
}

TEST_F(SoldReportTest, CompleteSetsSoldShowPurchaseAndSale) {
  build.Add(ctx.STI, [&](StinfRecord& r) {
    r.CODE = "T52";
    ASSERT_TRUE(r.STNUM.set_scaled(1));
    ASSERT_TRUE(r.ENDNUM.set_scaled(407));
    r.SOLDYN = "Y";
    r.STORED = "VAULT";
    r.CONDITION = "VG";
    // Paid 1000.00, full value 5000.00 and sold for 2500.00; at 40 percent the current value
    // prints as 2000.00.
    ASSERT_TRUE(r.PURCOST.set_scaled(100000));
    ASSERT_TRUE(r.VALUE.set_scaled(500000));
    ASSERT_TRUE(r.SALEAMT.set_scaled(250000));
    r.PURDATE = Day(1980, 1, 2);
    r.PURFROM = "CARD SHOW";
    r.SALEDATE = Day(1992, 2, 3);
    r.SALETO = "A COLLECTOR";
  });
  ASSERT_TRUE(ctx.year.set_scaled(1992));
  ASSERT_EQ(Run("PRT_SLDCS").end, ReportEnd::kRouted);
  std::string text = ReportText();
  // The search text spans several lines, so it also checks the blank lines around the purchase
  // line.
  EXPECT_NE(text.find(Columns({{5, "1"},
                               {7, "T52"},
                               {15, "  1"},
                               {20, "407"},
                               {25, "VAULT"},
                               {37, "VG"},
                               {44, "   1000.00"},
                               {57, "   2000.00"},
                               {70, "   2500.00"}}) +
                      "\n\n" + Columns({{15, "01/02/1980"}, {29, "CARD SHOW"}}) + "\n\n" +
                      Columns({{15, "02/03/1992"}, {29, "A COLLECTOR"}}) + "\n"),
            std::string::npos);
  EXPECT_NE(text.find(Columns({{18, "TOTALS BY REPORT"},
                               {42, "     1000.00"},
                               {55, "     2000.00"},
                               {68, "     2500.00"}})),
            std::string::npos);
  // The same set is run again for another year. T52 can only be missing if the second run replaced
  // the text of the first.
  ASSERT_TRUE(ctx.year.set_scaled(1991));
  ASSERT_EQ(Run("PRT_SLDCS").end, ReportEnd::kRouted);
  EXPECT_EQ(ReportText().find("T52"), std::string::npos);
}

}  // namespace
}  // namespace dk::rveld
