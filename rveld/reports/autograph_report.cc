// AUTO_REP: the autographs by purchase price (choice 1), by current value
// (choice 2) or of one player (choice 3).
#include <array>

#include "rveld/reports/report_format.h"
#include "rveld/reports/reports.h"
#include "rveld/reports/selection_screens.h"

namespace dk::rveld {

namespace {

using enum ColumnForm;

// The numbers double as positions in the titles of Start, which reads kTitles[choice - 1], so they
// must stay 1 to 3 in that order.
constexpr int kByPurchase = 1, kByValue = 2, kByPlayer = 3;

// Folds every choice other than 2 and 3 into 1: a choice of 0 or 7 runs the purchase price report,
// and the index into kTitles stays within 0 to 2.
int Choice(const ReportRun& run) {
  return run.choice == kByValue || run.choice == kByPlayer ? run.choice : kByPurchase;
}

// Only "L" reads the key forward; a blank or any other order reads it from the high end.
bool Backward(const ReportRun& run) { return run.ctx.order != "L"; }

// The screen asks for no year, so a year left from an earlier report is
// cleared rather than silently applied; the player list asks for no top
// count either.
int Select(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  // These go in before the screen runs: no team, highest first, and guarantee "Y", which Qualify
  // treats as no restriction at all.
  ctx.team = "";
  ctx.order = "H";
  ctx.guarantee = "Y";
  ctx.year = {};
  ctx.top = {};
  if (Choice(run) != kByPlayer) return SEL_AUTOHL(ctx);
  return SelectPlayer(ctx);
}

// Relies on Select having run: for choice 3 the PLA buffer holds the picked player, and his number
// becomes run.mark, against which Qualify compares each autograph.
ReadPlan Start(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  static constexpr std::string_view kTitles[] = {"PURCHASE PRICE", "CURRENT VALUE", "PLAYER"};
  ctx.title = CentredField(kTitles[Choice(run) - 1], kTitleWidth);
  run.mark = ctx.PLA->NAMENUM.get();
  switch (Choice(run)) {
    case kByValue:
      return {.key = AUT::AUTO_CV, .build = true, .backward = Backward(run)};
    case kByPlayer:
      // The key field must be in the AUT buffer before the plan asks for at_buffer. A forward read
      // begins at that number; a backward read does not, so Qualify first passes over the higher
      // numbers.
      ctx.AUT->NAMENUM = static_cast<int32_t>(run.mark);
      return {.key = AUT::AUTO_KEY3, .backward = Backward(run), .at_buffer = !Backward(run)};
    default:
      return {.key = AUT::AUTO_PP, .build = true, .backward = Backward(run)};
  }
}

constexpr auto kTitleLine = TitleLine(32, "AUTOGRAPH REPORT BY");
// Prints the text that Start centred into ctx.title.
constexpr ReportColumn kTitleOrder[] = {RunTitle(19)};
constexpr ReportLine kTitle[] = {{}, {}, kTitleLine, kTitleOrder, {}};

constexpr ReportColumn kHeading1[] = {
    Label(7, "PLAYER                         GUARANTEED   DATE      PRICE    VALUE")};
constexpr ReportColumn kHeading2[] = {Label(7, "YEAR COMPANY  TEAM")};
constexpr ReportColumn kHeading3[] = {
    Label(7, "PLACE                          STORED                      GAIN")};
constexpr ReportLine kHeader[] = {kHeading1, kHeading2, kHeading3, {}};

// What an autograph cost, its value and its gain: its line's values and
// the report's sums.
struct AutographSums {
  int64_t price;
  int64_t value;
  int64_t gain;
};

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
  run.values =
      Amounts::Of(AutographSums{.price = ctx.AUT->PURAMT.scaled(),
                                .value = ctx.AUT->CURVAL.scaled(),
                                .gain = ctx.AUT->CURVAL.scaled() - ctx.AUT->PURAMT.scaled()});
  return Verdict::kKeep;
}

constexpr ReportColumn kLine1[] = {
    Running(1, 5),
    Player(7),
    Field(41, "AUT:GUARENT", kText, 1),
    Field(48, "AUT:DATE", kDate),
    RecordAmount<&AutographSums::price>(60, "PRICE", kMoney, 7),
    RecordAmount<&AutographSums::value>(69, "VALUE", kMoney, 7),
};
constexpr ReportColumn kLine2[] = {
    Field(7, "CAR:YEAR", kInteger, 4),
    Field(15, "CAR:MANUFACTURER", kText, 1),
    Field(21, "CAR:TEAM", kText, 15),
};
constexpr ReportColumn kLine3[] = {
    Field(7, "AUT:LOCATION", kText, 30),
    Field(38, "AUT:STORED", kText, 10),
    RecordAmount<&AutographSums::gain>(65, "GAIN", kMoney, 7),
};
constexpr ReportLine kDetail[] = {kLine1, kLine2, kLine3, {}};

constexpr ReportColumn kSums[] = {
    Label(34, "TOTAL PRICE AND VALUE"),
    TotalAmount<&AutographSums::price>(59, "PRICE", kMoney, 8),
    TotalAmount<&AutographSums::value>(68, "VALUE", kMoney, 8),
};
constexpr ReportColumn kGain[] = {Label(40, "TOTAL GAIN/LOSS"),
                                  TotalAmount<&AutographSums::gain>(64, "GAIN", kMoney, 8)};
constexpr ReportLine kTotals[] = {{}, kSums, {}, kGain};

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
        .title = kTitle,
        .page_header = kHeader,
        .qualify = Qualify,
        .detail = kDetail,
        .amounts = ValuesAsAmounts,
        .totals = kTotals,
    },
};

}  // namespace

std::span<const ReportMember> AutographReports() { return kReports; }

}  // namespace dk::rveld
