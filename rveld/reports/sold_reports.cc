// Return on investment of what was sold: PRT_SLDCS (complete sets),
// PRT_SLDM (memorabilia) and PRT_SLDPG (price guides). Only sold items
// print; each line shows what was paid, what the item was worth and what
// it fetched, and who bought it.
#include <array>

#include "rveld/reports/report_format.h"
#include "rveld/reports/reports.h"
#include "rveld/reports/selection_screens.h"

namespace dk::rveld {

namespace {

using enum ColumnForm;

// What was paid for a sold item, what it was worth and what it fetched:
// the values of each line and the sums of the report, in all three.
struct SoldSums {
  // The three amounts are scaled integers, as .scaled() gives them, so adding line after line into
  // the report's sums loses nothing to rounding.
  int64_t paid;
  // Sets and price guides pass the stored value through ValueByCondition first; memorabilia puts
  // in its stored value unchanged.
  int64_t value;
  int64_t sale;
};

// Each of the three members in kReports names this as its .select, so a change here changes the
// selection of all three reports.
int YearSelect(ReportRun& run) { return SEL_YRNUM(run.ctx); }

// ---- PRT_SLDCS ----------------------------------------------------------------------

ReadPlan SetsStart(ReportRun&) { return {.key = STI::SET_KEY}; }

// Columns count from 1. The 20 letters fill columns 32 to 51 and the 13 of COMPLETE SETS below
// fill 36 to 48, which centres both near column 42.
constexpr auto kSetsTitleLine = TitleLine(32, "RETURN ON INVESTMENT");
constexpr ReportColumn kSetsTitleWhat[] = {Label(36, "COMPLETE SETS")};
constexpr ReportLine kSetsTitle[] = {{}, kSetsTitleLine, kSetsTitleWhat, {}};

// One label carries the whole row, so the spaces inside it do the aligning. STORED begins 18
// characters in, at column 7 + 18 = 25, where kSetsLine1 prints STI:STORED. Moving a field means
// respacing this text as well.
constexpr ReportColumn kSetsHeading1[] = {
    Label(7, "CODE   START END  STORED      COND     PURCHASE     CURRENT        SALE")};
// The left part names the purchase line of the detail, with FROM at column 7 + 22 = 29 above
// STI:PURFROM. The right part is the second row of the amount headings begun in kSetsHeading1.
constexpr ReportColumn kSetsHeading2[] = {
    Label(7, "PURCHASE  DATE        FROM              AMOUNT       VALUE        AMOUNT")};
constexpr ReportColumn kSetsHeading3[] = {Label(7, "SALE      DATE        SOLD TO ADDRESS")};
constexpr ReportLine kSetsHeader[] = {kSetsHeading1, kSetsHeading2, kSetsHeading3, {}};

// Decides whether the current set prints and, if so, leaves its amounts in run.values. They have
// to be a SoldSums, because the amount columns of the line and of the totals are bound to its
// members.
Verdict SetsQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  // Anything but "Y" skips the set, so a blank mark counts as not sold.
  if (ctx.STI->SOLDYN != "Y") return Verdict::kSkip;
  // The year tested is that of the sale, not of the purchase: a set bought in 1990 and sold in
  // 1993 belongs to 1993.
  if (FailsYearRule(run, YearOfDate(ctx.STI->SALEDATE.get()))) return Verdict::kSkip;
  // Filled only after both tests have passed, so a skipped set never gets as far as
  // ValueByCondition.
  run.values = Amounts::Of(
      SoldSums{.paid = ctx.STI->PURCOST.scaled(),
               .value = ValueByCondition(ctx, ctx.STI->CONDITION.raw(), ctx.STI->VALUE.scaled()),
               .sale = ctx.STI->SALEAMT.scaled()});
  return Verdict::kKeep;
}

// Each amount's right edge is column + width - 1, here 53, 66 and 79. kSetsSums ends its columns
// at the same places, so the two tables have to change together.
constexpr ReportColumn kSetsLine1[] = {
    Running(1, 5),
    Field(7, "STI:CODE", kText, 6),
    Field(15, "STI:STNUM", kInteger, 3),
    Field(20, "STI:ENDNUM", kInteger, 3),
    Field(25, "STI:STORED", kText, 10),
    Field(37, "STI:CONDITION", kText, 4),
    RecordAmount<&SoldSums::paid>(44, "PURCHASE AMOUNT", kMoney, 10),
    RecordAmount<&SoldSums::value>(57, "CURRENT VALUE", kMoney, 10),
    RecordAmount<&SoldSums::sale>(70, "SALE AMOUNT", kMoney, 10),
};
constexpr ReportColumn kSetsBought[] = {Field(15, "STI:PURDATE", kDate),
                                        Field(29, "STI:PURFROM", kText, 30)};
// Same columns as kSetsBought, so the purchase and sale dates, and the seller and buyer, stand
// under each other.
constexpr ReportColumn kSetsSold[] = {Field(15, "STI:SALEDATE", kDate),
                                      Field(29, "STI:SALETO", kText, 30)};
constexpr ReportColumn kSetsAddress[] = {Field(29, "STI:SALEADD", kText, 30)};
constexpr ReportColumn kSetsCity[] = {
    Field(29, "STI:SALECITY", kText, 15),
    Field(45, "STI:SALEST", kText, 2),
    Field(49, "STI:SALEZIP", kZip),
    Field(61, "STI:SALEPHONE", kPhone),
};
// Each {} is a blank line, so a set takes eight lines, the last one parting it from the next set.
// Adding a line here leaves room for fewer sets within the member's page_length.
constexpr ReportLine kSetsDetail[] = {kSetsLine1, {},           kSetsBought, {},
                                      kSetsSold,  kSetsAddress, kSetsCity,   {}};

// The sums are two columns wider than the line amounts and start two columns further left: paid
// runs from 42 to 53 here and from 44 to 53 in kSetsLine1.
constexpr ReportColumn kSetsSums[] = {
    Label(18, "TOTALS BY REPORT"),
    TotalAmount<&SoldSums::paid>(42, "PURCHASE AMOUNT", kMoney, 12),
    TotalAmount<&SoldSums::value>(55, "CURRENT VALUE", kMoney, 12),
    TotalAmount<&SoldSums::sale>(68, "SALE AMOUNT", kMoney, 12),
};
constexpr ReportLine kSetsTotals[] = {{}, kSetsSums};

// ---- PRT_SLDM -----------------------------------------------------------------------

ReadPlan MemStart(ReportRun&) { return {.key = MRB::MRB_KEY}; }

// The memorabilia and price guide reports put the name one column left.
constexpr auto kTitleLine = TitleLine(31, "RETURN ON INVESTMENT");
constexpr ReportColumn kMemTitleWhat[] = {Label(35, "MEMORABILIA")};
constexpr ReportLine kMemTitle[] = {{}, kTitleLine, kMemTitleWhat, {}};

// DATE here is the date of the sale, MRB:SOLDDATE. PURCHASE ends at column 43 and CURRENT at 56,
// the right edges of the amounts below them.
constexpr ReportColumn kMemHeading1[] = {
    Label(10, "OBJECT        DATE        PURCHASE      CURRENT        SALE")};
constexpr ReportColumn kMemHeading2[] = {Label(37, "AMOUNT        VALUE        AMOUNT")};
constexpr ReportLine kMemHeader[] = {kMemHeading1, kMemHeading2, {}};

// Follows the same steps as SetsQualify on the MRB record: the sold mark, then the year of the
// sale, then the amounts.
Verdict MemQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (ctx.MRB->SOLDYN != "Y") return Verdict::kSkip;
  if (FailsYearRule(run, YearOfDate(ctx.MRB->SOLDDATE.get()))) return Verdict::kSkip;
  // No condition enters here: PURVALUE goes into the value column just as the record holds it.
  run.values = Amounts::Of(SoldSums{.paid = ctx.MRB->PURAMT.scaled(),
                                    .value = ctx.MRB->PURVALUE.scaled(),
                                    .sale = ctx.MRB->SOLDAMT.scaled()});
  return Verdict::kKeep;
}

