// PRT_WSL, the wish list of cards without a copy in the inventory, and
// PRT_PERVAL, the cards that mean something to the collector.
#include <algorithm>
#include <array>
#include <span>

#include "data/set_completion.h"
#include "data/values.h"
#include "rveld/reports/report_format.h"
#include "rveld/reports/reports.h"
#include "rveld/reports/selection_screens.h"

namespace dk::rveld {

namespace {

using enum ColumnForm;

// Both reports use this selection, and their qualify steps then test the record's year with
// FailsYearRule.
int YearSelect(ReportRun& run) { return SEL_YRNUM(run.ctx); }

ReadPlan WslStart(ReportRun&) { return {.key = CAR::YEAR_KEY}; }

constexpr auto kWslTitleLine = TitleLine(34, "CARD WISH LIST");
constexpr ReportLine kWslTitle[] = {{}, kWslTitleLine};

constexpr ReportColumn kWslHeading1[] = {
    Label(16, "PLAYER                             YEAR  COMPANY  NUMBER")};
// Lined up by hand with kWslLine2: TEAM starts at 18, ABBREV. at 35 and, two blanks after it, SET
// at 44, the columns of the fields below. Move a field and its heading together.
constexpr ReportColumn kWslHeading2[] = {
    Label(18, "TEAM             ABBREV.  SET     SUBSET  ROOKIE")};
constexpr ReportLine kWslHeader[] = {{}, kWslHeading1, kWslHeading2, {}};

Verdict WslQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (FailsYearRule(run, ctx.CAR->YEAR.get())) return Verdict::kSkip;
  // A card is wished for while no inventory line of it holds a copy: the
  // same rule that counts a set's held cards.
  bool held = false;
  // A card is dropped only when the lookup succeeds and reports a copy; if the status is not ok,
  // the card stays on the list.
  if (CardHasCopy(ctx.INV, ctx.CAR->UNIQUENUM.get(), &held).ok() && held) return Verdict::kSkip;
  // Looked up last, so that cards already skipped cost no player read.
  LookUpPlayer(ctx, ctx.CAR->NAMENUM.get());
  return Verdict::kKeep;
}

constexpr ReportColumn kWslLine1[] = {
    Running(8, 5),
    Player(16),
    Field(51, "CAR:YEAR", kInteger, 4),
    Field(60, "CAR:MANUFACTURER", kText, 1),
    Field(67, "CAR:CARDNUMB", kInteger, 4),
};
constexpr ReportColumn kWslLine2[] = {
    Field(18, "CAR:TEAM", kText, 15),  Field(35, "CAR:ABR", kText, 6),
    Field(44, "CAR:SET", kText, 6),    Field(52, "CAR:SUBSET", kText, 6),
    Field(60, "CAR:ROOKIE", kText, 4),
};
// The blank line comes before the card here, while PerDetail prints one after the record, whose
// length varies.
constexpr ReportLine kWslDetail[] = {{}, kWslLine1, kWslLine2};

// ---- PRT_PERVAL ------------------------------------------------------------------
// run.value_text: the player's name as printed.

ReadPlan PerStart(ReportRun&) { return {.key = PER::PER_KEY2}; }

constexpr auto kPerTitleLine = TitleLine(31, "PERSONAL VALUE REPORT");
constexpr ReportLine kPerTitle[] = {{}, {}, kPerTitleLine, {}};

constexpr ReportColumn kPerHeading1[] = {
    Label(8, "PLAYER                          YEAR  COMP  NUMBER  LABEL  COND  DEFECT")};
constexpr ReportColumn kPerHeading2[] = {Label(8, "WHERE RECEIVED                  HOW RECEIVED")};
constexpr ReportColumn kPerHeading3[] = {
    Label(8, "SENTIMENTAL VALUE               WHY IT MEANS SO MUCH")};
constexpr ReportLine kPerHeader[] = {kPerHeading1, kPerHeading2, kPerHeading3, {}};

// Fills the buffers that kPerDetail prints from. Only the year rule drops a record: when the
// player, card or inventory line cannot be found its buffer is cleared, so that nothing left from
// an earlier record is printed.
Verdict PerQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  // The year comes from the PER record itself, so the test does not depend on finding the card.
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
  // Without this check memo.size() - from would wrap around for a short memo, and the view would
  // run past its end.
  if (from >= memo.size()) return {};
  return std::string_view(memo.data() + from, std::min<size_t>(30, memo.size() - from));
}

