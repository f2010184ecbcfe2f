#include "rveld/reports/report_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rveld/reports/report_test_util.h"

namespace dk::rveld {
namespace {

using enum ColumnForm;

std::string TwoAndAHalf(const ReportRun&) { return "2.5"; }
int64_t Loss(const ReportRun&) { return -1234; }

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
    run.values = {1050, -75, 0, 0};
    run.group = {0, 20, 0, 0};
    run.total = {0, 0, 3, 0};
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
      {Of(1, ColumnValue::kValue, 0, "VALUE", kMoney, 8), "   10.50"},
      {Of(1, ColumnValue::kValue, 1, "GAIN/LOSS", kMoney, 8), "   -0.75"},
      {Of(1, ColumnValue::kGroup, 1, "QUANTITY", kInteger, 3), " 20"},
      {Of(1, ColumnValue::kTotal, 2, "QUANTITY", kInteger, 3), "  3"},
      {Of(1, ColumnValue::kGroups, 0, "NUMBER", kInteger, 3), "  2"},
      {Of(1, ColumnValue::kMark, 0, "CARD", kInteger, 3), " 42"},
      {Of(1, ColumnValue::kValueText, 0, "PLAYER", kText, 12), "PLAYERS NAME"},
      {{.value = ColumnValue::kHook,
        .name = "ERA",
        .form = kRight,
        .width = 5,
        .text = TwoAndAHalf},
       "  2.5"},
      {{.value = ColumnValue::kHook, .name = "GAIN", .form = kMoney, .width = 7, .number = Loss},
       " -12.34"},
      {Of(1, ColumnValue::kValue, 0, "VALUE", kMoney, 4), "####"},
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