// The sale amount is 11 wide against 10 for the other two, so its right edge is 60 + 11 - 1 = 70,
// which kMemSums matches with 59 + 12 - 1.
constexpr ReportColumn kMemLine1[] = {
    Running(2, 5),
    Field(10, "MRB:OBJECT", kText, 10),
    Field(21, "MRB:SOLDDATE", kDate),
    RecordAmount<&SoldSums::paid>(34, "PURCHASE AMOUNT", kMoney, 10),
    RecordAmount<&SoldSums::value>(47, "CURRENT VALUE", kMoney, 10),
    RecordAmount<&SoldSums::sale>(60, "SALE AMOUNT", kMoney, 11),
};
// The buyer's name, address, city and phone all start at column 19, forming one block under the
// item.
constexpr ReportColumn kMemSoldTo[] = {Field(19, "MRB:SOLDTO", kText, 30)};
constexpr ReportColumn kMemAddress[] = {Field(19, "MRB:SOLDADD", kText, 30)};
constexpr ReportColumn kMemCity[] = {
    Field(19, "MRB:SOLDCITY", kText, 15),
    Field(36, "MRB:SOLDST", kText, 2),
    Field(40, "MRB:SOLDZIP", kZip),
};
constexpr ReportColumn kMemPhone[] = {Field(19, "MRB:SOLDPHONE", kPhone)};
// Seven lines an item, blank ones included; the sale date is already on the first line, so the
// block below has no date line.
constexpr ReportLine kMemDetail[] = {kMemLine1, {},        kMemSoldTo, kMemAddress,
                                     kMemCity,  kMemPhone, {}};