// A hook receives only the run, so each memo line has its own function; the text is copied out of
// the memo buffer into the returned string.
std::string WhyLine1(const ReportRun& run) { return std::string(MemoLine(run.ctx.PER.memo(), 0)); }
std::string WhyLine2(const ReportRun& run) { return std::string(MemoLine(run.ctx.PER.memo(), 1)); }
std::string WhyLine3(const ReportRun& run) { return std::string(MemoLine(run.ctx.PER.memo(), 2)); }

// The last field starts at 74 and is 6 wide, so it ends at 79, about the edge of the 80 columns
// that PDF pages are sized for.
constexpr ReportColumn kPerLine1[] = {
    Running(1, 5),
    Of(8, ColumnValue::kValueText, "PLAYER", kText, 30),
    Field(40, "PER:CARDYR", kInteger, 4),
    Field(47, "CAR:MANUFACTURER", kText, 1),
    Field(53, "CAR:CARDNUMB", kInteger, 4),
    Field(60, "PER:INVLABEL", kText, 5),
    Field(67, "INV:COND", kText, 4),
    Field(74, "INV:DEFECTS", kText, 6),
};
constexpr ReportColumn kPerLine2[] = {Field(8, "PER:WHERE", kText, 30),
                                      Field(40, "PER:HOW", kText, 30)};
constexpr ReportColumn kPerLine3[] = {
    Field(8, "PER:VALUE", kText, 30),
    {.col = 40,
     .value = ColumnValue::kHook,
     .name = "WHY",
     .form = kText,
     .width = 30,
     .text = WhyLine1},
};
constexpr ReportLine kPerDetail[] = {kPerLine1, kPerLine2, kPerLine3};
// The memo's second and third lines, each printed when it or a later one
// holds text.
constexpr ReportColumn kPerWhy2[] = {{.col = 40,
                                      .value = ColumnValue::kHook,
                                      .name = "WHY 2",
                                      .form = kText,
                                      .width = 30,
                                      .text = WhyLine2}};
constexpr ReportColumn kPerWhy3[] = {{.col = 40,
                                      .value = ColumnValue::kHook,
                                      .name = "WHY 3",
                                      .form = kText,
                                      .width = 30,
                                      .text = WhyLine3}};
// The order matters: PerDetail prints entry n - 1 for memo line n.
constexpr ReportLine kPerMoreWhy[] = {kPerWhy2, kPerWhy3};

void PerDetail(ReportRun& run, ReportLayout& body) {
  std::span<const char> memo = run.ctx.PER.memo();
  body.print(Render(run, kPerDetail));
  size_t last = 0;
  for (size_t n = 1; n < 3; ++n)
    if (MemoLine(memo, static_cast<int>(n)).find_first_not_of(' ') != std::string_view::npos)
      last = n;
  for (size_t n = 1; n <= last; ++n)
    body.print(Render(run, SectionDecl(kPerMoreWhy).subspan(n - 1, 1)));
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
        .title = kPerTitle,
        .page_header = kPerHeader,
        .qualify = PerQualify,
        .detail = kPerDetail,
        .print_detail = PerDetail,
    },
    ReportMember{
        .name = "PRT_WSL",
        .main_file = "CAR",
        .page_length = 50,
        .select = YearSelect,
        .start = WslStart,
        .title = kWslTitle,
        .page_header = kWslHeader,
        .qualify = WslQualify,
        .detail = kWslDetail,
    },
};

}  // namespace

// The span points into kReports, which has static storage, so it stays valid after the call.
std::span<const ReportMember> CardReports() { return kReports; }

}  // namespace dk::rveld
