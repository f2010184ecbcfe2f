// PRT_WSL, the wish list of cards without a copy in the inventory, and
// PRT_PERVAL, the cards that mean something to the collector.
#include <algorithm>
#include <span>

#include "data/values.h"
#include <array>

#include "rveld/reports/report_format.h"
#include "rveld/reports/reports.h"
#include "rveld/reports/selection_screens.h"

namespace dk::rveld {

namespace {

int YearSelect(ReportRun& run) { return SEL_YRNUM(run.ctx); }

ReadPlan WslStart(ReportRun&) { return {.key = CAR::YEAR_KEY}; }

Section WslTitle(ReportRun& run) { return {"", TitleLine(run, 34, "CARD WISH LIST")}; }

Section WslHeader(ReportRun&) {
  return {"", Line().at(16, "PLAYER                             YEAR  COMPANY  NUMBER").str(),
          Line().at(18, "TEAM             ABBREV.  SET     SUBSET  ROOKIE").str(), ""};
}

Verdict WslQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (FailsYearRule(run, ctx.CAR->YEAR.get())) return Verdict::kSkip;
  // A card is wished for while its first inventory line holds no copy.
  ctx.INV->UNIQUENUM = ctx.CAR->UNIQUENUM.get();
  if (ctx.INV.get(INV::INV_KEY4).ok() && ctx.INV->QUANTITY.get() != 0) return Verdict::kSkip;
  LookUpPlayer(ctx, ctx.CAR->NAMENUM.get());
  return Verdict::kKeep;
}

void WslDetail(ReportRun& run, ReportLayout& body) {
  const CardRecord& car = run.ctx.CAR.rec();
  body.print({"",
              Line()
                  .at(8, IntField(run.running, 5))
                  .at(16, TextField(NameOfPlayer(run.ctx), 30))
                  .at(51, IntField(car.YEAR.get(), 4))
                  .at(60, TextField(car.MANUFACTURER.raw(), 1))
                  .at(67, IntField(car.CARDNUMB.get(), 4))
                  .str(),
              Line()
                  .at(18, TextField(car.TEAM.raw(), 15))
                  .at(35, TextField(car.ABR.raw(), 6))
                  .at(44, TextField(car.SET.raw(), 6))
                  .at(52, TextField(car.SUBSET.raw(), 6))
                  .at(60, TextField(car.ROOKIE.raw(), 4))
                  .str()});
}

// ---- PRT_PERVAL ------------------------------------------------------------------
// run.value_text: the player's name as printed.

ReadPlan PerStart(ReportRun&) { return {.key = PER::PER_KEY2}; }

Section PerTitle(ReportRun& run) {
  return {"", "", TitleLine(run, 31, "PERSONAL VALUE REPORT"), ""};
}

Section PerHeader(ReportRun&) {
  return {
      Line().at(8, "PLAYER                          YEAR  COMP  NUMBER  LABEL  COND  DEFECT").str(),
      Line().at(8, "WHERE RECEIVED                  HOW RECEIVED").str(),
      Line().at(8, "SENTIMENTAL VALUE               WHY IT MEANS SO MUCH").str(), ""};
}

Verdict PerQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (FailsYearRule(run, ctx.PER->CARDYR.get())) return Verdict::kSkip;
  ctx.PLA->NAMENUM = ctx.PER->NAMENUM.get();
  if (ctx.PLA.get(PLA::PLA_KEY).ok()) {
    run.value_text = NameOfPlayer(ctx);
  } else {
    ctx.PLA.clear();
    run.value_text = "PLAYERS NAME NOT FOUND";
  }
  ctx.CAR->UNIQUENUM = ctx.PER->UNIQUENUM.get();
  if (!ctx.CAR.get(CAR::CARD_UNIQUE).ok()) ctx.CAR.clear();
  ctx.INV->INVUNIQUE = ctx.PER->INVUNIQUE.get();
  if (!ctx.INV.get(INV::INV_KEY2).ok()) ctx.INV.clear();
  return Verdict::kKeep;
}

// The memo holds three lines of 30 characters.
std::string_view MemoLine(std::span<const char> memo, int n) {
  size_t from = static_cast<size_t>(n) * 30;
  if (from >= memo.size()) return {};
  return std::string_view(memo.data() + from, std::min<size_t>(30, memo.size() - from));
}

void PerDetail(ReportRun& run, ReportLayout& body) {
  RveldContext& ctx = run.ctx;
  const PervalRecord& per = ctx.PER.rec();
  std::span<const char> memo = ctx.PER.memo();
  body.print(
      {Line()
           .at(1, IntField(run.running, 5))
           .at(8, TextField(run.value_text, 30))
           .at(40, IntField(per.CARDYR.get(), 4))
           .at(47, TextField(ctx.CAR->MANUFACTURER.raw(), 1))
           .at(53, IntField(ctx.CAR->CARDNUMB.get(), 4))
           .at(60, TextField(per.INVLABEL.raw(), 5))
           .at(67, TextField(ctx.INV->COND.raw(), 4))
           .at(74, TextField(ctx.INV->DEFECTS.raw(), 6))
           .str(),
       Line().at(8, TextField(per.WHERE.raw(), 30)).at(40, TextField(per.HOW.raw(), 30)).str(),
       Line()
           .at(8, TextField(per.VALUE.raw(), 30))
           .at(40, TextField(MemoLine(memo, 0), 30))
           .str()});
  int last = 0;
  for (int n = 1; n < 3; ++n)
    if (MemoLine(memo, n).find_first_not_of(' ') != std::string_view::npos) last = n;
  for (int n = 1; n <= last; ++n)
    body.print({Line().at(40, TextField(MemoLine(memo, n), 30)).str()});
  body.print({""});
}

}  // namespace

namespace {

// The reports of this file, members of the report table (reports.h).
const std::array kReports = {
    ReportMember{
        .name = "PRT_PERVAL",
        .main_file = "PER",
        .page_length = 50,
        .select = YearSelect,
        .start = PerStart,
        .title = PerTitle,
        .page_header = PerHeader,
        .qualify = PerQualify,
        .detail = PerDetail,
    },
    ReportMember{
        .name = "PRT_WSL",
        .main_file = "CAR",
        .page_length = 50,
        .select = YearSelect,
        .start = WslStart,
        .title = WslTitle,
        .page_header = WslHeader,
        .qualify = WslQualify,
        .detail = WslDetail,
    },
};

}  // namespace

std::span<const ReportMember> CardReports() { return kReports; }

}  // namespace dk::rveld
