// PRT_STAT: the ranked statistics report. The choice value of the
// statistics menu names the statistic: odd choices rank pitchers, even ones
// batters, and each pair of choices that share an index differs only in the
// players it keeps.
#include <array>

#include "rveld/reports/report_format.h"
#include "rveld/reports/reports.h"
#include "rveld/reports/selection_screens.h"

namespace dk::rveld {

namespace {

using enum ColumnForm;

// How a statistic prints.
enum class StatForm {
  kCount,    // the whole number of a SB field or SP3
  kEra,      // SP1 with two decimals
  kInnings,  // SP2, a point, SP4
  kAverage,  // a three-decimal average without its leading zero
};

struct StatChoice {
  int choice;
  std::string_view title;
  KeyRef key;
  StatForm form;
  Short StatsRecord::*count = nullptr;            // kCount: the field
  Decimal<0, 3> StatsRecord::*average = nullptr;  // kAverage: the field
};

// clang-format off
const std::array<StatChoice, 27> kStatChoices = {{
    {1, "REPORT OF ERA", STA::P1, StatForm::kEra},
    {2, "REPORT OF BATTING AVERAGE", STA::N1, StatForm::kAverage, nullptr, &StatsRecord::SN1},
    {3, "REPORT OF WINS", STA::S1, StatForm::kCount, &StatsRecord::SB1},
    {4, "REPORT OF GAMES PLAYED", STA::S1, StatForm::kCount, &StatsRecord::SB1},
    {5, "REPORT OF LOSSES", STA::S2, StatForm::kCount, &StatsRecord::SB2},
    {6, "REPORT OF AT BATS", STA::S2, StatForm::kCount, &StatsRecord::SB2},
    {7, "REPORT OF INNINGS PITCHED", STA::P2, StatForm::kInnings},
    {8, "REPORT OF RUNS SCORED", STA::S3, StatForm::kCount, &StatsRecord::SB3},
    {9, "REPORT OF GAMES APPEARING", STA::S3, StatForm::kCount, &StatsRecord::SB3},
    {10, "REPORT OF TOTAL HITS", STA::S4, StatForm::kCount, &StatsRecord::SB4},
    {11, "REPORT OF COMPLETE GAMES", STA::S4, StatForm::kCount, &StatsRecord::SB4},
    {12, "REPORT OF DOUBLES", STA::S5, StatForm::kCount, &StatsRecord::SB5},
    {13, "REPORT OF SAVES", STA::S5, StatForm::kCount, &StatsRecord::SB5},
    {14, "REPORT OF TRIPLES", STA::S6, StatForm::kCount, &StatsRecord::SB6},
    {15, "REPORT OF TOTAL HITS ALLOWED", STA::S6, StatForm::kCount, &StatsRecord::SB6},
    {16, "REPORT OF HOME RUNS", STA::S7, StatForm::kCount, &StatsRecord::SB7},
    {17, "REPORT OF TOTAL RUNS ALLOWED", STA::S7, StatForm::kCount, &StatsRecord::SB7},
    {18, "REPORT OF RUNS BATTED IN", STA::S8, StatForm::kCount, &StatsRecord::SB8},
    {19, "REPORT OF EARNED RUNS ALLOWED", STA::S8, StatForm::kCount, &StatsRecord::SB8},
    {20, "REPORT OF STOLEN BASES", STA::S9, StatForm::kCount, &StatsRecord::SB9},
    {21, "REPORT OF BASE ON BALLS", STA::S9, StatForm::kCount, &StatsRecord::SB9},
    {22, "REPORT OF BASE ON BALLS", STA::S10, StatForm::kCount, &StatsRecord::SB10},
    {23, "REPORT OF STRIKE OUTS", STA::S10, StatForm::kCount, &StatsRecord::SB10},
    {24, "REPORT OF STRIKE OUTS", STA::S11, StatForm::kCount, &StatsRecord::SB11},
    {25, "REPORT OF SHUT OUTS", STA::S11, StatForm::kCount, &StatsRecord::SB11},
    {26, "REPORT OF SLUGGING AVERAGE", STA::N2, StatForm::kAverage, nullptr, &StatsRecord::SN2},
    {27, "REPORT OF GAMES STARTED", STA::P3, StatForm::kCount, &StatsRecord::SP3},
}};
// clang-format on

// Choices outside 1 to 27 fall back to the first statistic.
const StatChoice& ChoiceOf(const ReportRun& run) {
  for (const StatChoice& c : kStatChoices)
    if (c.choice == run.choice) return c;
  return kStatChoices[0];
}

bool Pitching(const ReportRun& run) { return ChoiceOf(run).choice % 2 == 1; }

std::string GroupText(const ReportRun& run) {
  bool pitching = Pitching(run);
  switch (run.ctx.bats_throws.raw()[0]) {
    case 'R':
      return pitching ? "RIGHTED HANDED PITCHERS" : "RIGHTED HANDED BATTERS";
    case 'L':
      return pitching ? "LEFT HANDED PITCHERS" : "LEFT HANDED BATTERS";
    case 'S':
      return "SWITCH HITTER";
    default:
      return pitching ? "ALL PITCHERS" : "ALL BATTERS";
  }
}

int Select(ReportRun& run) { return SEL_YRNUMB(run.ctx); }

ReadPlan Start(ReportRun& run) {
  const StatChoice& c = ChoiceOf(run);
  run.ctx.title = CentredField(c.title, kTitleWidth);
  // ERA ranks the lowest first; every other statistic the highest.
  return {.key = c.key, .build = true, .backward = c.form != StatForm::kEra};
}

// The statistic's name is the run's title, on the title line.
constexpr auto kTitleLine = TitleLine(RunTitle(19));
constexpr ReportColumn kTitleYear[] = {Label(6, "PRINTED FOR YEAR:"),
                                       Selection(24, "YEAR", kInteger, 4)};
constexpr ReportColumn kTitleGroup[] = {Label(6, "PRINTED FOR:"),
                                        {.col = 19,
                                         .value = ColumnValue::kHook,
                                         .name = "PRINTED FOR",
                                         .form = kText,
                                         .width = 30,
                                         .text = GroupText}};
constexpr ReportLine kTitle[] = {{}, kTitleLine, {}, kTitleYear, kTitleGroup, {}};

constexpr ReportColumn kHeading[] = {
    Label(9, "PLAYER                          YEAR   TEAM               STATISTIC")};
constexpr ReportLine kPageHeader[] = {kHeading, {}};

Verdict Qualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  // A season of a team missing from TEAMS.DAT is not counted as a major
  // league season: the team record is cleared, so its flag is blank.
  ctx.TEA.clear();
  ctx.TEA->LOCATION = ctx.STA->TEAM.raw();
  if (!ctx.TEA.get(TEA::TEAM_KEY).ok()) ctx.TEA.clear();
  if (ctx.TEA->MAJORYN.blank() || ctx.TEA->MAJORYN == "N") return Verdict::kSkip;

