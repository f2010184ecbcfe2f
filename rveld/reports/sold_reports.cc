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

// Sums of all three: 0 paid, 1 current value, 2 sale amount.

int YearSelect(ReportRun& run) { return SEL_YRNUM(run.ctx); }

Section SoldTitle(const ReportRun& run, int col, int kind_col, std::string_view kind) {
  return {"", TitleLine(run, col, "RETURN ON INVESTMENT"), Line().at(kind_col, kind).str(), ""};
}

Section TotalsLine(const ReportRun& run, int label_col, std::string_view label,
                   const std::array<std::pair<int, int>, 3>& cols_widths) {
  Line line;
  line.at(label_col, label);
  for (size_t k = 0; k < cols_widths.size(); ++k)
    line.at(cols_widths[k].first, MoneyField(run.total[k], cols_widths[k].second));
  return {"", line.str()};
}

// ---- PRT_SLDCS ----------------------------------------------------------------------

ReadPlan SetsStart(ReportRun&) { return {.key = STI::SET_KEY}; }

Section SetsTitle(ReportRun& run) { return SoldTitle(run, 32, 36, "COMPLETE SETS"); }

Section SetsHeader(ReportRun&) {
  return {
      Line().at(7, "CODE   START END  STORED      COND     PURCHASE     CURRENT        SALE").str(),
      Line()
          .at(7, "PURCHASE  DATE        FROM              AMOUNT       VALUE        AMOUNT")
          .str(),
      Line().at(7, "SALE      DATE        SOLD TO ADDRESS").str(), ""};
}

Verdict SetsQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (ctx.STI->SOLDYN != "Y") return Verdict::kSkip;
  if (FailsYearRule(run, YearOfDate(ctx.STI->SALEDATE.get()))) return Verdict::kSkip;
  run.values = {ctx.STI->PURCOST.scaled(),
                ValueByCondition(ctx, ctx.STI->CONDITION.raw(), ctx.STI->VALUE.scaled()),
                ctx.STI->SALEAMT.scaled(), 0};
  return Verdict::kKeep;
}

void SetsDetail(ReportRun& run, ReportLayout& body) {
  const StinfRecord& sti = run.ctx.STI.rec();
  body.print(
      {Line()
           .at(1, IntField(run.running, 5))
           .at(7, TextField(sti.CODE.raw(), 6))
           .at(15, IntField(sti.STNUM.scaled(), 3))
           .at(20, IntField(sti.ENDNUM.scaled(), 3))
           .at(25, TextField(sti.STORED.raw(), 10))
           .at(37, TextField(sti.CONDITION.raw(), 4))
           .at(44, MoneyField(run.values[0], 10))
           .at(57, MoneyField(run.values[1], 10))
           .at(70, MoneyField(run.values[2], 10))
           .str(),
       "",
       Line().at(15, DateField(sti.PURDATE.get())).at(29, TextField(sti.PURFROM.raw(), 30)).str(),
       "",
       Line().at(15, DateField(sti.SALEDATE.get())).at(29, TextField(sti.SALETO.raw(), 30)).str(),
       Line().at(29, TextField(sti.SALEADD.raw(), 30)).str(),
       Line()
           .at(29, TextField(sti.SALECITY.raw(), 15))
           .at(45, TextField(sti.SALEST.raw(), 2))
           .at(49, ZipField(sti.SALEZIP.get()))
           .at(61, PhoneField(sti.SALEPHONE.scaled()))
           .str(),
       ""});
}

Section SetsTotals(ReportRun& run) {
  return TotalsLine(run, 18, "TOTALS BY REPORT", {{{42, 12}, {55, 12}, {68, 12}}});
}

// ---- PRT_SLDM -----------------------------------------------------------------------

ReadPlan MemStart(ReportRun&) { return {.key = MRB::MRB_KEY}; }

Section MemTitle(ReportRun& run) { return SoldTitle(run, 31, 35, "MEMORABILIA"); }

Section MemHeader(ReportRun&) {
  return {Line().at(10, "OBJECT        DATE        PURCHASE      CURRENT        SALE").str(),
          Line().at(37, "AMOUNT        VALUE        AMOUNT").str(), ""};
}

Verdict MemQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (ctx.MRB->SOLDYN != "Y") return Verdict::kSkip;
  if (FailsYearRule(run, YearOfDate(ctx.MRB->SOLDDATE.get()))) return Verdict::kSkip;
  run.values = {ctx.MRB->PURAMT.scaled(), ctx.MRB->PURVALUE.scaled(), ctx.MRB->SOLDAMT.scaled(), 0};
  return Verdict::kKeep;
}

