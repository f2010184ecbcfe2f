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

enum class Rule : uint8_t {
  kPlayer,  // the picked player's values only
  kNone,
  kRookie,   // CAR:ROOKIE not blank, the selected code if one
  kSubset,   // CAR:SUBSET not blank, the selected code if one
  kCompany,  // CAR:MANUFACTURER the selected company letter
  kAbbreviation,
  kDealer,  // MVA:PLACE the selected dealer, if one
  kSet,     // CAR:SET not blank, the selected code if one
};

struct ValueOrder {
  int choice;
  int (*select)(RveldContext&);  // null: the player list
  std::string_view title;
  KeyRef key;
  bool build;
  Rule rule;
};

const std::array<ValueOrder, 8> kOrders = {{
    {1, nullptr, "SORTED BY PLAYER", MVA::MVAL_KEY3, false, Rule::kPlayer},
    {2, SEL_MV6, "SORTED BY ROOKIE", CAR::ROOK_KEY, true, Rule::kRookie},
    {3, SEL_YRNUM, "SORTED BY YEAR", MVA::MVAL_KEY2, false, Rule::kNone},
    {4, SEL_INV8, "SORTED BY SUB-SET", CAR::SUB_KEY, true, Rule::kSubset},
    {5, SEL_INV1, "SORTED BY COMPANY", CAR::YRMN_KEY, true, Rule::kCompany},
    {6, SEL_INV9, "SORTED BY ABBREVIATION", CAR::ABB_KEY, true, Rule::kAbbreviation},
    {7, SEL_MV4, "SORTED BY DEALER", MVA::MVAL_KEY5, false, Rule::kDealer},
    {8, SEL_MV5, "SORTED BY SET", CAR::SET_KEY, true, Rule::kSet},
}};

const ValueOrder& OrderOf(const ReportRun& run) {
  for (const ValueOrder& o : kOrders)
    if (o.choice == run.choice) return o;
  return kOrders[0];
}

bool ByValueRecord(const ValueOrder& order) { return order.key.file == &kMvalueDecl; }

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
  ctx.title = CentredField(order.title, 45);
  run.mark = ctx.PLA->NAMENUM.get();
  if (order.rule == Rule::kPlayer) {
    ctx.MVA.clear(-1);
    ctx.MVA->NAMENUM = static_cast<int32_t>(run.mark);
  }
  return {.key = order.key, .build = order.build, .at_buffer = order.rule == Rule::kPlayer};
}

// Values: 0 value each, 1 total value, 2 price x quantity, 3 gain x quantity.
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
    if (FailsRule(run, order.rule)) return Verdict::kSkip;
    ctx.MVA->UNIQUENUM = ctx.CAR->UNIQUENUM.get();
    if (!ctx.MVA.get(MVA::MVAL_KEY4).ok()) return Verdict::kSkip;
    if (FailsYearRule(run, YearOfDate(ctx.MVA->PURDATE.get()))) return Verdict::kSkip;
    LookUpPlayer(ctx, ctx.CAR->NAMENUM.get());
  }
  ctx.INV->INVUNIQUE = ctx.MVA->INVUNIQUE.get();
  if (!ctx.INV.get(INV::INV_KEY2).ok()) ctx.INV.clear();
  // A condition not on file values the copy at nothing.
  ctx.CON->CODE = ctx.INV->COND.raw();
  if (!ctx.CON.get(CON::CON_KEY).ok()) ctx.CON.clear();
  const int64_t quantity = ctx.INV->QUANTITY.get();
  const int64_t each = PercentOf(ctx.MVA->CURVAL.scaled(), ctx.CON->PERCENT.scaled());
  run.values = {each, each * quantity, ctx.MVA->PURPRICE.scaled() * quantity,
                ctx.MVA->GAIN2.scaled() * quantity};
  return Verdict::kKeep;
}

std::string Name(const RveldContext& ctx) { return TextField(NameOfPlayer(ctx), 30); }

// The card's line of a detail: year, company, number, set, sub-set,
// abbreviation and rookie code from column `col` on.
Line CardLine(const CardRecord& car, int col) {
  Line line;
  line.at(col, IntField(car.YEAR.get(), 4))
      .at(col + 7, TextField(car.MANUFACTURER.raw(), 1))
      .at(col + 12, IntField(car.CARDNUMB.get(), 4))
      .at(col + 18, TextField(car.SET.raw(), 6))
      .at(col + 26, TextField(car.SUBSET.raw(), 6))
      .at(col + 34, TextField(car.ABR.raw(), 6))
      .at(col + 42, TextField(car.ROOKIE.raw(), 4));
  return line;
}

