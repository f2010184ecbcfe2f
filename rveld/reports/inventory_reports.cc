// The card inventory reports: PRT_INV1 (in card order, every inventory line
// of each card) and PRT_INV2 (in inventory order), grouped by player, and
// PRT_INV3 (the copies of one player). The choice value of the inventory
// sort menu names the order.
#include <array>

#include "rveld/reports/report_format.h"
#include "rveld/reports/reports.h"
#include "rveld/reports/selection_screens.h"

namespace dk::rveld {

namespace {

// The rules that a choice adds to the common ones.
enum class Extra : uint8_t {
  kNone,
  kCompany,         // CAR:MANUFACTURER is the selected company letter
  kSubset,          // CAR:SUBSET not blank, and the selected sub-set if one
  kTeam,            // CAR:TEAM not blank, and the selected team if one
  kAbbreviation,    // CAR:ABR not blank, and the selected abbreviation if one
  kCompanyAndTeam,  // kCompany and kTeam
  kDefect,          // INV:DEFECTS the selected defect, if one
  kStored,          // INV:STORED the selected location, if one
  kCondition,       // INV:COND the selected condition, if one
};

struct InventoryOrder {
  int choice;
  int (*select)(RveldContext&);
  std::string_view title;
  KeyRef key;  // rebuilt before reading
  Extra extra;
  bool by_order = false;  // highest first when the order is "H"
};

const std::array<InventoryOrder, 6> kCardOrders = {{
    {1, SEL_INV1, "SORTED BY COMPANY", CAR::YRMN_KEY, Extra::kCompany},
    {3, SEL_YRNUM, "SORTED BY YEAR", CAR::YRNAME, Extra::kNone},
    {4, SEL_INV8, "SORTED BY SUB-SET", CAR::SUB_KEY, Extra::kSubset},
    {5, SEL_INV3, "SORTED BY TEAM", CAR::TMYR_KEY, Extra::kTeam},
    {6, SEL_INV9, "SORTED BY ABBREVIATION", CAR::ABB_KEY, Extra::kAbbreviation},
    {10, SEL_INV11, "SORTED BY COMPANY & TEAM", CAR::YRMNTM_KEY, Extra::kCompanyAndTeam},
}};

constexpr int kByQuantity = 7;

const std::array<InventoryOrder, 4> kLineOrders = {{
    {2, SEL_INV7, "SORTED BY DEFECTS", INV::DEFECT_KEY, Extra::kDefect},
    {kByQuantity, SEL_INV4, "SORTED BY QUANTITY", INV::QUANT_KEY, Extra::kNone, true},
    {8, SEL_INV10, "SORTED BY STORED LOCATION", INV::STORED_KEY, Extra::kStored},
    {11, SEL_INV6, "SORTED BY CONDITION", INV::COND_KEY, Extra::kCondition},
}};

template <size_t N>
const InventoryOrder& OrderOf(const std::array<InventoryOrder, N>& orders, int choice) {
  for (const InventoryOrder& o : orders)
    if (o.choice == choice) return o;
  return orders[0];
}
const InventoryOrder& CardOrder(const ReportRun& run) { return OrderOf(kCardOrders, run.choice); }
const InventoryOrder& LineOrder(const ReportRun& run) { return OrderOf(kLineOrders, run.choice); }

// True when the extra rule skips the current card / inventory line.
bool FailsExtra(const RveldContext& ctx, Extra extra) {
  const CardRecord& car = ctx.CAR.rec();
  const InventrRecord& inv = ctx.INV.rec();
  switch (extra) {
    case Extra::kNone:
      return false;
    case Extra::kCompany:
      return car.MANUFACTURER != ctx.company.text();
    case Extra::kSubset:
      return FailsCode(car.SUBSET.raw(), ctx.code.raw(), true);
    case Extra::kTeam:
      return FailsCode(car.TEAM.raw(), ctx.team.raw(), true);
    case Extra::kAbbreviation:
      return FailsCode(car.ABR.raw(), ctx.code.raw(), true);
    case Extra::kCompanyAndTeam:
      return car.MANUFACTURER != ctx.company.text() ||
             FailsCode(car.TEAM.raw(), ctx.team.raw(), true);
    case Extra::kDefect:
      return FailsCode(inv.DEFECTS.raw(), ctx.code.raw(), false);
    case Extra::kStored:
      return FailsCode(inv.STORED.raw(), ctx.location.raw(), false);
    case Extra::kCondition:
      return FailsCode(inv.COND.raw(), ctx.short_code.raw(), false);
  }
  return false;
}

// ---- Sections both reports share ---------------------------------------------------
// run.mark counts the player groups; run.total[0] sums the quantities.

Section InventoryTitle(ReportRun& run, int title_col) {
  return {"", TitleLine(run, 34, "CARD INVENTORY"), Line().at(title_col, run.ctx.title.raw()).str(),
          ""};
}

// The group header names the player and numbers the groups.
Section PlayerHeader(ReportRun& run) {
  ++run.mark;
  return {"",
          Line().at(1, IntField(run.mark, 5)).at(8, TextField(NameOfPlayer(run.ctx), 30)).str()};
}

// Card fields of line 1; `from_set` is the column of CAR:SET, the later
// fields following it at the same distances.
std::string CardLine(const CardRecord& car, int from_set) {
  return Line()
      .at(11, TextField(car.TEAM.raw(), 15))
      .at(28, IntField(car.YEAR.get(), 4))
      .at(36, TextField(car.MANUFACTURER.raw(), 1))
      .at(41, IntField(car.CARDNUMB.get(), 4))
      .at(from_set, TextField(car.SET.raw(), 6))
      .at(from_set + 8, TextField(car.SUBSET.raw(), 6))
      .at(from_set + 16, TextField(car.ABR.raw(), 6))
      .at(from_set + 25, TextField(car.ROOKIE.raw(), 4))
      .str();
}

std::string QuantityTotal(const ReportRun& run, int label_col, std::string_view label, int col) {
  return Line().at(label_col, label).at(col, IntField(run.total[0], 12)).str();
}

// ---- PRT_INV1 --------------------------------------------------------------------------

int CardSelect(ReportRun& run) { return CardOrder(run).select(run.ctx); }

ReadPlan CardStart(ReportRun& run) {
  const InventoryOrder& order = CardOrder(run);
  run.ctx.title = CentredField(order.title, 45);
  run.mark = 0;
  return {.key = order.key, .build = true, .also_build = INV::INV_IDX};
}

Section CardTitle(ReportRun& run) { return InventoryTitle(run, 18); }

Section CardHeader(ReportRun&) {
  return {
      "", Line().at(8, "PLAYER").str(),
      Line().at(11, "TEAM             YEAR  COMP  NUMBER  SET     SUBSET  ABBREV  ROOKIE").str(),
      Line().at(13, "LABEL  CONDITION  DEFECTS  STORED                          QUANTITY").str(),
      ""};
}

// The card's first inventory line of its player, by INV_IDX.
bool FindFirstLine(RveldContext& ctx) {
  ctx.INV.clear();
  ctx.INV->NAMENUM = ctx.CAR->NAMENUM.get();
  ctx.INV->UNIQUENUM = ctx.CAR->UNIQUENUM.get();
  return ctx.INV.get(INV::INV_IDX).ok();
}

Verdict CardQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (!FindFirstLine(ctx)) return Verdict::kSkip;
  if (FailsYearRule(run, ctx.CAR->YEAR.get())) return Verdict::kSkip;
  if (FailsExtra(ctx, CardOrder(run).extra)) return Verdict::kSkip;
  LookUpPlayer(ctx, ctx.CAR->NAMENUM.get());
  return Verdict::kKeep;
}

// Every inventory line of the card held by the card's player.
void CardDetail(ReportRun& run, ReportLayout& body) {
  RveldContext& ctx = run.ctx;
  const int32_t card = ctx.CAR->UNIQUENUM.get();
  const int32_t player = ctx.CAR->NAMENUM.get();
  bool more = FindFirstLine(ctx);
  while (more && ctx.INV->UNIQUENUM.get() == card) {
    if (ctx.INV->NAMENUM.get() == player) {
      const InventrRecord& inv = ctx.INV.rec();
      body.print({CardLine(ctx.CAR.rec(), 48),
                  Line()
                      .at(13, TextField(inv.LABEL.raw(), 5))
                      .at(23, TextField(inv.COND.raw(), 4))
                      .at(31, TextField(inv.DEFECTS.raw(), 6))
                      .at(40, TextField(inv.STORED.raw(), 10))
                      .at(75, IntField(inv.QUANTITY.get(), 3))
                      .str(),
                  ""});
      run.total[0] += inv.QUANTITY.get();
    }
    more = ctx.INV.next().ok();
  }
}

std::string CardGroup(ReportRun& run) { return std::to_string(run.ctx.CAR->NAMENUM.get()); }

Section CardTotals(ReportRun& run) {
  return {"", QuantityTotal(run, 40, "TOTAL QUANTITY BY REPORT", 66), ""};
}

// ---- PRT_INV2 --------------------------------------------------------------------------

int LineSelect(ReportRun& run) { return LineOrder(run).select(run.ctx); }

ReadPlan LineStart(ReportRun& run) {
  const InventoryOrder& order = LineOrder(run);
  run.ctx.title = CentredField(order.title, 45);
  run.mark = 0;
  return {.key = order.key, .build = true, .backward = order.by_order && run.ctx.order == "H"};
}

Section LineTitle(ReportRun& run) { return InventoryTitle(run, 20); }

Section LineHeader(ReportRun&) {
  return {"", Line().at(8, "PLAYER").str(),
          Line().at(11, "TEAM             YEAR  COMP  NUMBER SET     SUBSET  ABBREV  ROOKIE").str(),
          Line().at(13, "LABEL   CONDITION   DEFECTS   STORED                      QUANTITY").str(),
          ""};
}

Verdict LineQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (FailsExtra(ctx, LineOrder(run).extra)) return Verdict::kSkip;
  ctx.CAR->UNIQUENUM = ctx.INV->UNIQUENUM.get();
  if (!ctx.CAR.get(CAR::CARD_UNIQUE).ok()) return Verdict::kSkip;
  if (FailsYearRule(run, ctx.CAR->YEAR.get())) return Verdict::kSkip;
  LookUpPlayer(ctx, ctx.INV->NAMENUM.get());
  return Verdict::kKeep;
}