constexpr ReportColumn kMemSums[] = {
    Label(14, "TOTALS BY REPORT"),
    TotalAmount<&SoldSums::paid>(32, "PURCHASE AMOUNT", kMoney, 12),
    TotalAmount<&SoldSums::value>(45, "CURRENT VALUE", kMoney, 12),
    TotalAmount<&SoldSums::sale>(59, "SALE AMOUNT", kMoney, 12),
};
constexpr ReportLine kMemTotals[] = {{}, kMemSums};

// ---- PRT_SLDPG ----------------------------------------------------------------------

ReadPlan GuideStart(ReportRun&) { return {.key = PRG::PRG_KEY}; }

constexpr ReportColumn kGuideTitleWhat[] = {Label(35, "PRICE GUIDES")};
constexpr ReportLine kGuideTitle[] = {{}, kTitleLine, kGuideTitleWhat, {}};

// The label starts at column 14, above PRG:CONAME. PURCHASE and CURRENT begin at 50 and 60, the
// first columns of their amounts in kGuideLine1.
constexpr ReportColumn kGuideHeading1[] = {
    Label(14, "COMPANY         ISSUE    DATE       PURCHASE  CURRENT      SALE")};
constexpr ReportColumn kGuideHeading2[] = {Label(51, "AMOUNT    VALUE      AMOUNT")};
// TO stands 14 characters in, at column 16 + 14 = 30, where the buyer's name and address lines
// start.
constexpr ReportColumn kGuideHeading3[] = {Label(16, "SALE DATE     TO")};
constexpr ReportLine kGuideHeader[] = {kGuideHeading1, kGuideHeading2, kGuideHeading3, {}};

Verdict GuideQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (ctx.PRG->SOLDYN != "Y") return Verdict::kSkip;
  if (FailsYearRule(run, YearOfDate(ctx.PRG->DATE.get()))) return Verdict::kSkip;
  // As for sets, the stored value is passed through ValueByCondition, here with the guide's own
  // CONDIT.
  run.values = Amounts::Of(
      SoldSums{.paid = ctx.PRG->PAID.scaled(),
               .value = ValueByCondition(ctx, ctx.PRG->CONDIT.raw(), ctx.PRG->VALUE.scaled()),
               .sale = ctx.PRG->SOLDAMT.scaled()});
  return Verdict::kKeep;
}

