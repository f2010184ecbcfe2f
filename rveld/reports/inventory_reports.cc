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

using enum ColumnForm;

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
    {.choice = 1,
     .select = SEL_INV1,
     .title = "SORTED BY COMPANY",
     .key = CAR::YRMN_KEY,
     .extra = Extra::kCompany},
    {.choice = 3,
     .select = SEL_YRNUM,
     .title = "SORTED BY YEAR",
     .key = CAR::YRNAME,
     .extra = Extra::kNone},
    {.choice = 4,
     .select = SEL_INV8,
     .title = "SORTED BY SUB-SET",
     .key = CAR::SUB_KEY,
     .extra = Extra::kSubset},
    {.choice = 5,
     .select = SEL_INV3,
     .title = "SORTED BY TEAM",
     .key = CAR::TMYR_KEY,
     .extra = Extra::kTeam},
    {.choice = 6,
     .select = SEL_INV9,
     .title = "SORTED BY ABBREVIATION",
     .key = CAR::ABB_KEY,
     .extra = Extra::kAbbreviation},
    {.choice = 10,
     .select = SEL_INV11,
     .title = "SORTED BY COMPANY & TEAM",
     .key = CAR::YRMNTM_KEY,
     .extra = Extra::kCompanyAndTeam},
}};

constexpr int kByQuantity = 7;

