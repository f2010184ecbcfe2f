// CS_INDSET (the cards of one complete set, with the missing numbers) and
// the player information reports PI_POS, PI_ROSTER and PI_ABBR.
#include <array>

#include "data/codes.h"
#include "data/set_completion.h"
#include "rveld/reports/report_format.h"
#include "rveld/reports/reports.h"
#include "rveld/reports/selection_screens.h"

namespace dk::rveld {

namespace {

using enum ColumnForm;

// ---- CS_INDSET ---------------------------------------------------------------------
// Values and sums: 0 cost, 1 mint value, 2 gain/loss. run.mark: the card
// number printed last (0 before the first).

int SetSelect(ReportRun& run) { return SEL_CSET(run.ctx); }

// Loads the set's description for the page header before any card is read, and resets the mark
// that SetDetail and SetFinish count from.
ReadPlan SetStart(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  ctx.COM->CODE = ctx.code.raw();
  // A set code without a record leaves an empty description in the header, not what the buffer
  // held before.
  if (!ctx.COM.get(COM::COM_KEY).ok()) ctx.COM.clear();
  run.mark = 0;
  return {.key = CAR::SET_KEY, .build = true};
}

constexpr auto kSetTitleLine = TitleLine(26, "INDIVIDUAL COMPLETE SET REPORT");
constexpr ReportColumn kSetTitleCode[] = {Label(36, "FOR"), Selection(40, "CODE", kText, 6)};
constexpr ReportLine kSetTitle[] = {{}, kSetTitleLine, kSetTitleCode, {}};

constexpr ReportColumn kSetHeading1[] = {
    Label(9, "DESCRIPTION                    START  END     COST        VALUE")};
constexpr ReportColumn kSetOfSet[] = {
    Field(9, "COM:DESC", kText, 30),      Field(41, "STI:STNUM", kInteger, 3),
    Field(47, "STI:ENDNUM", kInteger, 3), Field(52, "STI:PURCOST", kMoney, 10),
    Field(64, "STI:VALUE", kMoney, 10),
};
constexpr ReportColumn kSetHeading2[] = {Label(62, "MINT        GAIN/")};
constexpr ReportColumn kSetHeading3[] = {
    Label(7, "CARD  PLAYER                              COST        VALUE        LOSS")};
// The second line prints from the COM and STI buffers. SetStart fills COM, but nothing in this
// report reads STI, so the set's record must already be in its buffer when the report starts.
constexpr ReportLine kSetHeader[] = {kSetHeading1, kSetOfSet, {}, kSetHeading2, kSetHeading3, {}};

// What a card of the set cost, its mint value and its gain: its line's
// values and the set's sums.
struct SetCardSums {
  int64_t cost;
  int64_t mint_value;
  int64_t gain;
};

// A card of the set without a copy is passed over: its number then falls
// in a gap between the cards printed, where "Include Missing" marks it
// "CARD MISSING" (the held rule of the wish list and the set checklist).
Verdict SetQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (ctx.CAR->SET != ctx.code.text()) return Verdict::kSkip;
  bool held = false;
  if (Status st = CardHasCopy(ctx.INV, ctx.CAR->UNIQUENUM.get(), &held); !st.ok() || !held)
    return Verdict::kSkip;
  ctx.MVA->UNIQUENUM = ctx.CAR->UNIQUENUM.get();
  if (!ctx.MVA.get(MVA::MVAL_KEY4).ok()) ctx.MVA.clear();
  run.values = Amounts::Of(SetCardSums{.cost = ctx.MVA->PURPRICE.scaled(),
                                       .mint_value = ctx.MVA->CURVAL.scaled(),
                                       .gain = ctx.MVA->GAIN2.scaled()});
  LookUpPlayer(ctx, ctx.CAR->NAMENUM.get());
  return Verdict::kKeep;
}

// A missing card: its number is the mark.
constexpr ReportColumn kMissingLine[] = {Of(7, ColumnValue::kMark, "CARD", kInteger, 4),
                                         Label(11, "  CARD MISSING")};
constexpr ReportLine kMissing[] = {kMissingLine};

// One line per card number from `first` to `last`; none when last < first.
// Each line names the number that is missing, which becomes the mark.
void PrintMissing(ReportRun& run, ReportLayout& body, int64_t first, int64_t last) {
  // Leaving the mark alone here does no harm, because SetDetail moves it to the card's number
  // itself.
  if (run.ctx.include_missing != "Y") return;
  for (int64_t number = first; number <= last; ++number) {
    // Set before Render, because the line takes its number from the mark.
    run.mark = number;
    body.print(Render(run, kMissing));
  }
}

constexpr ReportColumn kSetLine[] = {
    Running(1, 5),
    Field(7, "CAR:CARDNUMB", kInteger, 4),
    Player(13),
    RecordAmount<&SetCardSums::cost>(44, "COST", kMoney, 11),
    RecordAmount<&SetCardSums::mint_value>(57, "MINT VALUE", kMoney, 11),
    RecordAmount<&SetCardSums::gain>(71, "GAIN/LOSS", kMoney, 9),
};
constexpr ReportLine kSetDetail[] = {kSetLine};

// Prints the missing numbers between the last number printed and this card, then the card. With a
// set of 1 to 5 and cards 1, 3 and 3, the first card finds no gap, the second prints 2 as missing,
// the third looks from 4 to 2 and prints nothing before it, and SetFinish adds 4 and 5. This
// relies on the cards coming in rising number.
void SetDetail(ReportRun& run, ReportLayout& body) {
  int64_t number = run.ctx.CAR->CARDNUMB.get();
  // The first card counts from the set's start, not from the mark of 0: with a start of 101 and a
  // first card 103, the missing numbers are 101 and 102, not 1 to 102.
  int64_t from = run.running == 1 ? run.ctx.STI->STNUM.scaled() : run.mark + 1;
  PrintMissing(run, body, from, number - 1);
  // The mark never goes back, so a number already passed is not reported as missing later.
  run.mark = std::max(run.mark, number);
  body.print(Render(run, kSetDetail));
}

// The numbers after the last card present, to the set's end; a set with
// no card present misses every number.
void SetFinish(ReportRun& run, ReportLayout& body) {
  // The running number is still 1 here only when no card was printed; then the gap begins at the
  // set's start. When the last card lies beyond the end, such as 7 in a set of 1 to 5, the range
  // is 8 to 5 and nothing prints.
  int64_t from = run.running == 1 ? run.ctx.STI->STNUM.scaled() : run.mark + 1;
  PrintMissing(run, body, from, run.ctx.STI->ENDNUM.scaled());
}

constexpr ReportColumn kSetSums[] = {
    Label(33, "Totals"),
    TotalAmount<&SetCardSums::cost>(43, "COST", kMoney, 12),
    TotalAmount<&SetCardSums::mint_value>(56, "MINT VALUE", kMoney, 12),
    TotalAmount<&SetCardSums::gain>(70, "GAIN/LOSS", kMoney, 10),
};
constexpr ReportLine kSetTotals[] = {{}, kSetSums};

// ---- PI_POS ----------------------------------------------------------------------------
// run.value_text: the team of the card shown.

int PosSelect(ReportRun& run) { return SEL_PYRNUM(run.ctx); }

// Shared by PI_POS and PI_ROSTER. The players are read by name, while FindPlayersCard reads the
// card file by YRNAME, which is why that key is named here as well.
ReadPlan PlayersStart(ReportRun&) { return {.key = PLA::PLA_NAME, .also_build = CAR::YRNAME}; }

constexpr auto kInformationLine = TitleLine(33, "PLAYER INFORMATION");
// The position is chosen in the selection value NAME, so ctx.name holds a position in this report,
// not a player's name.
constexpr ReportColumn kPosTitlePosition[] = {Label(31, "FOR POSITION"),
                                              Selection(44, "NAME", kText, 15)};
constexpr ReportLine kPosTitle[] = {kInformationLine, kPosTitlePosition, {}, kForYearLine, {}};

constexpr ReportColumn kPosHeading[] = {
    Label(18, "PLAYER                           TEAM             YEAR")};
constexpr ReportLine kPosHeader[] = {kPosHeading, {}};

// The player's card of the selected year, or his first card when every
// year is asked for.
bool FindPlayersCard(RveldContext& ctx) {
  // Starts from an empty record, so no field of the card read before can slip into the key.
  ctx.CAR.clear();
  ctx.CAR->NAMENUM = ctx.PLA->NAMENUM.get();
  // A year of 0 stands for every year. The key used here also sets the order in which
  // RosterQualify goes on with next().
  if (ctx.year.scaled() == 0) return ctx.CAR.get(CAR::NAME_KEY).ok();
  ctx.CAR->YEAR = static_cast<int16_t>(ctx.year.scaled());
  return ctx.CAR.get(CAR::YRNAME).ok();
}

// The year of the player's card shown, none without a card.
struct CardYear {
  int64_t year;
};

// A blank position selects every player; a year chosen, the players with
// a card of that year.
Verdict PosQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (!ctx.name.blank() && ctx.PLA->POSITION != ctx.name.text()) return Verdict::kSkip;
  if (FindPlayersCard(ctx)) {
    run.value_text = ctx.CAR->TEAM.str();
    run.values = Amounts::Of(CardYear{.year = ctx.CAR->YEAR.get()});
  } else {
    if (ctx.year.scaled() != 0) return Verdict::kSkip;
    run.value_text.clear();
    run.values = Amounts::Of(CardYear{.year = 0});
  }
  return Verdict::kKeep;
}

