// AUTO_REP: the autographs by purchase price (choice 1), by current value
// (choice 2) or of one player (choice 3).
#include <array>

#include "rveld/reports/report_format.h"
#include "rveld/reports/reports.h"
#include "rveld/reports/selection_screens.h"

namespace dk::rveld {

namespace {

constexpr int kByPurchase = 1, kByValue = 2, kByPlayer = 3;

int Choice(const ReportRun& run) {
  return run.choice == kByValue || run.choice == kByPlayer ? run.choice : kByPurchase;
}

bool Backward(const ReportRun& run) { return run.ctx.order != "L"; }

// The screen asks for no year, so a year left from an earlier report is
// cleared rather than silently applied; the player list asks for no top
// count either.
int Select(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  ctx.team = "";
  ctx.order = "H";
  ctx.guarantee = "Y";
  ctx.year = {};
  ctx.top = {};
  if (Choice(run) != kByPlayer) return SEL_AUTOHL(ctx);
  return SelectPlayer(ctx);
}

ReadPlan Start(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  static constexpr std::string_view kTitles[] = {"PURCHASE PRICE", "CURRENT VALUE", "PLAYER"};
  ctx.title = CentredField(kTitles[Choice(run) - 1], 45);
  run.mark = ctx.PLA->NAMENUM.get();
  switch (Choice(run)) {
    case kByValue:
      return {.key = AUT::AUTO_CV, .build = true, .backward = Backward(run)};
    case kByPlayer:
      ctx.AUT->NAMENUM = static_cast<int32_t>(run.mark);
      return {.key = AUT::AUTO_KEY3, .backward = Backward(run), .at_buffer = !Backward(run)};
    default:
      return {.key = AUT::AUTO_PP, .build = true, .backward = Backward(run)};
  }
}

Section Title(ReportRun& run) {
  return {"", "", TitleLine(run, 32, "AUTOGRAPH REPORT BY"),
          Line().at(19, run.ctx.title.raw()).str(), ""};
}

Section Header(ReportRun&) {
  return {
      Line().at(7, "PLAYER                         GUARANTEED   DATE      PRICE    VALUE").str(),
      Line().at(7, "YEAR COMPANY  TEAM").str(),
      Line().at(7, "PLACE                          STORED                      GAIN").str(), ""};
}

Verdict Qualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (FailsYearRule(run, YearOfDate(ctx.AUT->DATE.get()))) return Verdict::kSkip;
  if (ctx.guarantee == "N" && ctx.AUT->GUARENT == "Y") return Verdict::kSkip;
  if (ctx.guarantee == "O" && (ctx.AUT->GUARENT.blank() || ctx.AUT->GUARENT == "N"))
    return Verdict::kSkip;
  if (Choice(run) == kByPlayer) {
    // Read towards the player: numbers before his are passed over, the
    // first number after his ends the report.
    int64_t num = ctx.AUT->NAMENUM.get();
    bool before = Backward(run) ? num > run.mark : num < run.mark;
    if (before) return Verdict::kSkip;
    if (num != run.mark) return Verdict::kEnd;
  } else {
    LookUpPlayer(ctx, ctx.AUT->NAMENUM.get());
  }
  ctx.CAR->UNIQUENUM = ctx.AUT->CARDNUM.get();
  if (!ctx.CAR.get(CAR::CARD_UNIQUE).ok()) return Verdict::kSkip;
  if (!ctx.team.blank() && ctx.CAR->TEAM != ctx.team.text()) return Verdict::kSkip;
  run.values = {ctx.AUT->PURAMT.scaled(), ctx.AUT->CURVAL.scaled(),
                ctx.AUT->CURVAL.scaled() - ctx.AUT->PURAMT.scaled(), 0};
  return Verdict::kKeep;
}

void Detail(ReportRun& run, ReportLayout& body) {
  RveldContext& ctx = run.ctx;
  const AutogrpsRecord& aut = ctx.AUT.rec();
  body.print({Line()
                  .at(1, IntField(run.running, 5))
                  .at(7, TextField(NameOfPlayer(ctx), 30))
                  .at(41, TextField(aut.GUARENT.raw(), 1))
                  .at(48, DateField(aut.DATE.get()))
                  .at(60, MoneyField(run.values[0], 7))
                  .at(69, MoneyField(run.values[1], 7))
                  .str(),
              Line()
                  .at(7, IntField(ctx.CAR->YEAR.get(), 4))
                  .at(15, TextField(ctx.CAR->MANUFACTURER.raw(), 1))
                  .at(21, TextField(ctx.CAR->TEAM.raw(), 15))
                  .str(),
              Line()
                  .at(7, TextField(aut.LOCATION.raw(), 30))
                  .at(38, TextField(aut.STORED.raw(), 10))
                  .at(65, MoneyField(run.values[2], 7))
                  .str(),
              ""});
}

Section Totals(ReportRun& run) {
  return {"",
          Line()
              .at(34, "TOTAL PRICE AND VALUE")
              .at(59, MoneyField(run.total[0], 8))
              .at(68, MoneyField(run.total[1], 8))
              .str(),
          "", Line().at(40, "TOTAL GAIN/LOSS").at(64, MoneyField(run.total[2], 8)).str()};
}

}  // namespace

namespace {

// The reports of this file, members of the report table (reports.h).
const std::array kReports = {
    ReportMember{
        .name = "AUTO_REP",
        .main_file = "AUT",
        .page_length = 50,
        .top_count = true,
        .select = Select,
        .start = Start,
        .title = Title,
        .page_header = Header,
        .qualify = Qualify,
        .detail = Detail,
        .amounts = ValuesAsAmounts,
        .totals = Totals,
    },
};

}  // namespace

std::span<const ReportMember> AutographReports() { return kReports; }

}  // namespace dk::rveld
