// CS_INDSET (the cards of one complete set, with the missing numbers) and
// the player information reports PI_POS, PI_ROSTER and PI_ABBR.
#include "data/codes.h"
#include <array>

#include "rveld/reports/report_format.h"
#include "rveld/reports/reports.h"
#include "rveld/reports/selection_screens.h"

namespace dk::rveld {

namespace {

// ---- CS_INDSET ---------------------------------------------------------------------
// Values and sums: 0 cost, 1 mint value, 2 gain/loss. run.mark: the card
// number printed last (0 before the first).

int SetSelect(ReportRun& run) { return SEL_CSET(run.ctx); }

ReadPlan SetStart(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  ctx.COM->CODE = ctx.code.raw();
  if (!ctx.COM.get(COM::COM_KEY).ok()) ctx.COM.clear();
  run.mark = 0;
  return {.key = CAR::SET_KEY, .build = true};
}

Section SetTitle(ReportRun& run) {
  return {"", TitleLine(run, 26, "INDIVIDUAL COMPLETE SET REPORT"),
          Line().at(36, "FOR").at(40, TextField(run.ctx.code.raw(), 6)).str(), ""};
}

Section SetHeader(ReportRun& run) {
  const StinfRecord& sti = run.ctx.STI.rec();
  return {
      Line().at(9, "DESCRIPTION                    START  END     COST        VALUE").str(),
      Line()
          .at(9, TextField(run.ctx.COM->DESC.raw(), 30))
          .at(41, IntField(sti.STNUM.scaled(), 3))
          .at(47, IntField(sti.ENDNUM.scaled(), 3))
          .at(52, MoneyField(sti.PURCOST.scaled(), 10))
          .at(64, MoneyField(sti.VALUE.scaled(), 10))
          .str(),
      "",
      Line().at(62, "MINT        GAIN/").str(),
      Line().at(7, "CARD  PLAYER                              COST        VALUE        LOSS").str(),
      ""};
}

Verdict SetQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (ctx.CAR->SET != ctx.code.text()) return Verdict::kSkip;
  ctx.MVA->UNIQUENUM = ctx.CAR->UNIQUENUM.get();
  if (!ctx.MVA.get(MVA::MVAL_KEY4).ok()) ctx.MVA.clear();
  run.values = {ctx.MVA->PURPRICE.scaled(), ctx.MVA->CURVAL.scaled(), ctx.MVA->GAIN2.scaled(), 0};
  LookUpPlayer(ctx, ctx.CAR->NAMENUM.get());
  return Verdict::kKeep;
}

// One line per card number from `first` to `last`; none when last < first.
// The line names the number that is missing.
void PrintMissing(ReportRun& run, ReportLayout& body, int64_t first, int64_t last) {
  if (run.ctx.include_missing != "Y") return;
  for (int64_t number = first; number <= last; ++number)
    body.print({Line().at(7, IntField(number, 4)).at(11, "  CARD MISSING").str()});
}

void SetDetail(ReportRun& run, ReportLayout& body) {
  RveldContext& ctx = run.ctx;
  int64_t number = ctx.CAR->CARDNUMB.get();
  int64_t from = run.running == 1 ? ctx.STI->STNUM.scaled() : run.mark + 1;
  PrintMissing(run, body, from, number - 1);
  run.mark = std::max(run.mark, number);
  body.print({Line()
                  .at(1, IntField(run.running, 5))
                  .at(7, IntField(number, 4))
                  .at(13, TextField(NameOfPlayer(ctx), 30))
                  .at(44, MoneyField(run.values[0], 11))
                  .at(57, MoneyField(run.values[1], 11))
                  .at(71, MoneyField(run.values[2], 9))
                  .str()});
}

// The numbers after the last card present, to the set's end; a set with
// no card present misses every number.
void SetFinish(ReportRun& run, ReportLayout& body) {
  int64_t from = run.running == 1 ? run.ctx.STI->STNUM.scaled() : run.mark + 1;
  PrintMissing(run, body, from, run.ctx.STI->ENDNUM.scaled());
}

Section SetTotals(ReportRun& run) {
  return {"", Line()
                  .at(33, "Totals")
                  .at(43, MoneyField(run.total[0], 12))
                  .at(56, MoneyField(run.total[1], 12))
                  .at(70, MoneyField(run.total[2], 10))
                  .str()};
}

// ---- PI_POS ----------------------------------------------------------------------------
// run.values: 0 the year of the card shown. run.value_text: its team.

int PosSelect(ReportRun& run) { return SEL_PYRNUM(run.ctx); }

ReadPlan PlayersStart(ReportRun&) { return {.key = PLA::PLA_NAME, .also_build = CAR::YRNAME}; }

Section PosTitle(ReportRun& run) {
  return {TitleLine(run, 33, "PLAYER INFORMATION"),
          Line().at(31, "FOR POSITION").at(44, TextField(run.ctx.name.raw(), 15)).str(), "",
          Line().at(3, "FOR YEAR:").at(13, IntField(run.ctx.year.scaled(), 4)).str(), ""};
}

Section PosHeader(ReportRun&) {
  return {Line().at(18, "PLAYER                           TEAM             YEAR").str(), ""};
}

// The player's card of the selected year, or his first card when every
// year is asked for.
bool FindPlayersCard(RveldContext& ctx) {
  ctx.CAR.clear();
  ctx.CAR->NAMENUM = ctx.PLA->NAMENUM.get();
  if (ctx.year.scaled() == 0) return ctx.CAR.get(CAR::NAME_KEY).ok();
  ctx.CAR->YEAR = static_cast<int16_t>(ctx.year.scaled());
  return ctx.CAR.get(CAR::YRNAME).ok();
}

// A blank position selects every player.
Verdict PosQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (!ctx.name.blank() && ctx.PLA->POSITION != ctx.name.text()) return Verdict::kSkip;
  if (FindPlayersCard(ctx)) {
    run.value_text = ctx.CAR->TEAM.str();
    run.values = {ctx.CAR->YEAR.get()};
  } else {
    run.value_text.clear();
    run.values = {};
  }
  return Verdict::kKeep;
}