// With a top count N (quantity order only) the report ends after the first
// line of the N-th player.
void LineDetail(ReportRun& run, ReportLayout& body) {
  RveldContext& ctx = run.ctx;
  const InventrRecord& inv = ctx.INV.rec();
  body.print({CardLine(ctx.CAR.rec(), 47),
              Line()
                  .at(13, TextField(inv.LABEL.raw(), 5))
                  .at(24, TextField(inv.COND.raw(), 4))
                  .at(33, TextField(inv.DEFECTS.raw(), 6))
                  .at(43, TextField(inv.STORED.raw(), 10))
                  .at(74, IntField(inv.QUANTITY.get(), 3))
                  .str(),
              ""});
  int64_t top = ctx.top.scaled();
  if (run.choice == kByQuantity && top > 0 && run.mark >= top) run.stop = true;
}

Amounts LineAmounts(ReportRun& run) { return {run.ctx.INV->QUANTITY.get()}; }

std::string LineGroup(ReportRun& run) { return std::to_string(run.ctx.INV->NAMENUM.get()); }

Section LineTotals(ReportRun& run) {
  return {"", QuantityTotal(run, 41, "GRAND TOTAL BY REPORT", 65), ""};
}

// ---- PRT_INV3 --------------------------------------------------------------------------
// The player picked in the player list is in the PLAYER.DAT buffer.

