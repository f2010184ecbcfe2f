#include "rveld/reports/report_columns.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rveld/reports/report_test_util.h"

namespace dk::rveld {
namespace {

using enum ColumnForm;

std::string TwoAndAHalf(const ReportRun&) { return "2.5"; }
int64_t Loss(const ReportRun&) { return -1234; }

struct LineValues {
  int64_t value;
  int64_t gain;
};
struct Quantities {
  int64_t cards;
  int64_t quantity;
};

// Amounts are added word by word, so only whole numbers of 64 bits name them.
struct HalfWords {
  int32_t a, b;
};
struct Fractions {
  double a;
};
static_assert(NamedAmounts<LineValues> && NamedAmounts<Quantities>);
static_assert(!NamedAmounts<HalfWords> && !NamedAmounts<Fractions>);
static_assert(!NamedAmounts<std::array<int64_t, kAmountWords + 1>>);

class ReportColumnsTest : public ReportFixture {
 protected:
  void SetUp() override {
    ctx.PRG.clear();
    ctx.PRG->CONAME = "BECKETT";
    ASSERT_TRUE(ctx.PRG->ISSUE.set_scaled(12));
    ctx.PRG->DATE = *DayNumber(1991, 3, 1);
    ASSERT_TRUE(ctx.PRG->PAID.set_scaled(295));
    ctx.PRG->SOLDZIP = 123456789;
    ASSERT_TRUE(ctx.PRG->SOLDPHONE.set_scaled(2125551234));
    ctx.PLA.clear();
    ctx.PLA->LAST = "RUTH";
    ctx.PLA->FIRST = "GEORGE";
  }
  ReportRun Run() {
    ReportRun run{.ctx = ctx, .member = *FindReport("PG_MENU")};
    run.running = 7;
    run.values = Amounts::Of(LineValues{.value = 1050, .gain = -75});
    run.group = Amounts::Of(Quantities{.cards = 4, .quantity = 20});
    run.total = Amounts::Of(Quantities{.cards = 1, .quantity = 3});
    run.groups = 2;
    run.mark = 42;
    run.value_text = "PLAYERS NAME NOT FOUND";
    return run;
  }
};

// Each value in each form, as the report family prints it: numbers of
// fields scaled by their own decimals, the run's sums as cents or counts.
TEST_F(ReportColumnsTest, EachColumnPrintsItsValueInItsForm) {
  struct Case {
    ReportColumn column;
    std::string text;
  };
  const Case cases[] = {
      {Label(5, "TOTALS"), "TOTALS"},
      {Field(1, "PRG:CONAME", kText, 10), "BECKETT   "},
      {Field(1, "PRG:CONAME", kText, 4), "BECK"},
      {Field(1, "PRG:CONAME", kRight, 9), "  BECKETT"},
      {Field(1, "PRG:ISSUE", kInteger, 4), "  12"},
      {Field(1, "PRG:PAID", kMoney, 7), "   2.95"},
      {Field(1, "PRG:DATE", kDate), "03/01/1991"},
      {Field(1, "PRG:SOLDZIP", kZip), "12345-6789"},
      {Field(1, "PRG:SOLDPHONE", kPhone), "(212) 555-1234"},
      {Running(1, 5), "    7"},
      {Player(1), "RUTH, GEORGE                  "},
      {RecordAmount<&LineValues::value>(1, "VALUE", kMoney, 8), "   10.50"},
      {RecordAmount<&LineValues::gain>(1, "GAIN/LOSS", kMoney, 8), "   -0.75"},
      {GroupAmount<&Quantities::quantity>(1, "QUANTITY", kInteger, 3), " 20"},
      {TotalAmount<&Quantities::cards>(1, "CARDS", kInteger, 3), "  1"},
      {TotalAmount<&Quantities::quantity>(1, "QUANTITY", kInteger, 3), "  3"},
      {Of(1, ColumnValue::kGroups, "NUMBER", kInteger, 3), "  2"},
      {Of(1, ColumnValue::kMark, "CARD", kInteger, 3), " 42"},
      {Of(1, ColumnValue::kValueText, "PLAYER", kText, 12), "PLAYERS NAME"},
      {{.value = ColumnValue::kHook,
        .name = "ERA",
        .form = kRight,
        .width = 5,
        .text = TwoAndAHalf},
       "  2.5"},
      {{.value = ColumnValue::kHook, .name = "GAIN", .form = kMoney, .width = 7, .number = Loss},
       " -12.34"},
      {RecordAmount<&LineValues::value>(1, "VALUE", kMoney, 4), "####"},
  };
  ReportRun run = Run();
  for (const Case& c : cases) EXPECT_EQ(ColumnText(run, c.column), c.text) << c.column.name;
}

// A line puts each column at its place and ends at its last text; blank
// lines of a section print empty.
TEST_F(ReportColumnsTest, SectionsRenderLineByLine) {
  static constexpr ReportColumn kLine[] = {Running(2, 3), Field(8, "PRG:CONAME", kText, 10),
                                           Label(20, "END")};
  static constexpr ReportLine kSection[] = {{}, kLine};
  EXPECT_EQ(Render(Run(), kSection), (Section{"", "   7   BECKETT     END"}));
}

// The title blocks of the reports whose own tests look only at their
// detail lines: each declared line, blank ones included, up to the page
// header that opens the body.
class ReportTitleTest : public ReportFixture {};

TEST_F(ReportTitleTest, TitleBlocksPrintTheirDeclaredLines) {
  Create({"PLA", "CAR", "INV", "MVA", "STI", "PRG", "CON", "POS", "TEA"});
  struct Case {
    std::string_view report;
    int choice;
    std::string_view name;  // the selected position
    int year;
    std::string expected;  // the title block and the start of the page header
  };
  const Case cases[] = {
      {"PRT_INV2", 2, "", 0,
       "\n" + TitleAt(34, "CARD INVENTORY") + "\n" + Columns({{34, "SORTED BY DEFECTS"}}) +
           "\n\n\n" + Columns({{8, "PLAYER"}})},
      {"PRT_MV2", 2, "", 0,
       "\n" + TitleAt(32, "GAIN/LOSS IN VALUE") + "\n" + Columns({{32, "SORTED BY ROOKIE"}}) +
           "\n\n" + Columns({{8, "PLAYER"}})},
      {"PI_POS", 1, "PITCHER", 1957,
       TitleAt(33, "PLAYER INFORMATION") + "\n" + Columns({{31, "FOR POSITION"}, {44, "PITCHER"}}) +
           "\n\n" + Columns({{3, "FOR YEAR:"}, {13, "1957"}}) + "\n\n" + Columns({{18, "PLAYER"}})},
      {"PRT_SLDCS", 1, "", 1992,
       "\n" + TitleAt(32, "RETURN ON INVESTMENT") + "\n" + Columns({{36, "COMPLETE SETS"}}) +
           "\n\n" + Columns({{7, "CODE"}})},
      {"PRT_SLDPG", 1, "", 0,
       "\n" + TitleAt(31, "RETURN ON INVESTMENT") + "\n" + Columns({{35, "PRICE GUIDES"}}) +
           "\n\n" + Columns({{14, "COMPANY"}})},
  };
  for (const Case& c : cases) {
    ctx.choice = c.choice;
    ctx.name = c.name;
    ASSERT_TRUE(ctx.year.set_scaled(c.year));
    ASSERT_EQ(Run(c.report).end, ReportEnd::kRouted) << c.report;
    EXPECT_EQ(ReportText().substr(0, c.expected.size()), c.expected) << c.report;
  }
}

// The detail columns of a report are its value columns in print order,
// labels left out.
TEST(ReportColumns, DetailColumnsOfAReport) {
  std::vector<std::string_view> names;
  for (const ReportColumn* c : DetailColumns(*FindReport("RPT_MEM"))) names.push_back(c->name);
  EXPECT_EQ(names, (std::vector<std::string_view>{
                       "NUMBER", "MRB:OBJECT", "MRB:DATE", "MRB:LOCATION", "MRB:PURAMT",
                       "MRB:PURVALUE", "MRB:AUTOYN", "MRB:AUTODATE", "MRB:GUARENT", "GAIN/LOSS"}));
}

}  // namespace
}  // namespace dk::rveld