  LookUpPlayer(ctx, ctx.STA->NAMENUM.get());
  bool pitching = Pitching(run);
  if (pitching && ctx.PLA->PITCHYN == "N") return Verdict::kSkip;
  if (!pitching && ctx.PLA->PITCHYN == "Y") return Verdict::kSkip;
  const String<1>& hand = pitching ? ctx.PLA->THROWS : ctx.PLA->BATS;
  switch (ctx.bats_throws.raw()[0]) {
    case 'R':
      if (hand == "L") return Verdict::kSkip;
      break;
    case 'L':
      if (hand == "R") return Verdict::kSkip;
      break;
    case 'S':
      if (!pitching && ctx.PLA->BATS != "B") return Verdict::kSkip;
      break;
    default:
      break;
  }
  if (FailsYearRule(run, ctx.STA->YEAR.get())) return Verdict::kSkip;
  return Verdict::kKeep;
}

std::string Statistic(const ReportRun& run) { return StatisticText(run.ctx.STA.rec(), run.choice); }

constexpr ReportColumn kLine[] = {
    Running(2, 5),
    Player(9),
    Field(41, "STA:YEAR", kInteger, 4),
    Field(48, "STA:TEAM", kText, 15),
    {.col = 67,
     .value = ColumnValue::kHook,
     .name = "STATISTIC",
     .form = kRight,
     .width = 10,
     .text = Statistic},
};
constexpr ReportLine kDetail[] = {kLine};

}  // namespace

std::string StatisticText(const StatsRecord& rec, int choice) {
  const StatChoice* c = &kStatChoices[0];
  for (const StatChoice& each : kStatChoices)
    if (each.choice == choice) c = &each;
  std::string text;
  switch (c->form) {
    case StatForm::kEra:
      text = NumberText(rec.SP1.scaled(), 2, 2);
      break;
    case StatForm::kInnings:
      text = std::to_string(rec.SP2.get()) + "." + std::to_string(rec.SP4.get());
      break;
    case StatForm::kAverage: {
      int64_t thousandths = (rec.*(c->average)).scaled();
      std::string digits = std::to_string(thousandths);
      text = thousandths == 0 ? "0" : "." + std::string(3 - digits.size(), '0') + digits;
      break;
    }
    case StatForm::kCount:
      text = std::to_string((rec.*(c->count)).get());
      break;
  }
  return RightField(text, 10);
}

namespace {

// The reports of this file, members of the report table (reports.h).
const std::array kReports = {
    ReportMember{
        .name = "PRT_STAT",
        .main_file = "STA",
        .page_length = 52,
        .top_count = true,
        .ties_by = PLA::PLA_NAME,
        .select = Select,
        .start = Start,
        .title = kTitle,
        .page_header = kPageHeader,
        .qualify = Qualify,
        .detail = kDetail,
    },
};

}  // namespace

std::span<const ReportMember> StatReports() { return kReports; }

}  // namespace dk::rveld
