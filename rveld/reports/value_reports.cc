// The reports on what the collection's price guides, complete sets and
// memorabilia cost and are worth: PG_MENU, CS_ALLCS and RPT_MEM.
#include <array>

#include "rveld/reports/report_format.h"
#include "rveld/reports/reports.h"
#include "rveld/reports/selection_screens.h"

namespace dk::rveld {

int64_t ValueByCondition(RveldContext& ctx, std::string_view condition, int64_t cents) {
  ctx.CON->CODE = condition;
  if (!ctx.CON.get(CON::CON_KEY).ok()) {
    ctx.CON.clear();
    return cents;
  }
  return PercentOf(cents, ctx.CON->PERCENT.scaled());
}

namespace {

// ---- PG_MENU: price guides, grouped by company ---------------------------------
// Sums: 0 paid, 1 value, 2 gain/loss. Values: 0 value, 1 gain/loss.

int PgSelect(ReportRun& run) { return SEL_PGYRNUM(run.ctx); }

ReadPlan PgStart(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  run.saved_text = ctx.name.str();
  ctx.PRG->CONAME = ctx.name.raw();
  return {.key = PRG::PRG_KEY, .at_buffer = !ctx.name.blank()};
}

Section PgTitle(ReportRun& run) {
  return {"", TitleLine(run, 32, "PRICE GUIDE REPORT"),
          Line().at(34, CentredField(run.saved_text, 15)).str(),
          Line().at(3, "FOR YEAR:").at(13, IntField(run.ctx.year.scaled(), 4)).str(), ""};
}

Section PgHeader(ReportRun&) {
  return {
      Line().at(8, "COMPANY         ISSUE  DATE         COND       PAID    VALUE  GAIN/LOSS").str(),
      ""};
}

Verdict PgQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (ctx.PRG->SOLDYN == "Y") return Verdict::kSkip;
  if (FailsYearRule(run, YearOfDate(ctx.PRG->DATE.get()))) return Verdict::kSkip;
  if (!run.saved_text.empty() && ctx.PRG->CONAME != run.saved_text) return Verdict::kEnd;
  int64_t value = ValueByCondition(ctx, ctx.PRG->CONDIT.raw(), ctx.PRG->VALUE.scaled());
  run.values = {value, value - ctx.PRG->PAID.scaled()};
  return Verdict::kKeep;
}

void PgDetail(ReportRun& run, ReportLayout& body) {
  const PrguidesRecord& prg = run.ctx.PRG.rec();
  body.print({Line()
                  .at(1, IntField(run.running, 5))
                  .at(8, TextField(prg.CONAME.raw(), 15))
                  .at(25, IntField(prg.ISSUE.scaled(), 3))
                  .at(31, DateField(prg.DATE.get()))
                  .at(44, TextField(prg.CONDIT.raw(), 4))
                  .at(52, MoneyField(prg.PAID.scaled(), 7))
                  .at(61, MoneyField(run.values[0], 7))
                  .at(70, MoneyField(run.values[1], 8))
                  .str()});
}

Amounts PgAmounts(ReportRun& run) {
  return {run.ctx.PRG->PAID.scaled(), run.values[0], run.values[1], 0};
}

std::string PgGroup(ReportRun& run) { return run.ctx.PRG->CONAME.str(); }

Section PgGroupFooter(ReportRun& run) {
  return {"",
          Line()
              .at(22, "Total Gain/Loss By Company")
              .at(51, MoneyField(run.group[0], 8))
              .at(60, MoneyField(run.group[1], 8))
              .at(69, MoneyField(run.group[2], 9))
              .str(),
          "", ""};
}

Section PgTotals(ReportRun& run) {
  return {"", Line()
                  .at(23, "Total Gain/Loss By Report")
                  .at(50, MoneyField(run.total[0], 9))
                  .at(59, MoneyField(run.total[1], 9))
                  .at(68, MoneyField(run.total[2], 10))
                  .str()};
}

// ---- CS_ALLCS: every complete set still held ------------------------------------
// Sums: 0 cost, 1 value, 2 gain/loss.

ReadPlan CsStart(ReportRun&) { return {.key = STI::SET_KEY}; }

Section CsTitle(ReportRun& run) { return {TitleLine(run, 32, "ALL COMPLETE SETS", 11), ""}; }

Section CsHeader(ReportRun&) {
  return {Line().at(10, "CODE   START  END  STORED      COND  PURCHASE     VALUE      GAIN/").str(),
          Line().at(48, "AMOUNT                 LOSS").str(), ""};
}

Verdict CsQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (ctx.STI->SOLDYN == "Y") return Verdict::kSkip;
  int64_t value = ValueByCondition(ctx, ctx.STI->CONDITION.raw(), ctx.STI->VALUE.scaled());
  run.values = {value, value - ctx.STI->PURCOST.scaled()};
  return Verdict::kKeep;
}