int PlayerSelect(ReportRun& run) { return SelectPlayer(run.ctx); }

ReadPlan PlayerStart(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  ctx.title = CentredField("CARDS FOR THIS PLAYER", 45);
  run.mark = ctx.PLA->NAMENUM.get();
  ctx.INV->NAMENUM = static_cast<int32_t>(run.mark);
  return {.key = INV::INV_KEY3, .at_buffer = true};
}

Section PlayerTitle(ReportRun& run) {
  return {TitleLine(run, 34, "CARD INVENTORY"), Line().at(20, run.ctx.title.raw()).str(), ""};
}

Section PlayerPageHeader(ReportRun&) {
  return {Line().at(8, "PLAYER").str(),
          Line().at(11, "TEAM             YEAR  COMP  NUMBER SET     SUBSET  ABBREV  ROOKIE").str(),
          Line().at(13, "LABEL   CONDITION   DEFECTS   STORED                      QUANTITY").str(),
          ""};
}

// The player's lines are read from his first on; the next player's end
// the report.
Verdict PlayerQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (ctx.INV->NAMENUM.get() != run.mark) return Verdict::kEnd;
  ctx.CAR->UNIQUENUM = ctx.INV->UNIQUENUM.get();
  if (!ctx.CAR.get(CAR::CARD_UNIQUE).ok()) ctx.CAR.clear();
  return Verdict::kKeep;
}