// Paid and value have only seven columns here, against ten in the other two reports; the right
// edges are 56, 66 and 78.
constexpr ReportColumn kGuideLine1[] = {
    Running(4, 5),
    Field(14, "PRG:CONAME", kText, 15),
    Field(31, "PRG:ISSUE", kInteger, 3),
    Field(37, "PRG:DATE", kDate),
    RecordAmount<&SoldSums::paid>(50, "PURCHASE AMOUNT", kMoney, 7),
    RecordAmount<&SoldSums::value>(60, "CURRENT VALUE", kMoney, 7),
    RecordAmount<&SoldSums::sale>(69, "SALE AMOUNT", kMoney, 10),
};
constexpr ReportColumn kGuideSoldTo[] = {Field(17, "PRG:SOLDDATE", kDate),
                                         Field(30, "PRG:SOLDTO", kText, 30)};
constexpr ReportColumn kGuideAddress[] = {Field(30, "PRG:SOLDADD", kText, 30)};
constexpr ReportColumn kGuideCity[] = {
    Field(30, "PRG:SOLDCITY", kText, 15),
    Field(47, "PRG:SOLDST", kText, 2),
    Field(51, "PRG:SOLDZIP", kZip),
};
constexpr ReportColumn kGuidePhone[] = {Field(30, "PRG:SOLDPHONE", kPhone)};
constexpr ReportLine kGuideDetail[] = {kGuideLine1, {}, kGuideSoldTo, kGuideAddress, kGuideCity,
                                       kGuidePhone, {}};

// Two columns wider than the line for paid and value but one wider for the sale, so that the edges
// still meet at 56, 66 and 78.
constexpr ReportColumn kGuideSums[] = {
    Label(26, "TOTALS FOR REPORT"),
    TotalAmount<&SoldSums::paid>(48, "PURCHASE AMOUNT", kMoney, 9),
    TotalAmount<&SoldSums::value>(58, "CURRENT VALUE", kMoney, 9),
    TotalAmount<&SoldSums::sale>(68, "SALE AMOUNT", kMoney, 11),
};
constexpr ReportLine kGuideTotals[] = {{}, kGuideSums};

}  // namespace

namespace {

// The reports of this file, members of the report table (reports.h).
const std::array kReports = {
    ReportMember{
        .name = "PRT_SLDCS",
        .main_file = "STI",
        .page_length = 49,
        .select = YearSelect,
        .start = SetsStart,
        .title = kSetsTitle,
        .page_header = kSetsHeader,
        .qualify = SetsQualify,
        .detail = kSetsDetail,
        .amounts = ValuesAsAmounts,
        .totals = kSetsTotals,
    },
    ReportMember{
        .name = "PRT_SLDM",
        .main_file = "MRB",
        .page_length = 52,
        .select = YearSelect,
        .start = MemStart,
        .title = kMemTitle,
        .page_header = kMemHeader,
        .qualify = MemQualify,
        .detail = kMemDetail,
        .amounts = ValuesAsAmounts,
        .totals = kMemTotals,
    },
    ReportMember{
        .name = "PRT_SLDPG",
        .main_file = "PRG",
        .page_length = 49,
        .select = YearSelect,
        .start = GuideStart,
        .title = kGuideTitle,
        .page_header = kGuideHeader,
        .qualify = GuideQualify,
        .detail = kGuideDetail,
        .amounts = ValuesAsAmounts,
        .totals = kGuideTotals,
    },
};

}  // namespace

// The span refers to the namespace-scope array and copies nothing, so it stays valid for the rest
// of the program.
std::span<const ReportMember> SoldReports() { return kReports; }

}  // namespace dk::rveld