constexpr ReportColumn kPosLine[] = {
    Running(11, 5),
    Player(18),
    Of(51, ColumnValue::kValueText, "TEAM", kText, 15),
    RecordAmount<&CardYear::year>(68, "YEAR", kInteger, 4),
};
constexpr ReportLine kPosDetail[] = {kPosLine};

// ---- PI_ROSTER ------------------------------------------------------------------------

int RosterSelect(ReportRun& run) { return SEL_TYRNUM(run.ctx); }

constexpr auto kRosterTitleLine = TitleLine(28, "PLAYER INFORMATION ROSTER");
constexpr ReportColumn kRosterTitleTeam[] = {Label(30, "FOR"), Selection(34, "YEAR", kInteger, 4),
                                             Selection(39, "TEAM", kText, 15)};
constexpr ReportLine kRosterTitle[] = {kRosterTitleLine, kRosterTitleTeam, {}};

constexpr ReportColumn kRosterHeading[] = {
    Label(16, "PLAYER                           POSITION         JERSEY")};
constexpr ReportLine kRosterHeader[] = {kRosterHeading, {}};

// The jersey of the player's card on the roster.
struct RosterJersey {
  int64_t jersey;
};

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
      run.values = Amounts::Of(RosterJersey{.jersey = ctx.CAR->JERSEY.scaled()});
      return Verdict::kKeep;
    }
    if (!ctx.CAR.next().ok() || ctx.CAR->NAMENUM.get() != player ||
        (year != 0 && ctx.CAR->YEAR.get() != year))
      return Verdict::kSkip;
  }
}