void PlayerDetail(ReportRun& run, ReportLayout& body) {
  RveldContext& ctx = run.ctx;
  const InventrRecord& inv = ctx.INV.rec();
  body.print({"", Line().at(8, TextField(NameOfPlayer(ctx), 30)).str(), CardLine(ctx.CAR.rec(), 48),
              Line()
                  .at(13, TextField(inv.LABEL.raw(), 5))
                  .at(24, TextField(inv.COND.raw(), 4))
                  .at(33, TextField(inv.DEFECTS.raw(), 6))
                  .at(43, TextField(inv.STORED.raw(), 10))
                  .at(75, IntField(inv.QUANTITY.get(), 3))
                  .str(),
              ""});
}

Section PlayerFooter(ReportRun& run) {
  return {"",
          Line().at(29, "TOTAL NUMBER OF CARDS BY PLAYER").at(73, IntField(run.group[0], 5)).str()};
}

}  // namespace

namespace {

// The reports of this file, members of the report table (reports.h).
const std::array kReports = {
    ReportMember{
        .name = "PRT_INV3",
        .main_file = "INV",
        .page_length = 50,
        .select = PlayerSelect,
        .start = PlayerStart,
        .title = PlayerTitle,
        .page_header = PlayerPageHeader,
        .qualify = PlayerQualify,
        .detail = PlayerDetail,
        .amounts = LineAmounts,
        .group_value = LineGroup,
        .group_footer = PlayerFooter,
    },
    ReportMember{
        .name = "PRT_INV1",
        .main_file = "CAR",
        .page_length = 49,
        .select = CardSelect,
        .start = CardStart,
        .title = CardTitle,
        .page_header = CardHeader,
        .qualify = CardQualify,
        .detail = CardDetail,
        .group_value = CardGroup,
        .group_header = PlayerHeader,
        .totals = CardTotals,
    },
    ReportMember{
        .name = "PRT_INV2",
        .main_file = "INV",
        .page_length = 49,
        .select = LineSelect,
        .start = LineStart,
        .title = LineTitle,
        .page_header = LineHeader,
        .qualify = LineQualify,
        .detail = LineDetail,
        .amounts = LineAmounts,
        .group_value = LineGroup,
        .group_header = PlayerHeader,
        .totals = LineTotals,
    },
};

}  // namespace

std::span<const ReportMember> InventoryReports() { return kReports; }

}  // namespace dk::rveld