void CsDetail(ReportRun& run, ReportLayout& body) {
  const StinfRecord& sti = run.ctx.STI.rec();
  body.print({Line()
                  .at(3, IntField(run.running, 5))
                  .at(10, TextField(sti.CODE.raw(), 6))
                  .at(18, IntField(sti.STNUM.scaled(), 3))
                  .at(24, IntField(sti.ENDNUM.scaled(), 3))
                  .at(29, TextField(sti.STORED.raw(), 10))
                  .at(41, TextField(sti.CONDITION.raw(), 4))
                  .at(46, MoneyField(sti.PURCOST.scaled(), 10))
                  .at(58, MoneyField(run.values[0], 10))
                  .at(70, MoneyField(run.values[1], 11))
                  .str()});
}

Amounts CsAmounts(ReportRun& run) {
  return {run.ctx.STI->PURCOST.scaled(), run.values[0], run.values[1], 0};
}

Section CsTotals(ReportRun& run) {
  return {"", Line()
                  .at(34, "Totals")
                  .at(45, MoneyField(run.total[0], 11))
                  .at(57, MoneyField(run.total[1], 11))
                  .at(69, MoneyField(run.total[2], 12))
                  .str()};
}

// ---- RPT_MEM: memorabilia still held ------------------------------------------------
// Sums: 0 purchase amount, 1 value, 2 gain/loss.

int YearSelect(ReportRun& run) { return SEL_YRNUM(run.ctx); }

ReadPlan MemStart(ReportRun&) { return {.key = MRB::MRB_KEY}; }

Section MemTitle(ReportRun& run) { return {"", TitleLine(run, 32, "MEMORABILIA REPORT"), ""}; }

Section MemHeader(ReportRun&) {
  return {Line()
              .at(7, "OBJECT     DATE       LOCATION                         PURCHASE    VALUE")
              .str(),
          Line().at(12, "AUTOGRAPHED   GUARANTEED                          AMOUNT").str(), ""};
}

Verdict MemQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (FailsYearRule(run, YearOfDate(ctx.MRB->DATE.get()))) return Verdict::kSkip;
  if (ctx.MRB->SOLDYN == "Y") return Verdict::kSkip;
  run.values = {ctx.MRB->PURVALUE.scaled() - ctx.MRB->PURAMT.scaled()};
  return Verdict::kKeep;
}

void MemDetail(ReportRun& run, ReportLayout& body) {
  const MemorbilRecord& mrb = run.ctx.MRB.rec();
  body.print({Line()
                  .at(1, IntField(run.running, 5))
                  .at(7, TextField(mrb.OBJECT.raw(), 10))
                  .at(18, DateField(mrb.DATE.get()))
                  .at(29, TextField(mrb.LOCATION.raw(), 30))
                  .at(60, MoneyField(mrb.PURAMT.scaled(), 10))
                  .at(71, MoneyField(mrb.PURVALUE.scaled(), 10))
                  .str(),
              Line()
                  .at(12, TextField(mrb.AUTOYN.raw(), 1))
                  .at(14, DateField(mrb.AUTODATE.get()))
                  .at(30, TextField(mrb.GUARENT.raw(), 1))
                  .at(51, "Gain/Loss")
                  .at(65, MoneyField(run.values[0], 11))
                  .str(),
              ""});
}

Amounts MemAmounts(ReportRun& run) {
  return {run.ctx.MRB->PURAMT.scaled(), run.ctx.MRB->PURVALUE.scaled(), run.values[0], 0};
}

Section MemTotals(ReportRun& run) {
  return {
      "",
      Line()
          .at(26, "TOTAL PURCHASE AMOUNT AND VALUE")
          .at(60, MoneyField(run.total[0], 10))
          .at(71, MoneyField(run.total[1], 10))
          .str(),
      "",
      Line().at(42, "TOTAL GAIN/LOSS").at(65, MoneyField(run.total[1] - run.total[0], 11)).str()};
}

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
        .title = PgTitle,
        .page_header = PgHeader,
        .qualify = PgQualify,
        .detail = PgDetail,
        .amounts = PgAmounts,
        .group_value = PgGroup,
        .group_footer = PgGroupFooter,
        .totals = PgTotals,
    },
    ReportMember{
        .name = "CS_ALLCS",
        .main_file = "STI",
        .page_length = 51,
        .start = CsStart,
        .title = CsTitle,
        .page_header = CsHeader,
        .qualify = CsQualify,
        .detail = CsDetail,
        .amounts = CsAmounts,
        .totals = CsTotals,
    },
    ReportMember{
        .name = "RPT_MEM",
        .main_file = "MRB",
        .page_length = 51,
        .select = YearSelect,
        .start = MemStart,
        .title = MemTitle,
        .page_header = MemHeader,
        .qualify = MemQualify,
        .detail = MemDetail,
        .amounts = MemAmounts,
        .totals = MemTotals,
    },
};

}  // namespace

std::span<const ReportMember> ValueReports() { return kReports; }

}  // namespace dk::rveld