constexpr ReportColumn kRosterLine[] = {
    Running(8, 4),
    Player(16),
    Field(49, "PLA:POSITION", kText, 15),
    RecordAmount<&RosterJersey::jersey>(68, "JERSEY", kInteger, 2),
};
constexpr ReportLine kRosterDetail[] = {kRosterLine};

// ---- PI_ABBR --------------------------------------------------------------------------

int AbbrSelect(ReportRun& run) { return SEL_INV9(run.ctx); }

ReadPlan AbbrStart(ReportRun&) { return {.key = CAR::ABB_KEY, .build = true}; }

constexpr ReportColumn kAbbrTitleWhat[] = {Label(36, "ABBREVIATION")};
constexpr ReportLine kAbbrTitle[] = {kInformationLine, kAbbrTitleWhat, {}, kForYearLine, {}};

constexpr ReportColumn kAbbrHeading[] = {
    Label(10, "YEAR  PLAYER                           TEAM              ABBREVIATION")};
constexpr ReportLine kAbbrHeader[] = {kAbbrHeading, {}};

// A card without an abbreviation is left out even when no code is selected; a blank code then lets
// every other abbreviation through.
Verdict AbbrQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (ctx.CAR->ABR.blank()) return Verdict::kSkip;
  if (!ctx.code.blank() && ctx.CAR->ABR != ctx.code.text()) return Verdict::kSkip;
  if (FailsYearRule(run, ctx.CAR->YEAR.get())) return Verdict::kSkip;
  // Done last, so the player is looked up only for cards that will print.
  LookUpPlayer(ctx, ctx.CAR->NAMENUM.get());
  return Verdict::kKeep;
}

constexpr ReportColumn kAbbrLine[] = {
    Running(3, 4),
    Field(10, "CAR:YEAR", kInteger, 4),
    Player(16),
    Field(49, "CAR:TEAM", kText, 15),
    Field(70, "CAR:ABR", kText, 6),
};
constexpr ReportLine kAbbrDetail[] = {kAbbrLine};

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
        .title = kSetTitle,
        .page_header = kSetHeader,
        .qualify = SetQualify,
        .detail = kSetDetail,
        .print_detail = SetDetail,
        .amounts = ValuesAsAmounts,
        .totals = kSetTotals,
        .finish = SetFinish,
    },
    ReportMember{
        .name = "PI_POS",
        .main_file = "PLA",
        .page_length = 52,
        .select = PosSelect,
        .start = PlayersStart,
        .title = kPosTitle,
        .page_header = kPosHeader,
        .qualify = PosQualify,
        .detail = kPosDetail,
    },
    ReportMember{
        .name = "PI_ROSTER",
        .main_file = "PLA",
        .page_length = 52,
        .select = RosterSelect,
        .start = PlayersStart,
        .title = kRosterTitle,
        .page_header = kRosterHeader,
        .qualify = RosterQualify,
        .detail = kRosterDetail,
    },
    ReportMember{
        .name = "PI_ABBR",
        .main_file = "CAR",
        .page_length = 52,
        .select = AbbrSelect,
        .start = AbbrStart,
        .title = kAbbrTitle,
        .page_header = kAbbrHeader,
        .qualify = AbbrQualify,
        .detail = kAbbrDetail,
    },
};

}  // namespace

// The array lives as long as the program, so the span stays valid after the call.
std::span<const ReportMember> SetPlayerReports() { return kReports; }

}  // namespace dk::rveld
