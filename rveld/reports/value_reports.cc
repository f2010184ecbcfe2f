// The reports on what the collection's price guides, complete sets and
// memorabilia cost and are worth: PG_MENU, CS_ALLCS and RPT_MEM.
#include <array>

#include "rveld/reports/report_format.h"
#include "rveld/reports/reports.h"
#include "rveld/reports/selection_screens.h"

namespace dk::rveld {

// Looks the code up in CON and applies its percentage, held in hundredths: 500 cents at 8000
// (80.00) give 400. A code that is not on file leaves the amount whole. The CON buffer is
// overwritten either way.
int64_t ValueByCondition(RveldContext& ctx, std::string_view condition, int64_t cents) {
  ctx.CON->CODE = condition;
  if (!ctx.CON.get(CON::CON_KEY).ok()) {
    ctx.CON.clear();
    return cents;
  }
  return PercentOf(cents, ctx.CON->PERCENT.scaled());
}

namespace {

using enum ColumnForm;

// What an item still held is worth by its condition and what it gained
// over what was paid: the values of a price guide's or a set's line.
struct HeldValue {
  // Both in cents. PgQualify() and CsQualify() fill this in run.values; the line columns and
  // HeldAmounts() read it back, so the type stored and the type read must stay the same.
  int64_t value;
  int64_t gain;
};
// The sums of what was paid, what it is worth and the gain, of all three.
struct HeldSums {
  // In cents. The amounts hooks return one of these per kept record, and the group and total
  // columns pick its members out of the sums.
  int64_t paid;
  int64_t value;
  int64_t gain;
};

// ---- PG_MENU: price guides, grouped by company ---------------------------------

int PgSelect(ReportRun& run) { return SEL_PGYRNUM(run.ctx); }

ReadPlan PgStart(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  // The selected company is kept here as text because reading on replaces the record buffer;
  // PgQualify() and the title both use this copy.
  run.saved_text = ctx.name.str();
  ctx.PRG->CONAME = ctx.name.raw();
  // With a company selected, reading starts from the name just put in the key buffer, so earlier
  // companies are never read. A blank name reads from the start of the key.
  return {.key = PRG::PRG_KEY, .at_buffer = !ctx.name.blank()};
}

// The company as selected, centred under the name.
constexpr auto kPgTitleLine = TitleLine(32, "PRICE GUIDE REPORT");
// Centred in 15 columns: BECKETT has 7 letters and so gets 4 spaces before it. With no company
// selected the line prints empty but still takes its place in the title.
constexpr ReportColumn kPgTitleCompany[] = {{.col = 34,
                                             .value = ColumnValue::kSavedText,
                                             .name = "COMPANY",
                                             .form = kCentred,
                                             .width = 15}};
constexpr ReportLine kPgTitle[] = {{}, kPgTitleLine, kPgTitleCompany, kForYearLine, {}};

constexpr ReportColumn kPgHeading[] = {
    Label(8, "COMPANY         ISSUE  DATE         COND       PAID    VALUE  GAIN/LOSS")};
constexpr ReportLine kPgHeader[] = {kPgHeading, {}};

// Leaves out sold guides and those outside the year, and ends the run at another company's guide.
// The value depends on the condition and is worked out once here, for the line and the sums alike.
Verdict PgQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (ctx.PRG->SOLDYN == "Y") return Verdict::kSkip;
  if (FailsYearRule(run, YearOfDate(ctx.PRG->DATE.get()))) return Verdict::kSkip;
  // Ending instead of skipping relies on the key keeping a company's guides together. The test
  // comes after the two skips, so a sold guide of the next company is passed over and the first
  // one that gets this far ends the run. Without a selection nothing ends it early.
  if (!run.saved_text.empty() && ctx.PRG->CONAME != run.saved_text) return Verdict::kEnd;
  int64_t value = ValueByCondition(ctx, ctx.PRG->CONDIT.raw(), ctx.PRG->VALUE.scaled());
  // The gain is measured against the reduced value: 500 at 80 percent, bought for 295, gains 105.
  // A loss comes out negative.
  run.values = Amounts::Of(HeldValue{.value = value, .gain = value - ctx.PRG->PAID.scaled()});
  return Verdict::kKeep;
}

// Paid comes straight from the record, while value and gain come from what PgQualify() left in
// run.values, because the value on file is not yet reduced by condition.
constexpr ReportColumn kPgLine[] = {
    Running(1, 5),
    Field(8, "PRG:CONAME", kText, 15),
    Field(25, "PRG:ISSUE", kInteger, 3),
    Field(31, "PRG:DATE", kDate),
    Field(44, "PRG:CONDIT", kText, 4),
    Field(52, "PRG:PAID", kMoney, 7),
    RecordAmount<&HeldValue::value>(61, "VALUE", kMoney, 7),
    RecordAmount<&HeldValue::gain>(70, "GAIN/LOSS", kMoney, 8),
};
constexpr ReportLine kPgDetail[] = {kPgLine};

// The line's paid and its values summed, as of any item still held.
Amounts HeldAmounts(int64_t paid, const ReportRun& run) {
  // Needs the HeldValue of the same record, so it may be used only in reports whose qualify step
  // stores one.
  const HeldValue v = run.values.as<HeldValue>();
  return Amounts::Of(HeldSums{.paid = paid, .value = v.value, .gain = v.gain});
}

Amounts PgAmounts(ReportRun& run) { return HeldAmounts(run.ctx.PRG->PAID.scaled(), run); }

// A change in this text closes one company's group and prints its footer; it works because the
// records arrive in company order.
std::string PgGroup(ReportRun& run) { return run.ctx.PRG->CONAME.str(); }

// Each sum starts one column before the line's amount and is one wider, so the right edges agree:
// 52 with width 7 and 51 with width 8 both end in column 58.
constexpr ReportColumn kPgGroupSums[] = {
    Label(22, "Total Gain/Loss By Company"),
    GroupAmount<&HeldSums::paid>(51, "PAID", kMoney, 8),
    GroupAmount<&HeldSums::value>(60, "VALUE", kMoney, 8),
    GroupAmount<&HeldSums::gain>(69, "GAIN/LOSS", kMoney, 9),
};
constexpr ReportLine kPgGroupFooter[] = {{}, kPgGroupSums, {}, {}};

// One column wider again than the group sums, with the same right edges: paid starts at 50 with
// width 9 and still ends in column 58.
constexpr ReportColumn kPgSums[] = {
    Label(23, "Total Gain/Loss By Report"),
    TotalAmount<&HeldSums::paid>(50, "PAID", kMoney, 9),
    TotalAmount<&HeldSums::value>(59, "VALUE", kMoney, 9),
    TotalAmount<&HeldSums::gain>(68, "GAIN/LOSS", kMoney, 10),
};
constexpr ReportLine kPgTotals[] = {{}, kPgSums};

// ---- CS_ALLCS: every complete set still held ------------------------------------

ReadPlan CsStart(ReportRun&) { return {.key = STI::SET_KEY}; }

constexpr auto kCsTitleLine = TitleLine(32, "ALL COMPLETE SETS");
// There is no year line, as this report has no select step and CsQualify() applies no year rule.
constexpr ReportLine kCsTitle[] = {kCsTitleLine, {}};

constexpr ReportColumn kCsHeading1[] = {
    Label(10, "CODE   START  END  STORED      COND  PURCHASE     VALUE      GAIN/")};
// The second half of a two-line heading: AMOUNT stands below PURCHASE and LOSS below GAIN/, so the
// two labels must be moved together.
constexpr ReportColumn kCsHeading2[] = {Label(48, "AMOUNT                 LOSS")};
constexpr ReportLine kCsHeader[] = {kCsHeading1, kCsHeading2, {}};

// Skips sold sets; the rest are valued by condition in the same way as price guides, with PURCOST
// as the amount paid.
Verdict CsQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (ctx.STI->SOLDYN == "Y") return Verdict::kSkip;
  int64_t value = ValueByCondition(ctx, ctx.STI->CONDITION.raw(), ctx.STI->VALUE.scaled());
  run.values = Amounts::Of(HeldValue{.value = value, .gain = value - ctx.STI->PURCOST.scaled()});
  return Verdict::kKeep;
}

