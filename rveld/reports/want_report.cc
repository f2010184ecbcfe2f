// The want list: PRT_WANTP by priority, PRT_WANTN by player, PRT_WANTS by
// set code, one member each of the same tables. Each want prints what it
// names, the least copy taken, the most price, what the collection holds
// of it (data/want_match.h) and the cost to finish it: the latest values
// of its open cards where known (data/want_lines.h).
#include <array>

#include "data/want_lines.h"
#include "rveld/reports/report_format.h"
#include "rveld/reports/reports.h"

namespace dk::rveld {

namespace {

using enum ColumnForm;

// The values of a want: what it covers, what is held, and the cost to
// finish it with how many of its open cards have a value.
struct WantValues {
  int64_t cards, held, cost, valued;
};
// What a want adds to the report's sums.
struct WantSums {
  int64_t wants, met, cost;
};

ReadPlan ByPriority(ReportRun&) { return {.key = WAN::WANT_PRIO}; }
// By set code; the wants of one code (the card and player wants have
// none) in the order of the member's ties.
ReadPlan BySet(ReportRun&) { return {.key = WAN::WANT_SET}; }

Verdict Qualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  WantMatcher matcher(ctx.CAR, ctx.INV, ctx.CON, ctx.GRD);
  WantLine line;
  if (Status st = MakeWantLine(ctx, matcher, ctx.WAN.rec(), &line); !st.ok()) {
    ctx.show_failure(ctx.WAN, st);
    return Verdict::kEnd;
  }
  run.value_text = WantWhat(line);
  run.values = Amounts::Of(WantValues{.cards = line.match.cards,
                                      .held = line.match.held,
                                      .cost = line.open_cost,
                                      .valued = line.open_valued});
  // The player of the want, for the ties by name (none for a set want).
  LookUpPlayer(ctx, ctx.WAN->NAMENUM.get());
  return Verdict::kKeep;
}

Amounts Sums(ReportRun& run) {
  const WantValues v = run.values.as<WantValues>();
  const bool met = v.cards > 0 && v.held == v.cards;
  return Amounts::Of(WantSums{.wants = 1, .met = met ? 1 : 0, .cost = v.cost});
}

std::string KindText(const ReportRun& run) {
  return std::string(WantKindWord(run.ctx.WAN->KIND.raw()[0]));
}
std::string MinimumText(const ReportRun& run) { return WantMinimum(run.ctx.WAN.rec()); }
std::string StateText(const ReportRun& run) {
  const WantValues v = run.values.as<WantValues>();
  return WantHeldText(v.held, v.cards);
}
// "45.00 FOR 2 OF 3" cards of the want still open; "" when none has a value.
std::string CostText(const ReportRun& run) {
  const WantValues v = run.values.as<WantValues>();
  if (v.valued == 0) return "";
  return NumberText(v.cost, 2, 2) + " FOR " + std::to_string(v.valued) + " OF " +
         std::to_string(v.cards - v.held);
}
std::string MostText(const ReportRun& run) {
  const int64_t cents = run.ctx.WAN->MAXPRICE.scaled();
  return cents == 0 ? "" : NumberText(cents, 2, 2);
}

constexpr ReportColumn Hook(int col, std::string_view name, int width,
                            std::string (*text)(const ReportRun&)) {
  return {.col = col, .value = ColumnValue::kHook, .name = name, .form = kText, .width = width,
          .text = text};
}

constexpr auto kTitleLine = TitleLine(36, "WANT LIST");
constexpr ReportColumn kByPriority[] = {Label(34, "BY PRIORITY")};
constexpr ReportColumn kByPlayer[] = {Label(35, "BY PLAYER")};
constexpr ReportColumn kBySet[] = {Label(36, "BY SET")};
constexpr ReportLine kPriorityTitle[] = {{}, kTitleLine, kByPriority};
constexpr ReportLine kPlayerTitle[] = {{}, kTitleLine, kByPlayer};
constexpr ReportLine kSetTitle[] = {{}, kTitleLine, kBySet};

constexpr ReportColumn kHeading1[] = {
    Label(1, "PRI KIND    WANTED                              MINIMUM        MOST  HELD")};
constexpr ReportColumn kHeading2[] = {Label(13, "NOTE                                      COST TO FINISH")};
constexpr ReportLine kHeader[] = {{}, kHeading1, kHeading2, {}};

constexpr ReportColumn kLine1[] = {
    Field(1, "WAN:PRIORITY", kInteger, 3),
    Hook(5, "KIND", 7, KindText),
    Of(13, ColumnValue::kValueText, "WANTED", kText, 35),
    Hook(49, "MINIMUM", 13, MinimumText),
    Hook(63, "MOST", 8, MostText),
    Hook(72, "HELD", 9, StateText),
};
constexpr ReportColumn kLine2[] = {
    Field(13, "WAN:NOTE", kText, 40),
    Hook(55, "COST TO FINISH", 26, CostText),
};
constexpr ReportLine kDetail[] = {kLine1, kLine2};

constexpr ReportColumn kTotalsLine[] = {
    Label(1, "WANTS:"),
    TotalAmount<&WantSums::wants>(8, "WANTS", kInteger, 6),
    Label(16, "MET:"),
    TotalAmount<&WantSums::met>(21, "MET", kInteger, 6),
    Label(30, "COST TO FINISH WHERE KNOWN:"),
    TotalAmount<&WantSums::cost>(58, "COST TO FINISH", kMoney, 12),
};
constexpr ReportLine kTotals[] = {{}, kTotalsLine};

constexpr ReportMember WantReport(std::string_view name, ReadPlan (*start)(ReportRun&),
                                  SectionDecl title, KeyRef ties_by) {
  return {.name = name,
          .main_file = "WAN",
          .page_length = 50,
          .ties_by = ties_by,
          .start = start,
          .title = title,
          .page_header = kHeader,
          .qualify = Qualify,
          .detail = kDetail,
          .amounts = Sums,
          .totals = kTotals};
}

const std::array kReports = {
    WantReport("PRT_WANTP", ByPriority, kPriorityTitle, {}),
    WantReport("PRT_WANTN", BySet, kPlayerTitle, PLA::PLA_NAME),
    WantReport("PRT_WANTS", BySet, kSetTitle, WAN::WANT_PRIO),
};

}  // namespace

std::span<const ReportMember> WantReports() { return kReports; }

}  // namespace dk::rveld
