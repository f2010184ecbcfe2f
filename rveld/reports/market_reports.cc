// PRT_MV1 (current value of the card inventory) and PRT_MV2 (gain or loss
// in value), in one of eight orders chosen in the market value sort menus.
// Three orders read MVALUE.DAT, the others CARD.DAT with each card's value
// record.
#include <array>

#include "data/codes.h"
#include "data/values.h"
#include "rveld/reports/report_format.h"
#include "rveld/reports/reports.h"
#include "rveld/reports/selection_screens.h"

namespace dk::rveld {

namespace {

using enum ColumnForm;

// Selects the test made by FailsRule. kPlayer is the exception: Qualify checks it itself, because
// a mismatch there ends the report instead of skipping one record.
enum class Rule : uint8_t {
  kPlayer,  // the picked player's values only
  kNone,
  kRookie,   // CAR:ROOKIE not blank, the selected code if one
  kSubset,   // CAR:SUBSET not blank, the selected code if one
  kCompany,  // CAR:MANUFACTURER the selected company letter
  // CAR:ABR not blank, the selected code if one
  kAbbreviation,
  kDealer,  // MVA:PLACE the selected dealer, if one
  kSet,     // CAR:SET not blank, the selected code if one
};

struct ValueOrder {
  int choice;
  int (*select)(RveldContext&);  // null: the player list
  std::string_view title;
  KeyRef key;
  bool build = false;
  Rule rule;
};

const std::array<ValueOrder, 8> kOrders = {{
    {.choice = 1,
     .select = nullptr,
     .title = "SORTED BY PLAYER",
     .key = MVA::MVAL_KEY3,
     .rule = Rule::kPlayer},
    {.choice = 2,
     .select = SEL_MV6,
     .title = "SORTED BY ROOKIE",
     .key = CAR::ROOK_KEY,
     .build = true,
     .rule = Rule::kRookie},
    {.choice = 3,
     .select = SEL_YRNUM,
     .title = "SORTED BY PURCHASE YEAR",
     .key = MVA::MVAL_KEY2,
     .rule = Rule::kNone},
    {.choice = 4,
     .select = SEL_INV8,
     .title = "SORTED BY SUB-SET",
     .key = CAR::SUB_KEY,
     .build = true,
     .rule = Rule::kSubset},
    {.choice = 5,
     .select = SEL_INV1,
     .title = "SORTED BY COMPANY",
     .key = CAR::YRMN_KEY,
     .build = true,
     .rule = Rule::kCompany},
    {.choice = 6,
     .select = SEL_INV9,
     .title = "SORTED BY ABBREVIATION",
     .key = CAR::ABB_KEY,
     .build = true,
     .rule = Rule::kAbbreviation},
    {.choice = 7,
     .select = SEL_MV4,
     .title = "SORTED BY DEALER",
     .key = MVA::MVAL_KEY5,
     .rule = Rule::kDealer},
    {.choice = 8,
     .select = SEL_MV5,
     .title = "SORTED BY SET",
     .key = CAR::SET_KEY,
     .build = true,
     .rule = Rule::kSet},
}};

const ValueOrder& OrderOf(const ReportRun& run) {
  for (const ValueOrder& o : kOrders)
    if (o.choice == run.choice) return o;
  // A choice that is not in the table gets the player order, so putting another entry first
  // changes this default.
  return kOrders[0];
}

bool ByValueRecord(const ValueOrder& order) { return order.key.file == &kMvalueDecl; }

// True when the record is to be skipped. The card rules read the current CARD.DAT record, so they
// suit only orders that read that file. With true as its last argument FailsCode also rejects a
// blank field. kDealer passes every value while no dealer is selected; kCompany compares outright
// and has no such exception.
bool FailsRule(const ReportRun& run, Rule rule) {
  const RveldContext& ctx = run.ctx;
  const CardRecord& car = ctx.CAR.rec();
  switch (rule) {
    case Rule::kPlayer:
      return false;
    case Rule::kNone:
      return false;
    case Rule::kRookie:
      return FailsCode(car.ROOKIE.raw(), ctx.short_code.raw(), true);
    case Rule::kSubset:
      return FailsCode(car.SUBSET.raw(), ctx.code.raw(), true);
    case Rule::kCompany:
      return car.MANUFACTURER != ctx.company.text();
    case Rule::kAbbreviation:
      return FailsCode(car.ABR.raw(), ctx.code.raw(), true);
    case Rule::kDealer:
      return !ctx.dealer.blank() && ctx.MVA->PLACE != ctx.dealer.text();
    case Rule::kSet:
      return FailsCode(car.SET.raw(), ctx.code.raw(), true);
  }
  return false;
}

// Both clear the selection values and the player record before asking.
int Select(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  // The clearing has to come before the selection, which may fill these again. Qualify applies the
  // year rule in all orders, so a year left from an earlier report would filter even an order that
  // does not ask for one.
  ctx.year = {};
  ctx.top = {};
  ctx.code = "";
  ctx.dealer = "";
  ctx.short_code = "";
  ctx.PLA.clear();
  const ValueOrder& order = OrderOf(run);
  if (order.select) return order.select(ctx);
  return SelectPlayer(ctx);
}

ReadPlan Start(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  const ValueOrder& order = OrderOf(run);
  ctx.title = CentredField(order.title, kTitleWidth);
  // Start relies on Select having run, since the picked player is taken from the PLAYER.DAT
  // buffer. The number is kept in run.mark so that Qualify can compare against it whatever the
  // buffer holds later.
  run.mark = ctx.PLA->NAMENUM.get();
  if (order.rule == Rule::kPlayer) {
    ctx.MVA.clear(-1);
    ctx.MVA->NAMENUM = static_cast<int32_t>(run.mark);
  }
  // The player order alone starts reading at the buffer filled above, which places the read at the
  // picked player's values; Qualify then ends it at the next player.
  return {.key = order.key, .build = order.build, .at_buffer = order.rule == Rule::kPlayer};
}

// Values: 0 value each, 1 total value, 2 price x quantity, 3 gain x quantity.
void ValueTheCopy(ReportRun& run);

// Moves the value records' sequence on to the card's next value record
// that the year rule keeps; false after the card's last one.
bool NextValueOfCard(ReportRun& run, int32_t card) {
  RveldContext& ctx = run.ctx;
  while (ctx.MVA.next().ok()) {
    if (ctx.MVA->UNIQUENUM.get() != card) return false;
    if (!FailsYearRule(run, YearOfDate(ctx.MVA->PURDATE.get()))) return true;
  }
  return false;
}

Verdict Qualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  const ValueOrder& order = OrderOf(run);
  if (ByValueRecord(order)) {
    if (order.rule == Rule::kPlayer && ctx.MVA->NAMENUM.get() != run.mark) return Verdict::kEnd;
    if (FailsYearRule(run, YearOfDate(ctx.MVA->PURDATE.get()))) return Verdict::kSkip;
    if (FailsRule(run, order.rule)) return Verdict::kSkip;
    LookUpPlayer(ctx, ctx.MVA->NAMENUM.get());
    ctx.CAR->UNIQUENUM = ctx.MVA->UNIQUENUM.get();
    if (!ctx.CAR.get(CAR::CARD_UNIQUE).ok()) ctx.CAR.clear();
  } else {
    // The card's first value record the year rule keeps; CardDetail
    // prints the others.
    if (FailsRule(run, order.rule)) return Verdict::kSkip;
    const int32_t card = ctx.CAR->UNIQUENUM.get();
    ctx.MVA->UNIQUENUM = card;
    if (!ctx.MVA.get(MVA::MVAL_KEY4).ok()) return Verdict::kSkip;
    if (FailsYearRule(run, YearOfDate(ctx.MVA->PURDATE.get())) && !NextValueOfCard(run, card))
      return Verdict::kSkip;
    LookUpPlayer(ctx, ctx.CAR->NAMENUM.get());
  }
  ValueTheCopy(run);
  return Verdict::kKeep;
}

// What a valued copy is worth by its condition, each and in all, and what
// its copies cost and gained: its line's values and the report's sums.
struct CopyValueSums {
  int64_t value_each;
  int64_t total_value;
  int64_t purchase_price;
  int64_t gain;
};

// The copy of the value record in the buffer and what it is worth.
void ValueTheCopy(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  ctx.INV->INVUNIQUE = ctx.MVA->INVUNIQUE.get();
  if (!ctx.INV.get(INV::INV_KEY2).ok()) ctx.INV.clear();
  // A condition not on file values the copy at nothing.
  ctx.CON->CODE = ctx.INV->COND.raw();
  if (!ctx.CON.get(CON::CON_KEY).ok()) ctx.CON.clear();
  const int64_t quantity = ctx.INV->QUANTITY.get();
  const int64_t each = PercentOf(ctx.MVA->CURVAL.scaled(), ctx.CON->PERCENT.scaled());
  run.values = Amounts::Of(CopyValueSums{.value_each = each,
                                         .total_value = each * quantity,
                                         .purchase_price = ctx.MVA->PURPRICE.scaled() * quantity,
                                         .gain = ctx.MVA->GAIN2.scaled() * quantity});
}

// Read by card, a card has a value record for each valued copy: each
// prints as a line of its own and counts in the sums. The engine counts the
// line printed last; the lines before it are counted here, as the engine
// counts a record (running number, sums, CSV row).
void CardDetail(ReportRun& run, ReportLayout& body) {
  const SectionDecl detail = run.member.detail;
  body.print(Render(run, detail));
  if (ByValueRecord(OrderOf(run))) return;
  const int32_t card = run.ctx.CAR->UNIQUENUM.get();
  while (NextValueOfCard(run, card)) {
    run.group.add(run.values);
    run.total.add(run.values);
    if (const auto columns = DetailColumns(run.member); !columns.empty())
      run.ctx.details.rows.add(DetailRow(run, columns));
    ++run.running;
    ValueTheCopy(run);
    body.print(Render(run, detail));
  }
}

// Both title blocks show the order (the run's title) under the name.
constexpr ReportColumn kTitleOrder[] = {RunTitle(18)};

// ---- PRT_MV1 -----------------------------------------------------------------------

constexpr auto kCurrentTitleLine = TitleLine(34, "CURRENT VALUE");
constexpr ReportLine kCurrentTitle[] = {{}, kCurrentTitleLine, kTitleOrder, {}};

constexpr ReportColumn kCurrentHeading1[] = {
    Label(8, "PLAYER                             PURCHASE       CURRENT        TOTAL")};
constexpr ReportColumn kCurrentHeading2[] = {Label(45, "DATE           VALUE        VALUE")};
constexpr ReportColumn kCurrentHeading3[] = {Label(61, "EACH")};
constexpr ReportColumn kCurrentHeading4[] = {
    Label(10, "YEAR  COMP  NUMB  SET     SUBSET  ABBREV  ROOK")};
constexpr ReportColumn kCurrentHeading5[] = {
    Label(10, "LABEL  COND  DEFECT                         QTY")};
constexpr ReportColumn kCurrentHeading6[] = {Label(10, "DEALER")};
constexpr ReportLine kCurrentHeader[] = {kCurrentHeading1,
                                         kCurrentHeading2,
                                         kCurrentHeading3,
                                         kCurrentHeading4,
                                         kCurrentHeading5,
                                         kCurrentHeading6,
                                         {}};

constexpr ReportColumn kCurrentLine1[] = {
    Running(2, 5),
    Player(8),
    Field(42, "MVA:PURDATE", kDate),
    RecordAmount<&CopyValueSums::value_each>(56, "CURRENT VALUE EACH", kMoney, 11),
    RecordAmount<&CopyValueSums::total_value>(69, "TOTAL VALUE", kMoney, 11),
};
constexpr ReportColumn kCurrentCard[] = {
    Field(10, "CAR:YEAR", kInteger, 4),     Field(17, "CAR:MANUFACTURER", kText, 1),
    Field(22, "CAR:CARDNUMB", kInteger, 4), Field(28, "CAR:SET", kText, 6),
    Field(36, "CAR:SUBSET", kText, 6),      Field(44, "CAR:ABR", kText, 6),
    Field(52, "CAR:ROOKIE", kText, 4),
};
constexpr ReportColumn kCurrentCopy[] = {
    Field(10, "INV:LABEL", kText, 5),
    Field(17, "INV:COND", kText, 4),
    Field(23, "INV:DEFECTS", kText, 6),
    Field(54, "INV:QUANTITY", kInteger, 3),
};
constexpr ReportColumn kCurrentDealer[] = {Field(10, "MVA:PLACE", kText, 30)};
constexpr ReportLine kCurrentDetail[] = {
    kCurrentLine1, kCurrentCard, kCurrentCopy, kCurrentDealer, {}};

constexpr ReportColumn kCurrentSums[] = {
    Label(20, "TOTAL VALUE OF CARD INVENTORY"),
    TotalAmount<&CopyValueSums::value_each>(55, "CURRENT VALUE EACH", kMoney, 12),
    TotalAmount<&CopyValueSums::total_value>(68, "TOTAL VALUE", kMoney, 12),
};
constexpr ReportLine kCurrentTotals[] = {{}, kCurrentSums, {}};

// ---- PRT_MV2 -----------------------------------------------------------------------

constexpr auto kGainTitleLine = TitleLine(32, "GAIN/LOSS IN VALUE");
constexpr ReportLine kGainTitle[] = {{}, kGainTitleLine, kTitleOrder, {}};

constexpr ReportColumn kGainHeading1[] = {
    Label(8, "PLAYER                           PURCHASE      PURCHASE       CURRENT")};
constexpr ReportColumn kGainHeading2[] = {Label(43, "DATE          PRICE         VALUE")};
constexpr ReportColumn kGainHeading3[] = {
    Label(8, "YEAR  COMP  NUMB  SET     SUBSET  ABBREV  ROOKIE       GAIN/")};
constexpr ReportColumn kGainHeading4[] = {
    Label(12, "LABEL  COND  DEFECT  QTY                           LOSS")};
constexpr ReportColumn kGainHeading5[] = {Label(15, "DEALER")};
constexpr ReportLine kGainHeader[] = {kGainHeading1, kGainHeading2, {}, {}, kGainHeading3,
                                      kGainHeading4, kGainHeading5, {}};

constexpr ReportColumn kGainLine1[] = {
    Running(2, 5),
    Player(8),
    Field(40, "MVA:PURDATE", kDate),
    Field(53, "MVA:PURPRICE", kMoney, 11),
    RecordAmount<&CopyValueSums::value_each>(67, "CURRENT VALUE", kMoney, 11),
};
// The gain is read from the value record as stored, not computed from the price and value printed
// above it.
constexpr ReportColumn kGainCard[] = {
    Field(8, "CAR:YEAR", kInteger, 4),      Field(15, "CAR:MANUFACTURER", kText, 1),
    Field(20, "CAR:CARDNUMB", kInteger, 4), Field(26, "CAR:SET", kText, 6),
    Field(34, "CAR:SUBSET", kText, 6),      Field(42, "CAR:ABR", kText, 6),
    Field(50, "CAR:ROOKIE", kText, 4),      Field(61, "MVA:GAIN2", kMoney, 9),
};
constexpr ReportColumn kGainCopy[] = {
    Field(12, "INV:LABEL", kText, 5),
    Field(19, "INV:COND", kText, 4),
    Field(25, "INV:DEFECTS", kText, 6),
    Field(33, "INV:QUANTITY", kInteger, 3),
};
constexpr ReportColumn kGainDealer[] = {Field(15, "MVA:PLACE", kText, 30)};
constexpr ReportLine kGainDetail[] = {kGainLine1, kGainCard, kGainCopy, kGainDealer, {}};

constexpr ReportColumn kGainSums[] = {
    Label(39, "TOTALS"),
    TotalAmount<&CopyValueSums::purchase_price>(52, "PURCHASE PRICE", kMoney, 12),
    TotalAmount<&CopyValueSums::total_value>(66, "CURRENT VALUE", kMoney, 12),
};
constexpr ReportColumn kGainSum[] = {
    TotalAmount<&CopyValueSums::gain>(60, "GAIN/LOSS", kMoney, 10)};
constexpr ReportLine kGainTotals[] = {{}, kGainSums, kGainSum};

}  // namespace

namespace {

// The reports of this file, members of the report table (reports.h).
const std::array kReports = {
    ReportMember{
        .name = "PRT_MV1",
        .main_file = "MVA",
        .page_length = 47,
        .select = Select,
        .start = Start,
        .title = kCurrentTitle,
        .page_header = kCurrentHeader,
        .qualify = Qualify,
        .detail = kCurrentDetail,
        .print_detail = CardDetail,
        .amounts = ValuesAsAmounts,
        .totals = kCurrentTotals,
    },
    ReportMember{
        .name = "PRT_MV2",
        .main_file = "MVA",
        .page_length = 46,
        .select = Select,
        .start = Start,
        .title = kGainTitle,
        .page_header = kGainHeader,
        .qualify = Qualify,
        .detail = kGainDetail,
        .print_detail = CardDetail,
        .amounts = ValuesAsAmounts,
        .totals = kGainTotals,
    },
};

}  // namespace

// Both reports share Select, Start and Qualify and differ in layout and page length, so a change
// to an order or a rule affects both. They name MVA as main file although the key from Start may
// belong to CARD.DAT. The span refers to a static array and stays valid while the program runs.
std::span<const ReportMember> MarketReports() { return kReports; }

}  // namespace dk::rveld