// Columns 58 and 70 read a HeldValue, which CsQualify() must have stored for the record being
// printed.
constexpr ReportColumn kCsLine[] = {
    Running(3, 5),
    Field(10, "STI:CODE", kText, 6),
    Field(18, "STI:STNUM", kInteger, 3),
    Field(24, "STI:ENDNUM", kInteger, 3),
    Field(29, "STI:STORED", kText, 10),
    Field(41, "STI:CONDITION", kText, 4),
    Field(46, "STI:PURCOST", kMoney, 10),
    RecordAmount<&HeldValue::value>(58, "VALUE", kMoney, 10),
    RecordAmount<&HeldValue::gain>(70, "GAIN/LOSS", kMoney, 11),
};
constexpr ReportLine kCsDetail[] = {kCsLine};

Amounts CsAmounts(ReportRun& run) { return HeldAmounts(run.ctx.STI->PURCOST.scaled(), run); }

// Each total is one column wider to the left than its amount in kCsLine, so 45 with width 11 ends
// in column 55 just as 46 with width 10 does.
constexpr ReportColumn kCsSums[] = {
    Label(34, "Totals"),
    TotalAmount<&HeldSums::paid>(45, "PURCHASE AMOUNT", kMoney, 11),
    TotalAmount<&HeldSums::value>(57, "VALUE", kMoney, 11),
    TotalAmount<&HeldSums::gain>(69, "GAIN/LOSS", kMoney, 12),
};
constexpr ReportLine kCsTotals[] = {{}, kCsSums};

// ---- RPT_MEM: memorabilia still held ------------------------------------------------

int YearSelect(ReportRun& run) { return SEL_YRNUM(run.ctx); }

ReadPlan MemStart(ReportRun&) { return {.key = MRB::MRB_KEY}; }

constexpr auto kMemTitleLine = TitleLine(32, "MEMORABILIA REPORT");
constexpr ReportLine kMemTitle[] = {{}, kMemTitleLine, kForYearLine, {}};

