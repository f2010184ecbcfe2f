#include "veld/members/value_rules.h"

#include <algorithm>
#include <vector>

#include "data/value_point.h"

#include "veld/context.h"
#include "veld/family_names.h"
#include "veld/members/chained_choice.h"
#include "veld/members/gains.h"
#include "veld/members/write_unit.h"

namespace dk::veld {
namespace {

constexpr ChainedChoice kMarketChain{
    .last_name = "MVA:LASTNAME",
    .card_year = "MVA:CARDYR",
    .label = "MVA:INVLABEL",
    .player_num = "MVA:NAMENUM",
    .card_num = "MVA:UNIQUENUM",
    .item_num = "MVA:INVUNIQUE",
    .headings = {"MARKET VALUE PLAYER DISPLAY", "MARKET VALUE CARD DETAIL DISPLAY",
                 "MARKET VALUE CARD INVENTORY DISPLAY"},
};

constexpr ChainedChoice kPersonalChain{
    .last_name = "PER:LASTNAME",
    .card_year = "PER:CARDYR",
    .label = "PER:INVLABEL",
    .player_num = "PER:NAMENUM",
    .card_num = "PER:UNIQUENUM",
    .item_num = "PER:INVUNIQUE",
    .headings = {"PERSONAL VALUE PLAYER DISPLAY", "PERSONAL VALUE CARD DETAIL DISPLAY",
                 "PERSONAL VALUE CARD INVENTORY DISPLAY"},
};

// The last data field of the market value form, passed just before the
// closing field, and the field sent back to when the gains do not fit.
constexpr std::string_view kAsOfField = "MVA:ASOF";
constexpr std::string_view kPriceField = "MVA:PURPRICE";

// Brings the market value up to date with the chosen item: its numbers,
// its condition, the purchase year and the gains. A gain that does not fit
// is held at the limit (the display shows it out of range) and the write is
// refused at the last field (see MarketAfterField). Returns whether every
// gain fits.
bool UpdateMarketValue(ProgramContext& ctx) {
  ChainCopyNumbers(ctx, kMarketChain);
  auto& v = ctx.MVA;
  ValueAmounts amounts{.percent = ReadConditionPercent(ctx, ctx.INV->COND.text()),
                       .orgval = v->ORGVAL.scaled(),
                       .curval = v->CURVAL.scaled(),
                       .purprice = v->PURPRICE.scaled()};
  auto date = DateOf(v->PURDATE);
  v->PURYR = date ? date->year : 0;
  std::array<Gain, 3> gains = MarketGains(amounts);
  Decimal<5, 2>* fields[] = {&v->GAIN1, &v->GAIN2, &v->GAIN3};
  for (size_t i = 0; i < gains.size(); ++i) (void)fields[i]->set_scaled(gains[i].hundredths);
  return AllFit(gains);
}

// What the run keeps of the market value as it opened (FormRun::locals):
// the point it gave, so that a write that leaves it as it was adds none.
enum MarketLocal : size_t {
  kHadPoint = 0,  // 1 when the value as opened gave a point
  kPointDate = 1,
  kPointAmount = 2,  // hundredths
  kOpenedAt = 3,     // a change: the record the form opened on
  kTakenOver = 4,    // 1 when an add opened the chosen copy's value to change it
};

// The point of the value in the buffer as the form opens it.
void RememberOpenedPoint(ProgramContext& ctx, FormRun& run) {
  auto& locals = run.locals();
  ValhistRecord opened{};
  const bool had = ctx.action != action::kAdd && MarketValuePoint(ctx.MVA.rec(), opened);
  locals[kHadPoint] = had ? 1 : 0;
  locals[kPointDate] = opened.DATE.get();
  locals[kPointAmount] = opened.AMOUNT.scaled();
}

void MarketOnEntry(ProgramContext& ctx, FormRun& run) {
  ChainOnEntry(ctx, kMarketChain);
  run.locals()[kOpenedAt] = ctx.action == action::kAdd ? 0 : ctx.MVA.pointer();
  RememberOpenedPoint(ctx, run);
}

// Reads the market value of copy `item` into the buffer; false, with the
// buffer and the record last read as they were, when it has none.
bool ReadValueOfCopy(ProgramContext& ctx, int32_t item) {
  auto& v = ctx.MVA;
  const std::vector<std::byte> mine(v.record().begin(), v.record().end());
  const Pointer at = v.pointer();
  v->INVUNIQUE = item;
  if (v.get(MVA::INV_KEY).ok()) return true;
  if (at != 0) (void)v.get(at);
  std::ranges::copy(mine, v.record().begin());
  return false;
}

// A copy has one market value. An add on a copy that has one opens that
// value to change (what it said goes into the history when it changes); a
// copy chosen afterwards that has none is added again. A change is not
// moved onto a copy that has a value of its own.
void OneValuePerCopy(ProgramContext& ctx, FormRun& run) {
  auto& locals = run.locals();
  const bool adding = ctx.action == action::kAdd || locals[kTakenOver] == 1;
  if (!adding) {
    const Pointer opened = locals[kOpenedAt];
    const std::vector<std::byte> mine(ctx.MVA.record().begin(), ctx.MVA.record().end());
    const bool other = ReadValueOfCopy(ctx, ctx.INV->INVUNIQUE.get()) &&
                       ctx.MVA.pointer() != opened;
    if (ctx.MVA.pointer() != opened) (void)ctx.MVA.get(opened);
    std::ranges::copy(mine, ctx.MVA.record().begin());
    if (other) run.fail(kCopyHasAValue, run.member().field_number(kMarketChain.label));
    return;
  }
  if (ReadValueOfCopy(ctx, ctx.INV->INVUNIQUE.get())) {
    ctx.action = action::kChange;
    locals[kTakenOver] = 1;
    locals[kOpenedAt] = ctx.MVA.pointer();
    RememberOpenedPoint(ctx, run);
    run.message(families::kPromptChange);
    ctx.screens.show();
  } else if (locals[kTakenOver] == 1) {
    ctx.action = action::kAdd;
    locals[kTakenOver] = 0;
    RememberOpenedPoint(ctx, run);
    run.message(families::kPromptAdd);
  }
}

// A market value written with a current value or day other than it had
// adds a point of the value history, in one unit with the value; the old
// points stay. A delete keeps the points: they are what the copy was worth.
Status MarketWrite(ProgramContext& ctx, FormRun& run, Write write, const RecordFile** failed) {
  const auto& locals = run.locals();
  ctx.VAL.clear(0);
  auto& point = ctx.VAL.rec();
  const bool gives = write != Write::kDelete && MarketValuePoint(ctx.MVA.rec(), point);
  const bool same = locals[kHadPoint] == 1 && point.DATE.get() == locals[kPointDate] &&
                    point.AMOUNT.scaled() == locals[kPointAmount];
  UnitWrite added;
  if (gives && !same) {
    const bool item_read = ctx.INV->INVUNIQUE.get() == ctx.MVA->INVUNIQUE.get();
    point.QTY = item_read ? ctx.INV->QUANTITY.get() : 0;
    added = {&ctx.VAL, Write::kAdd};
  }
  return WriteTogether(ctx.CDS, {{&ctx.MVA, write}, added}, failed);
}

void MarketAfterLookup(ProgramContext& ctx, FormRun& run, const FormLookup& l, bool read,
                       bool chosen) {
  if (!(read || chosen)) return;
  ChainAfterLookup(ctx, kMarketChain, l);
  if (l.field == kMarketChain.label) OneValuePerCopy(ctx, run);
}

// The display step; a completion pass keeps the values of its start.
void MarketBeforeField(ProgramContext& ctx, FormRun& run) {
  if (!run.passing()) (void)UpdateMarketValue(ctx);
}

void MarketAfterField(ProgramContext& ctx, FormRun& run, int n) {
  const FormMember& form = run.member();
  if (n == form.field_number(kAsOfField) && !UpdateMarketValue(ctx))
    run.fail(kGainTooLarge, form.field_number(kPriceField));
}

// The record written holds what the values are now, whatever a completion
// pass chose on its way.
void MarketBeforeWrite(ProgramContext& ctx, FormRun&) { (void)UpdateMarketValue(ctx); }

void PersonalOnEntry(ProgramContext& ctx, FormRun&) { ChainOnEntry(ctx, kPersonalChain); }

void PersonalAfterLookup(ProgramContext& ctx, FormRun&, const FormLookup& l, bool read,
                         bool chosen) {
  if (read || chosen) ChainAfterLookup(ctx, kPersonalChain, l);
}

void PersonalBeforeField(ProgramContext& ctx, FormRun& run) {
  if (!run.passing()) ChainCopyNumbers(ctx, kPersonalChain);
}

void PersonalBeforeWrite(ProgramContext& ctx, FormRun&) { ChainCopyNumbers(ctx, kPersonalChain); }

}  // namespace

int64_t ReadConditionPercent(ProgramContext& ctx, std::string_view code) {
  ctx.CON.clear(0);
  ctx.CON->CODE = code;
  if (!ctx.CON.get(CON::CON_KEY).ok()) ctx.CON.clear(0);
  return ctx.CON->PERCENT.scaled();
}

const FormHooks kMarketValueRules{
    .on_entry = &MarketOnEntry,
    .before_field = &MarketBeforeField,
    .after_field = &MarketAfterField,
    .after_lookup = &MarketAfterLookup,
    .before_write = &MarketBeforeWrite,
    .write = &MarketWrite,
};

const FormHooks kPersonalValueRules{
    .on_entry = &PersonalOnEntry,
    .before_field = &PersonalBeforeField,
    .after_lookup = &PersonalAfterLookup,
    .before_write = &PersonalBeforeWrite,
};

}  // namespace dk::veld