void MemDetail(ReportRun& run, ReportLayout& body) {
  const MemorbilRecord& mrb = run.ctx.MRB.rec();
  body.print({Line()
                  .at(2, IntField(run.running, 5))
                  .at(10, TextField(mrb.OBJECT.raw(), 10))
                  .at(21, DateField(mrb.SOLDDATE.get()))
                  .at(34, MoneyField(run.values[0], 10))
                  .at(47, MoneyField(run.values[1], 10))
                  .at(60, MoneyField(run.values[2], 11))
                  .str(),
              "", Line().at(19, TextField(mrb.SOLDTO.raw(), 30)).str(),
              Line().at(19, TextField(mrb.SOLDADD.raw(), 30)).str(),
              Line()
                  .at(19, TextField(mrb.SOLDCITY.raw(), 15))
                  .at(36, TextField(mrb.SOLDST.raw(), 2))
                  .at(40, ZipField(mrb.SOLDZIP.get()))
                  .str(),
              Line().at(19, PhoneField(mrb.SOLDPHONE.scaled())).str(), ""});
}

Section MemTotals(ReportRun& run) {
  return TotalsLine(run, 14, "TOTALS BY REPORT", {{{32, 12}, {45, 12}, {59, 12}}});
}

// ---- PRT_SLDPG ----------------------------------------------------------------------

ReadPlan GuideStart(ReportRun&) { return {.key = PRG::PRG_KEY}; }

Section GuideTitle(ReportRun& run) { return SoldTitle(run, 31, 35, "PRICE GUIDES"); }

Section GuideHeader(ReportRun&) {
  return {Line().at(14, "COMPANY         ISSUE    DATE       PURCHASE  CURRENT      SALE").str(),
          Line().at(51, "AMOUNT    VALUE      AMOUNT").str(),
          Line().at(16, "SALE DATE     TO").str(), ""};
}

Verdict GuideQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (ctx.PRG->SOLDYN != "Y") return Verdict::kSkip;
  if (FailsYearRule(run, YearOfDate(ctx.PRG->DATE.get()))) return Verdict::kSkip;
  run.values = {ctx.PRG->PAID.scaled(),
                ValueByCondition(ctx, ctx.PRG->CONDIT.raw(), ctx.PRG->VALUE.scaled()),
                ctx.PRG->SOLDAMT.scaled(), 0};
  return Verdict::kKeep;
}

void GuideDetail(ReportRun& run, ReportLayout& body) {
  const PrguidesRecord& prg = run.ctx.PRG.rec();
  body.print(
      {Line()
           .at(4, IntField(run.running, 5))
           .at(14, TextField(prg.CONAME.raw(), 15))
           .at(31, IntField(prg.ISSUE.scaled(), 3))
           .at(37, DateField(prg.DATE.get()))
           .at(50, MoneyField(run.values[0], 7))
           .at(60, MoneyField(run.values[1], 7))
           .at(69, MoneyField(run.values[2], 10))
           .str(),
       "",
       Line().at(17, DateField(prg.SOLDDATE.get())).at(30, TextField(prg.SOLDTO.raw(), 30)).str(),
       Line().at(30, TextField(prg.SOLDADD.raw(), 30)).str(),
       Line()
           .at(30, TextField(prg.SOLDCITY.raw(), 15))
           .at(47, TextField(prg.SOLDST.raw(), 2))
           .at(51, ZipField(prg.SOLDZIP.get()))
           .str(),
       Line().at(30, PhoneField(prg.SOLDPHONE.scaled())).str(), ""});
}

Section GuideTotals(ReportRun& run) {
  return TotalsLine(run, 26, "TOTALS FOR REPORT", {{{48, 9}, {58, 9}, {68, 11}}});
}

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
        .title = SetsTitle,
        .page_header = SetsHeader,
        .qualify = SetsQualify,
        .detail = SetsDetail,
        .amounts = ValuesAsAmounts,
        .totals = SetsTotals,
    },
    ReportMember{
        .name = "PRT_SLDM",
        .main_file = "MRB",
        .page_length = 52,
        .select = YearSelect,
        .start = MemStart,
        .title = MemTitle,
        .page_header = MemHeader,
        .qualify = MemQualify,
        .detail = MemDetail,
        .amounts = ValuesAsAmounts,
        .totals = MemTotals,
    },
    ReportMember{
        .name = "PRT_SLDPG",
        .main_file = "PRG",
        .page_length = 49,
        .select = YearSelect,
        .start = GuideStart,
        .title = GuideTitle,
        .page_header = GuideHeader,
        .qualify = GuideQualify,
        .detail = GuideDetail,
        .amounts = ValuesAsAmounts,
        .totals = GuideTotals,
    },
};

}  // namespace

std::span<const ReportMember> SoldReports() { return kReports; }

}  // namespace dk::rveld