void PosDetail(ReportRun& run, ReportLayout& body) {
  body.print({Line()
                  .at(11, IntField(run.running, 5))
                  .at(18, TextField(NameOfPlayer(run.ctx), 30))
                  .at(51, TextField(run.value_text, 15))
                  .at(68, IntField(run.values[0], 4))
                  .str()});
}

// ---- PI_ROSTER ------------------------------------------------------------------------

int RosterSelect(ReportRun& run) { return SEL_TYRNUM(run.ctx); }

Section RosterTitle(ReportRun& run) {
  return {TitleLine(run, 28, "PLAYER INFORMATION ROSTER"),
          Line()
              .at(30, "FOR")
              .at(34, IntField(run.ctx.year.scaled(), 4))
              .at(39, TextField(run.ctx.team.raw(), 15))
              .str(),
          ""};
}

Section RosterHeader(ReportRun&) {
  return {Line().at(16, "PLAYER                           POSITION         JERSEY").str(), ""};
}

// The player is on the roster when one of his cards of the year (of any
// year when none was selected) is of the selected team (of any team when
// none was selected); that card's jersey prints.
Verdict RosterQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (!FindPlayersCard(ctx)) return Verdict::kSkip;
  const int32_t player = ctx.PLA->NAMENUM.get();
  const int64_t year = ctx.year.scaled();
  for (;;) {
    if (ctx.team.blank() || ctx.CAR->TEAM == ctx.team.text()) {
      run.values = {ctx.CAR->JERSEY.scaled()};
      return Verdict::kKeep;
    }
    if (!ctx.CAR.next().ok() || ctx.CAR->NAMENUM.get() != player ||
        (year != 0 && ctx.CAR->YEAR.get() != year))
      return Verdict::kSkip;
  }
}

void RosterDetail(ReportRun& run, ReportLayout& body) {
  body.print({Line()
                  .at(8, IntField(run.running, 4))
                  .at(16, TextField(NameOfPlayer(run.ctx), 30))
                  .at(49, TextField(run.ctx.PLA->POSITION.raw(), 15))
                  .at(68, IntField(run.values[0], 2))
                  .str()});
}

// ---- PI_ABBR --------------------------------------------------------------------------

int AbbrSelect(ReportRun& run) { return SEL_INV9(run.ctx); }

ReadPlan AbbrStart(ReportRun&) { return {.key = CAR::ABB_KEY, .build = true}; }

Section AbbrTitle(ReportRun& run) {
  return {TitleLine(run, 33, "PLAYER INFORMATION"), Line().at(36, "ABBREVIATION").str(), "",
          Line().at(3, "FOR YEAR:").at(13, IntField(run.ctx.year.scaled(), 4)).str(), ""};
}

Section AbbrHeader(ReportRun&) {
  return {
      Line().at(10, "YEAR  PLAYER                           TEAM              ABBREVIATION").str(),
      ""};
}

Verdict AbbrQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (ctx.CAR->ABR.blank()) return Verdict::kSkip;
  if (!ctx.code.blank() && ctx.CAR->ABR != ctx.code.text()) return Verdict::kSkip;
  if (FailsYearRule(run, ctx.CAR->YEAR.get())) return Verdict::kSkip;
  LookUpPlayer(ctx, ctx.CAR->NAMENUM.get());
  return Verdict::kKeep;
}

void AbbrDetail(ReportRun& run, ReportLayout& body) {
  const CardRecord& car = run.ctx.CAR.rec();
  body.print({Line()
                  .at(3, IntField(run.running, 4))
                  .at(10, IntField(car.YEAR.get(), 4))
                  .at(16, TextField(NameOfPlayer(run.ctx), 30))
                  .at(49, TextField(car.TEAM.raw(), 15))
                  .at(70, TextField(car.ABR.raw(), 6))
                  .str()});
}

}  // namespace

namespace {

// The reports of this file, members of the report table (reports.h).
const std::array kReports = {
    ReportMember{
        .name = "CS_INDSET",
        .main_file = "CAR",
        .page_length = 48,
        .select = SetSelect,
        .start = SetStart,
        .title = SetTitle,
        .page_header = SetHeader,
        .qualify = SetQualify,
        .detail = SetDetail,
        .amounts = ValuesAsAmounts,
        .totals = SetTotals,
        .finish = SetFinish,
    },
    ReportMember{
        .name = "PI_POS",
        .main_file = "PLA",
        .page_length = 52,
        .select = PosSelect,
        .start = PlayersStart,
        .title = PosTitle,
        .page_header = PosHeader,
        .qualify = PosQualify,
        .detail = PosDetail,
    },
    ReportMember{
        .name = "PI_ROSTER",
        .main_file = "PLA",
        .page_length = 52,
        .select = RosterSelect,
        .start = PlayersStart,
        .title = RosterTitle,
        .page_header = RosterHeader,
        .qualify = RosterQualify,
        .detail = RosterDetail,
    },
    ReportMember{
        .name = "PI_ABBR",
        .main_file = "CAR",
        .page_length = 52,
        .select = AbbrSelect,
        .start = AbbrStart,
        .title = AbbrTitle,
        .page_header = AbbrHeader,
        .qualify = AbbrQualify,
        .detail = AbbrDetail,
    },
};

}  // namespace

std::span<const ReportMember> SetPlayerReports() { return kReports; }

}  // namespace dk::rveld