const std::array<InventoryOrder, 4> kLineOrders = {{
    {.choice = 2,
     .select = SEL_INV7,
     .title = "SORTED BY DEFECTS",
     .key = INV::DEFECT_KEY,
     .extra = Extra::kDefect},
    {.choice = kByQuantity,
     .select = SEL_INV4,
     .title = "SORTED BY QUANTITY",
     .key = INV::QUANT_KEY,
     .extra = Extra::kNone,
     .by_order = true},
    {.choice = 8,
     .select = SEL_INV10,
     .title = "SORTED BY STORED LOCATION",
     .key = INV::STORED_KEY,
     .extra = Extra::kStored},
    {.choice = 11,
     .select = SEL_INV6,
     .title = "SORTED BY CONDITION",
     .key = INV::COND_KEY,
     .extra = Extra::kCondition},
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

// The copies of the inventory lines summed.
struct QuantitySum {
  int64_t quantity;
};

Amounts QuantityOf(const RveldContext& ctx) {
  return Amounts::Of(QuantitySum{.quantity = ctx.INV->QUANTITY.get()});
}

// The title blocks: the report's name, then its order (the run's title)
// at column 18 or 20.
constexpr auto kTitleLine = TitleLine(34, "CARD INVENTORY");
constexpr ReportColumn kOrderAt18[] = {RunTitle(18)};
constexpr ReportColumn kOrderAt20[] = {RunTitle(20)};

// The group header names the player and numbers the groups.
constexpr ReportColumn kPlayerLine[] = {Of(1, ColumnValue::kGroups, "NUMBER", kInteger, 5),
                                        Player(8)};
constexpr ReportLine kPlayerHeader[] = {{}, kPlayerLine};

// The card's line of a detail; `from_set` is the column of CAR:SET, the
// later fields following it at the same distances.
constexpr std::array<ReportColumn, 8> CardLine(int from_set) {
  return {Field(11, "CAR:TEAM", kText, 15),          Field(28, "CAR:YEAR", kInteger, 4),
          Field(36, "CAR:MANUFACTURER", kText, 1),   Field(41, "CAR:CARDNUMB", kInteger, 4),
          Field(from_set, "CAR:SET", kText, 6),      Field(from_set + 8, "CAR:SUBSET", kText, 6),
          Field(from_set + 16, "CAR:ABR", kText, 6), Field(from_set + 25, "CAR:ROOKIE", kText, 4)};
}
constexpr auto kCardAt48 = CardLine(48);
constexpr auto kCardAt47 = CardLine(47);

// The inventory line's fields: label, then condition, defects, stored
// and quantity at their columns.
struct CopyAt {
  int cond;
  int defects;
  int stored;
  int quantity;
};
constexpr std::array<ReportColumn, 5> CopyLine(CopyAt at) {
  return {Field(13, "INV:LABEL", kText, 5), Field(at.cond, "INV:COND", kText, 4),
          Field(at.defects, "INV:DEFECTS", kText, 6), Field(at.stored, "INV:STORED", kText, 10),
          Field(at.quantity, "INV:QUANTITY", kInteger, 3)};
}

// ---- PRT_INV1 --------------------------------------------------------------------------

int CardSelect(ReportRun& run) { return CardOrder(run).select(run.ctx); }

ReadPlan CardStart(ReportRun& run) {
  const InventoryOrder& order = CardOrder(run);
  run.ctx.title = CentredField(order.title, kTitleWidth);
  return {.key = order.key, .build = true, .also_build = INV::INV_IDX};
}

constexpr ReportLine kCardTitle[] = {{}, kTitleLine, kOrderAt18, {}};

constexpr ReportColumn kPlayerHeading[] = {Label(8, "PLAYER")};
constexpr ReportColumn kCardHeading1[] = {
    Label(11, "TEAM             YEAR  COMP  NUMBER  SET     SUBSET  ABBREV  ROOKIE")};
constexpr ReportColumn kCardHeading2[] = {
    Label(13, "LABEL  CONDITION  DEFECTS  STORED                          QUANTITY")};
constexpr ReportLine kCardHeader[] = {{}, kPlayerHeading, kCardHeading1, kCardHeading2, {}};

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

constexpr auto kCardCopy = CopyLine({.cond = 23, .defects = 31, .stored = 40, .quantity = 75});
constexpr ReportLine kCardDetail[] = {kCardAt48, kCardCopy, {}};

// Every inventory line of the card held by the card's player.
void CardDetail(ReportRun& run, ReportLayout& body) {
  RveldContext& ctx = run.ctx;
  const int32_t card = ctx.CAR->UNIQUENUM.get();
  const int32_t player = ctx.CAR->NAMENUM.get();
  bool more = FindFirstLine(ctx);
  while (more && ctx.INV->UNIQUENUM.get() == card) {
    if (ctx.INV->NAMENUM.get() == player) {
      body.print(Render(run, kCardDetail));
      run.total.add(QuantityOf(ctx));
    }
    more = ctx.INV.next().ok();
  }
}

std::string CardGroup(ReportRun& run) { return std::to_string(run.ctx.CAR->NAMENUM.get()); }

constexpr ReportColumn kCardSum[] = {
    Label(40, "TOTAL QUANTITY BY REPORT"),
    TotalAmount<&QuantitySum::quantity>(66, "QUANTITY", kInteger, 12)};
constexpr ReportLine kCardTotals[] = {{}, kCardSum, {}};

// ---- PRT_INV2 --------------------------------------------------------------------------

int LineSelect(ReportRun& run) { return LineOrder(run).select(run.ctx); }

ReadPlan LineStart(ReportRun& run) {
  const InventoryOrder& order = LineOrder(run);
  run.ctx.title = CentredField(order.title, kTitleWidth);
  return {.key = order.key, .build = true, .backward = order.by_order && run.ctx.order == "H"};
}

constexpr ReportLine kLineTitle[] = {{}, kTitleLine, kOrderAt20, {}};

constexpr ReportColumn kLineHeading1[] = {
    Label(11, "TEAM             YEAR  COMP  NUMBER SET     SUBSET  ABBREV  ROOKIE")};
constexpr ReportColumn kLineHeading2[] = {
    Label(13, "LABEL   CONDITION   DEFECTS   STORED                      QUANTITY")};
constexpr ReportLine kLineHeader[] = {{}, kPlayerHeading, kLineHeading1, kLineHeading2, {}};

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
constexpr auto kLineCopy = CopyLine({.cond = 24, .defects = 33, .stored = 43, .quantity = 74});
constexpr ReportLine kLineDetail[] = {kCardAt47, kLineCopy, {}};

void LineDetail(ReportRun& run, ReportLayout& body) {
  body.print(Render(run, kLineDetail));
  int64_t top = run.ctx.top.scaled();
  if (run.choice == kByQuantity && top > 0 && run.groups >= top) run.stop = true;
}

Amounts LineAmounts(ReportRun& run) { return QuantityOf(run.ctx); }

std::string LineGroup(ReportRun& run) { return std::to_string(run.ctx.INV->NAMENUM.get()); }

constexpr ReportColumn kLineSum[] = {
    Label(41, "GRAND TOTAL BY REPORT"),
    TotalAmount<&QuantitySum::quantity>(65, "QUANTITY", kInteger, 12)};
constexpr ReportLine kLineTotals[] = {{}, kLineSum, {}};

// ---- PRT_INV3 --------------------------------------------------------------------------
// The player picked in the player list is in the PLAYER.DAT buffer.

int PlayerSelect(ReportRun& run) { return SelectPlayer(run.ctx); }

ReadPlan PlayerStart(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  ctx.title = CentredField("CARDS FOR THIS PLAYER", kTitleWidth);
  run.mark = ctx.PLA->NAMENUM.get();
  ctx.INV->NAMENUM = static_cast<int32_t>(run.mark);
  return {.key = INV::INV_KEY3, .at_buffer = true};
}

constexpr ReportLine kPlayerTitle[] = {kTitleLine, kOrderAt20, {}};

constexpr ReportLine kPlayerPageHeader[] = {kPlayerHeading, kLineHeading1, kLineHeading2, {}};

// The player's lines are read from his first on; the next player's end
// the report.
Verdict PlayerQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (ctx.INV->NAMENUM.get() != run.mark) return Verdict::kEnd;
  ctx.CAR->UNIQUENUM = ctx.INV->UNIQUENUM.get();
  if (!ctx.CAR.get(CAR::CARD_UNIQUE).ok()) ctx.CAR.clear();
  return Verdict::kKeep;
}

constexpr ReportColumn kPlayerName[] = {Player(8)};
constexpr auto kPlayerCopy = CopyLine({.cond = 24, .defects = 33, .stored = 43, .quantity = 75});
constexpr ReportLine kPlayerDetail[] = {{}, kPlayerName, kCardAt48, kPlayerCopy, {}};

constexpr ReportColumn kPlayerSum[] = {
    Label(29, "TOTAL NUMBER OF CARDS BY PLAYER"),
    GroupAmount<&QuantitySum::quantity>(73, "QUANTITY", kInteger, 5)};
constexpr ReportLine kPlayerFooter[] = {{}, kPlayerSum};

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
        .title = kPlayerTitle,
        .page_header = kPlayerPageHeader,
        .qualify = PlayerQualify,
        .detail = kPlayerDetail,
        .amounts = LineAmounts,
        .group_value = LineGroup,
        .group_footer = kPlayerFooter,
    },
    ReportMember{
        .name = "PRT_INV1",
        .main_file = "CAR",
        .page_length = 49,
        .select = CardSelect,
        .start = CardStart,
        .title = kCardTitle,
        .page_header = kCardHeader,
        .qualify = CardQualify,
        .detail = kCardDetail,
        .print_detail = CardDetail,
        .group_value = CardGroup,
        .group_header = kPlayerHeader,
        .totals = kCardTotals,
    },
    ReportMember{
        .name = "PRT_INV2",
        .main_file = "INV",
        .page_length = 49,
        .select = LineSelect,
        .start = LineStart,
        .title = kLineTitle,
        .page_header = kLineHeader,
        .qualify = LineQualify,
        .detail = kLineDetail,
        .print_detail = LineDetail,
        .amounts = LineAmounts,
        .group_value = LineGroup,
        .group_header = kPlayerHeader,
        .totals = kLineTotals,
    },
};

}  // namespace

std::span<const ReportMember> InventoryReports() { return kReports; }

}  // namespace dk::rveld