constexpr ReportColumn kMemHeading1[] = {
    Label(7, "OBJECT     DATE       LOCATION                         PURCHASE    VALUE")};
constexpr ReportColumn kMemHeading2[] = {
    Label(12, "AUTOGRAPHED   GUARANTEED                          AMOUNT")};
constexpr ReportLine kMemHeader[] = {kMemHeading1, kMemHeading2, {}};

// The gain of a memorabilia line: its value over what was paid.
struct MemGain {
  // Value and paid are printed from the record itself, so the gain is the one figure that has to
  // be carried.
  int64_t gain;
};

// Unlike the other two reports, this one does not look up a condition: PURVALUE counts in full.
// Sold items and those outside the year are skipped.
Verdict MemQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (FailsYearRule(run, YearOfDate(ctx.MRB->DATE.get()))) return Verdict::kSkip;
  if (ctx.MRB->SOLDYN == "Y") return Verdict::kSkip;
  run.values = Amounts::Of(MemGain{.gain = ctx.MRB->PURVALUE.scaled() - ctx.MRB->PURAMT.scaled()});
  return Verdict::kKeep;
}

constexpr ReportColumn kMemLine1[] = {
    Running(1, 5),
    Field(7, "MRB:OBJECT", kText, 10),
    Field(18, "MRB:DATE", kDate),
    Field(29, "MRB:LOCATION", kText, 30),
    Field(60, "MRB:PURAMT", kMoney, 10),
    Field(71, "MRB:PURVALUE", kMoney, 10),
};
// The second line of an item. Its gain needs 11 columns from 65, the same place the total gain
// takes in kMemGain, so the two line up.
constexpr ReportColumn kMemLine2[] = {
    Field(12, "MRB:AUTOYN", kText, 1),
    Field(14, "MRB:AUTODATE", kDate),
    Field(30, "MRB:GUARENT", kText, 1),
    Label(51, "Gain/Loss"),
    RecordAmount<&MemGain::gain>(65, "GAIN/LOSS", kMoney, 11),
};
constexpr ReportLine kMemDetail[] = {kMemLine1, kMemLine2, {}};

// Uses HeldSums as the other reports do, though the line's own values are a MemGain; reading
// run.values as HeldValue here would take the wrong type.
Amounts MemAmounts(ReportRun& run) {
  return Amounts::Of(HeldSums{.paid = run.ctx.MRB->PURAMT.scaled(),
                              .value = run.ctx.MRB->PURVALUE.scaled(),
                              .gain = run.values.as<MemGain>().gain});
}

// Works the total out from the two sums: 140.00 of value less 70.00 paid gives 70.00. This equals
// the summed gains, since each gain is the same difference for one item.
int64_t MemTotalGain(const ReportRun& run) {
  const HeldSums sums = run.total.as<HeldSums>();
  return sums.value - sums.paid;
}

constexpr ReportColumn kMemSums[] = {
    Label(26, "TOTAL PURCHASE AMOUNT AND VALUE"),
    TotalAmount<&HeldSums::paid>(60, "PURCHASE AMOUNT", kMoney, 10),
    TotalAmount<&HeldSums::value>(71, "VALUE", kMoney, 10),
};
// Written out as a plain column because its number comes from a function, MemTotalGain(), not from
// a member of the sums.
constexpr ReportColumn kMemGain[] = {
    Label(42, "TOTAL GAIN/LOSS"),
    {.col = 65,
     .value = ColumnValue::kHook,
     .name = "GAIN/LOSS",
     .form = kMoney,
     .width = 11,
     .number = MemTotalGain},
};
constexpr ReportLine kMemTotals[] = {{}, kMemSums, {}, kMemGain};

}  // namespace

namespace {

// The reports of this file, members of the report table (reports.h).
const std::array kReports = {
    ReportMember{
        .name = "PG_MENU",
        .main_file = "PRG",
        .page_length = 51,
        .select = PgSelect,
        .start = PgStart,
        .title = kPgTitle,
        .page_header = kPgHeader,
        .qualify = PgQualify,
        .detail = kPgDetail,
        .amounts = PgAmounts,
        .group_value = PgGroup,
        .group_footer = kPgGroupFooter,
        .totals = kPgTotals,
    },
    ReportMember{
        .name = "CS_ALLCS",
        .main_file = "STI",
        .page_length = 51,
        .start = CsStart,
        .title = kCsTitle,
        .page_header = kCsHeader,
        .qualify = CsQualify,
        .detail = kCsDetail,
        .amounts = CsAmounts,
        .totals = kCsTotals,
    },
    ReportMember{
        .name = "RPT_MEM",
        .main_file = "MRB",
        .page_length = 51,
        .select = YearSelect,
        .start = MemStart,
        .title = kMemTitle,
        .page_header = kMemHeader,
        .qualify = MemQualify,
        .detail = kMemDetail,
        .amounts = MemAmounts,
        .totals = kMemTotals,
    },
};

}  // namespace

// The span points at kReports, which has static storage, so it stays valid after the call and
// nothing is copied.
std::span<const ReportMember> ValueReports() { return kReports; }

}  // namespace dk::rveld
