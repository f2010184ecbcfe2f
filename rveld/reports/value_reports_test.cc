/*
 * Runs the three value reports against small files built for each test and compares the routed
 * text, mostly as whole pages, so a shifted column or a missing blank line fails. The fixture
 * creates the files and two conditions, and clears the year and company; a test adds its records,
 * sets a selection if it needs one, calls Run() and reads the result with ReportText(). One more
 * test looks at the screen while a report is being built. Amounts go in as cents and are expected
 * as printed money.
 */
#include <gtest/gtest.h>

#include "rveld/reports/report_test_util.h"
#include "rveld/reports/reports.h"

namespace dk::rveld {
namespace {

// The date must exist, as the result is dereferenced without a check.
int32_t Day(int y, int m, int d) { return *DayNumber(y, m, d); }

class ValueReportTest : public ReportFixture {
 protected:
  void SetUp() override {
    Create({"PRG", "CON", "STI", "MRB"});
    // Percentages are in hundredths, so EX keeps 80 percent of a value and G keeps 50. ZZ and
    // NONE, used below, are left off the file so that the full-value case is tested.
    Condition("EX", 8000);
    Condition("G", 5000);
    // An empty year and a blank name select everything, which is where each test starts from.
    ctx.year = {};
    ctx.name = "";
  }
  void Condition(std::string_view code, int percent) {
    build.AddCondition({.CODE = code, .PERCENT = percent});
  }
  // Paid and value are in cents, 295 being 2.95. Sold is blank unless given, so a guide counts as
  // held by default.
  void Guide(std::string_view company, int issue, int32_t date, std::string_view cond, int paid,
             int value, std::string_view sold = "") {
    build.Add(ctx.PRG, [&](PrguidesRecord& r) {
      r.CONAME = company;
      ASSERT_TRUE(r.ISSUE.set_scaled(issue));
      r.DATE = date;
      r.CONDIT = cond;
      ASSERT_TRUE(r.PAID.set_scaled(paid));
      ASSERT_TRUE(r.VALUE.set_scaled(value));
      r.SOLDYN = sold;
    });
  }
  // The shared data: one guide with a known condition, one with an unknown one, one that is sold,
  // and a second company to close the first group. The years 1991 and 1992 let tests narrow the
  // selection.
  void PriceGuides() {
    Guide("BECKETT", 12, Day(1991, 3, 1), "EX", 295, 500);
    Guide("BECKETT", 13, Day(1992, 4, 1), "ZZ", 295, 400);  // condition not on file: full value
    Guide("BECKETT", 14, Day(1992, 5, 1), "G", 295, 1000, "Y");  // sold: left out
    Guide("TUFF STUFF", 1, Day(1992, 1, 15), "G", 1000, 900);
  }
  static std::string GuideLine(int n, std::string_view company, std::string_view issue,
                               std::string_view date, std::string_view cond, std::string_view paid,
                               std::string_view value, std::string_view gain) {
    // Pads the number to the right edge of its five columns, so 1 becomes four spaces and a digit.
    // The other texts must come already padded to their field widths.
    return Columns({{1, std::string(5 - std::to_string(n).size(), ' ') + std::to_string(n)},
                    {8, company},
                    {25, issue},
                    {31, date},
                    {44, cond},
                    {52, paid},
                    {61, value},
                    {70, gain}});
  }
  static constexpr const char* kGuideHeader =
      "       COMPANY         ISSUE  DATE         COND       PAID    VALUE  GAIN/LOSS";
};

// While the report is built (the run asks the date then), its window
// stands in the middle of the screen; it gives back what it covered.
TEST_F(ValueReportTest, TheBuildingWindowStandsOverTheScreenWhileTheReportIsBuilt) {
  PriceGuides();
  // Put at a place the window will cover, so that its return at the end shows the screen was
  // restored.
  term.put(12, 40, U'X', 0x07);
  std::vector<Cell> corners;
  std::string building, cancel, frame_colours, inside_colours;
  // The screen has to be captured inside this hook: by the time Run() returns the window is gone.
  services.today = [&] {
    corners = {term.at(10, 22), term.at(10, 59), term.at(15, 22), term.at(15, 59)};
    building = term.row_text(12);
    cancel = term.row_text(14);
    frame_colours = term.attrs_at(10, 22, 38);
    inside_colours = term.attrs_at(13, 22, 38);
    return Day(1993, 4, 2);
  };
  ASSERT_EQ(Run("PG_MENU").end, ReportEnd::kRouted);
  // Four corners also prove that the hook ran; without this check the lines below would index an
  // empty vector.
  ASSERT_EQ(corners.size(), 4u);
  EXPECT_EQ(corners[0].ch, U'╔');
  EXPECT_EQ(corners[1].ch, U'╗');
  EXPECT_EQ(corners[2].ch, U'╚');
  EXPECT_EQ(corners[3].ch, U'╝');
  EXPECT_NE(building.find("║         Building report ....       ║"), std::string::npos)
      << building;
  EXPECT_NE(cancel.find("║        (Press ESC to Cancel)       ║"), std::string::npos)
      << cancel;
  // One entry for each of the 38 cells from column 22 to 59, so the frame and the inside must have
  // the same colour over the full width.
  std::string window_colour = "71";
  for (int k = 1; k < 38; ++k) window_colour += " 71";
  EXPECT_EQ(frame_colours, window_colour);
  EXPECT_EQ(inside_colours, window_colour);
  // Afterwards the covered letter is back and the corner of the frame is blank again.
  EXPECT_EQ(term.at(12, 40).ch, U'X');
  EXPECT_EQ(term.at(10, 22).ch, U' ');
}

TEST_F(ValueReportTest, PriceGuidesGroupByCompanyWithFootersAndTotals) {
  PriceGuides();
  ASSERT_EQ(Run("PG_MENU").end, ReportEnd::kRouted);
  // The empty line after the title is the company line with nothing selected. Year 0 lets guides
  // of both years through.
  std::string expected = "\n" + TitleAt(32, "PRICE GUIDE REPORT") + "\n\n" + "  FOR YEAR:    0\n\n";
  expected += Page(
      {kGuideHeader, "",
       GuideLine(1, "BECKETT", " 12", "03/01/1991", "EX", "   2.95", "   4.00", "    1.05"),
       GuideLine(2, "BECKETT", " 13", "04/01/1992", "ZZ", "   2.95", "   4.00", "    1.05"), "",
       Columns({{22, "Total Gain/Loss By Company"},
                {51, "    5.90"},
                {60, "    8.00"},
                {69, "     2.10"}}),
       "", "",
       GuideLine(3, "TUFF STUFF", "  1", "01/15/1992", "G", "  10.00", "   4.50", "   -5.50"), "",
       Columns({{22, "Total Gain/Loss By Company"},
                {51, "   10.00"},
                {60, "    4.50"},
                {69, "    -5.50"}}),
       "", "", "",
       Columns({{23, "Total Gain/Loss By Report"},
                {50, "    15.90"},
                {59, "    12.50"},
                {68, "     -3.40"}})},
      51, 1);
  EXPECT_EQ(ReportText(), expected);
}

TEST_F(ValueReportTest, AYearWithoutGuidesPrintsZeroTotalsAndNoGroup) {
  PriceGuides();
  // No guide has this year, so no group opens and no footer may print; the totals still do, as
  // zeros, and the report is still routed.
  ASSERT_TRUE(ctx.year.set_scaled(1980));
  ASSERT_EQ(Run("PG_MENU").end, ReportEnd::kRouted);
  EXPECT_EQ(ReportText(), "\n" + TitleAt(32, "PRICE GUIDE REPORT") + "\n\n  FOR YEAR: 1980\n\n" +
                              Page({kGuideHeader, "", "",
                                    Columns({{23, "Total Gain/Loss By Report"},
                                             {50, "     0.00"},
                                             {59, "     0.00"},
                                             {68, "      0.00"}})},
                                   51, 1));
  EXPECT_EQ(routed.size(), 1u);
}

TEST_F(ValueReportTest, ASelectedCompanyStartsThereAndEndsAtTheNext) {
  PriceGuides();
  // ALLEN sorts before BECKETT and fits the year, so it can be absent only if reading starts at
  // the selected company.
  Guide("ALLEN", 1, Day(1992, 1, 1), "EX", 100, 100);
  ctx.name = "BECKETT";
  ASSERT_TRUE(ctx.year.set_scaled(1992));
  ASSERT_EQ(Run("PG_MENU").end, ReportEnd::kRouted);
  std::string text = ReportText();
  EXPECT_NE(text.find(Columns({{34, "    BECKETT"}}) + "\n"), std::string::npos);
  EXPECT_NE(text.find("  FOR YEAR: 1992\n"), std::string::npos);
  // One guide is left, numbered 1: issue 12 is from 1991 and issue 14 is sold.
  EXPECT_NE(text.find(GuideLine(1, "BECKETT", " 13", "04/01/1992", "ZZ", "   2.95", "   4.00",
                                "    1.05")),
            std::string::npos);
  EXPECT_EQ(text.find("03/01/1991"), std::string::npos);
  EXPECT_EQ(text.find("TUFF STUFF"), std::string::npos);
  EXPECT_EQ(text.find("ALLEN"), std::string::npos);
  // The run must leave the user's selection as it was.
  EXPECT_EQ(ctx.name.str(), "BECKETT");
}

TEST_F(ValueReportTest, AllCompleteSetsValueByConditionAndTotal) {
  auto set = [&](std::string_view code, int start, int end, std::string_view cond, int cost,
                 int value, std::string_view sold) {
    build.Add(ctx.STI, [&](StinfRecord& r) {
      r.CODE = code;
      ASSERT_TRUE(r.STNUM.set_scaled(start));
      ASSERT_TRUE(r.ENDNUM.set_scaled(end));
      r.CONDITION = cond;
      r.STORED = "BOX1";
      ASSERT_TRUE(r.PURCOST.set_scaled(cost));
      ASSERT_TRUE(r.VALUE.set_scaled(value));
      r.SOLDYN = sold;
    });
  };
  set("T52", 1, 407, "G", 100000, 500000, "");
  set("D89", 1, 660, "NONE", 2000, 1500, "");
  set("F90", 1, 720, "EX", 1000, 1000, "Y");
  // The sets were added as T52, D89, F90 but are expected in key order, D89 first. F90 is sold and
  // must show in neither the lines nor the totals.
  ASSERT_EQ(Run("CS_ALLCS").end, ReportEnd::kRouted);
  const std::string title =
      Columns({{3, " 1:05PM"}, {32, "ALL COMPLETE SETS"}, {68, "04/02/1993"}});
  auto detail = [](int n, std::string_view code, std::string_view end, std::string_view cond,
                   std::string_view cost, std::string_view value, std::string_view gain) {
    return Columns({{3, "    " + std::to_string(n)},
                    {10, code},
                    {18, "  1"},
                    {24, end},
                    {29, "BOX1"},
                    {41, cond},
                    {46, cost},
                    {58, value},
                    {70, gain}});
  };
  EXPECT_EQ(
      ReportText(),
      title + "\n\n" +
          Page({Columns(
                    {{10, "CODE   START  END  STORED      COND  PURCHASE     VALUE      GAIN/"}}),
                Columns({{48, "AMOUNT                 LOSS"}}), "",
                detail(1, "D89", "660", "NONE", "     20.00", "     15.00", "      -5.00"),
                detail(2, "T52", "407", "G", "   1000.00", "   2500.00", "    1500.00"), "",
                Columns({{34, "Totals"},
                         {45, "    1020.00"},
                         {57, "    2515.00"},
                         {69, "     1495.00"}})},
               51, 1));
}

TEST_F(ValueReportTest, MemorabiliaOfTheYearWithGainAndTotals) {
  auto item = [&](std::string_view object, int32_t date, int amount, int value,
                  std::string_view sold) {
    build.Add(ctx.MRB, [&](MemorbilRecord& r) {
      r.OBJECT = object;
      r.DATE = date;
      r.LOCATION = "FENWAY PARK";
      ASSERT_TRUE(r.PURAMT.set_scaled(amount));
      ASSERT_TRUE(r.PURVALUE.set_scaled(value));
      r.AUTOYN = "Y";
      r.AUTODATE = date;
      r.GUARENT = "N";
      r.SOLDYN = sold;
    });
  };
  // The two items that remain give one gain and one loss, so the total also tests the sign. CAP
  // and GLOVE would each add 8.00 of gain if their filter failed.
  item("BAT", Day(1990, 6, 1), 5000, 12500, "");
  item("BALL", Day(1990, 7, 4), 2000, 1500, "");
  item("CAP", Day(1990, 8, 1), 100, 900, "Y");   // sold
  item("GLOVE", Day(1989, 8, 1), 100, 900, "");  // another year
  ASSERT_TRUE(ctx.year.set_scaled(1990));
  ASSERT_EQ(Run("RPT_MEM").end, ReportEnd::kRouted);
  auto detail = [](int n, std::string_view object, std::string_view date, std::string_view amount,
                   std::string_view value, std::string_view gain) {
    // An item takes three lines, the last one blank. The number is placed at column 5, the right
    // edge of its field, which holds for single digits.
    return std::vector<std::string>{
        Columns({{5, std::to_string(n)},
                 {7, object},
                 {18, date},
                 {29, "FENWAY PARK"},
                 {60, amount},
                 {71, value}}),
        Columns({{12, "Y"}, {14, date}, {30, "N"}, {51, "Gain/Loss"}, {65, gain}}), ""};
  };
  std::vector<std::string> page = {
      Columns({{7, "OBJECT     DATE       LOCATION                         PURCHASE    VALUE"}}),
      Columns({{12, "AUTOGRAPHED   GUARANTEED                          AMOUNT"}}), ""};
  for (auto lines : {detail(1, "BALL", "07/04/1990", "     20.00", "     15.00", "      -5.00"),
                     detail(2, "BAT", "06/01/1990", "     50.00", "    125.00", "      75.00")})
    page.insert(page.end(), lines.begin(), lines.end());
  // The first empty line belongs to the totals and follows the blank that ends the last item. The
  // gain of 70.00 is 140.00 - 70.00, and also -5.00 + 75.00.
  page.insert(
      page.end(),
      {"",
       Columns({{26, "TOTAL PURCHASE AMOUNT AND VALUE"}, {60, "     70.00"}, {71, "    140.00"}}),
       "", Columns({{42, "TOTAL GAIN/LOSS"}, {65, "      70.00"}})});
  EXPECT_EQ(ReportText(), "\n" + TitleAt(32, "MEMORABILIA REPORT") + "\n" +
                              Columns({{3, "FOR YEAR:"}, {13, "1990"}}) + "\n\n" +
                              Page(page, 51, 1));
  EXPECT_EQ(ctx.port_settings.job_title, "MEMORABILIA REPORT");  // a spooler job's title
}

}  // namespace
}  // namespace dk::rveld