// The copy's line of a detail: label, condition and defects from column
// `col` on; each report places the quantity itself.
Line CopyLine(const InventrRecord& inv, int col) {
  Line line;
  line.at(col, TextField(inv.LABEL.raw(), 5))
      .at(col + 7, TextField(inv.COND.raw(), 4))
      .at(col + 13, TextField(inv.DEFECTS.raw(), 6));
  return line;
}

Section Title(const ReportRun& run, int col, std::string_view name) {
  return {"", TitleLine(run, col, name), Line().at(18, run.ctx.title.raw()).str(), ""};
}

// ---- PRT_MV1 -----------------------------------------------------------------------

Section CurrentTitle(ReportRun& run) { return Title(run, 34, "CURRENT VALUE"); }

Section CurrentHeader(ReportRun&) {
  return {
      Line().at(8, "PLAYER                             PURCHASE       CURRENT        TOTAL").str(),
      Line().at(45, "DATE           VALUE        VALUE").str(),
      Line().at(61, "EACH").str(),
      Line().at(10, "YEAR  COMP  NUMB  SET     SUBSET  ABBREV  ROOK").str(),
      Line().at(10, "LABEL  COND  DEFECT                         QTY").str(),
      Line().at(10, "DEALER").str(),
      ""};
}

void CurrentDetail(ReportRun& run, ReportLayout& body) {
  const RveldContext& ctx = run.ctx;
  const CardRecord& car = ctx.CAR.rec();
  const InventrRecord& inv = ctx.INV.rec();
  body.print({Line()
                  .at(2, IntField(run.running, 5))
                  .at(8, Name(ctx))
                  .at(42, DateField(ctx.MVA->PURDATE.get()))
                  .at(56, MoneyField(run.values[0], 11))
                  .at(69, MoneyField(run.values[1], 11))
                  .str(),
              CardLine(car, 10).str(),
              CopyLine(inv, 10).at(54, IntField(inv.QUANTITY.get(), 3)).str(),
              Line().at(10, TextField(ctx.MVA->PLACE.raw(), 30)).str(), ""});
}

Section CurrentTotals(ReportRun& run) {
  return {"",
          Line()
              .at(20, "TOTAL VALUE OF CARD INVENTORY")
              .at(55, MoneyField(run.total[0], 12))
              .at(68, MoneyField(run.total[1], 12))
              .str(),
          ""};
}

// ---- PRT_MV2 -----------------------------------------------------------------------

Section GainTitle(ReportRun& run) { return Title(run, 32, "GAIN/LOSS IN VALUE"); }

Section GainHeader(ReportRun&) {
  return {
      Line().at(8, "PLAYER                           PURCHASE      PURCHASE       CURRENT").str(),
      Line().at(43, "DATE          PRICE         VALUE").str(),
      "",
      "",
      Line().at(8, "YEAR  COMP  NUMB  SET     SUBSET  ABBREV  ROOKIE       GAIN/").str(),
      Line().at(12, "LABEL  COND  DEFECT  QTY                           LOSS").str(),
      Line().at(15, "DEALER").str(),
      ""};
}

void GainDetail(ReportRun& run, ReportLayout& body) {
  const RveldContext& ctx = run.ctx;
  const CardRecord& car = ctx.CAR.rec();
  const InventrRecord& inv = ctx.INV.rec();
  body.print({Line()
                  .at(2, IntField(run.running, 5))
                  .at(8, Name(ctx))
                  .at(40, DateField(ctx.MVA->PURDATE.get()))
                  .at(53, MoneyField(ctx.MVA->PURPRICE.scaled(), 11))
                  .at(67, MoneyField(run.values[0], 11))
                  .str(),
              CardLine(car, 8).at(61, MoneyField(ctx.MVA->GAIN2.scaled(), 9)).str(),
              CopyLine(inv, 12).at(33, IntField(inv.QUANTITY.get(), 3)).str(),
              Line().at(15, TextField(ctx.MVA->PLACE.raw(), 30)).str(), ""});
}

Section GainTotals(ReportRun& run) {
  return {"",
          Line()
              .at(39, "TOTALS")
              .at(52, MoneyField(run.total[2], 12))
              .at(66, MoneyField(run.total[1], 12))
              .str(),
          Line().at(60, MoneyField(run.total[3], 10)).str()};
}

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
        .title = CurrentTitle,
        .page_header = CurrentHeader,
        .qualify = Qualify,
        .detail = CurrentDetail,
        .amounts = ValuesAsAmounts,
        .totals = CurrentTotals,
    },
    ReportMember{
        .name = "PRT_MV2",
        .main_file = "MVA",
        .page_length = 46,
        .select = Select,
        .start = Start,
        .title = GainTitle,
        .page_header = GainHeader,
        .qualify = Qualify,
        .detail = GainDetail,
        .amounts = ValuesAsAmounts,
        .totals = GainTotals,
    },
};

}  // namespace

std::span<const ReportMember> MarketReports() { return kReports; }

}  // namespace dk::rveld
