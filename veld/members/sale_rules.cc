#include "veld/members/sale_rules.h"

#include <string>
#include <utility>

#include "data/sale_kinds.h"
#include "data/value_point.h"

#include "veld/context.h"
#include "veld/family_names.h"
#include "veld/members/delete_passes.h"
#include "veld/members/delete_warning.h"
#include "veld/members/gains.h"
#include "veld/members/player_rules.h"
#include "veld/members/value_rules.h"
#include "veld/members/write_unit.h"

namespace dk::veld {
namespace {

// ---- The card sale ---------------------------------------------------------------------

// What the run keeps between its hooks (FormRun::locals).
enum Local : size_t {
  kAvailable = 0,  // copies this sale may take: what the item holds plus what the sale took before
  kKept = 1,       // copies the sale took before (0 for an add)
  kItemRead = 2,   // 1 when the item was read and is written with the sale
  kSoldOut = 3,    // 1 when the sale takes every copy: the item goes
  kPointRead = 4,  // 1 when the value point of the sale as opened is VALHIST's record last read
  kKindRead = 5,   // 1 when the kind of the sale as opened is SALEKIND's record last read
};

// Reads a record by a key after setting its one key field; the buffer is
// cleared when there is no such record, so that no other record's values
// are taken for it.
template <class F, class Field>
bool ReadOrClear(F& file, KeyRef key, Field field, int32_t value) {
  file.clear(0);
  file.rec().*field = value;
  if (file.get(key).ok()) return true;
  file.clear(0);
  return false;
}

// An add: the sale of copies of the item that the chosen market value
// belongs to.
void FillFromMarketValue(ProgramContext& ctx) {
  auto& s = ctx.CDS;
  const auto& v = ctx.MVA.rec();
  s.clear(0);
  ReadOrClear(ctx.PLA, PLA::PLA_KEY, &PlayerRecord::NAMENUM, v.NAMENUM);
  s->LASTNAME = ctx.PLA->LAST.text();
  s->FIRSTNAME = ctx.PLA->FIRST.text();
  s->MIDDLE = ctx.PLA->MIDDLE.text();
  ReadOrClear(ctx.CAR, CAR::CARD_UNIQUE, &CardRecord::UNIQUENUM, v.UNIQUENUM);
  s->CARDYR = ctx.CAR->YEAR;
  s->CARDCOMP = ctx.CAR->MANUFACTURER.text();
  s->CARDNUM = ctx.CAR->CARDNUMB;
  ReadOrClear(ctx.INV, INV::INV_KEY2, &InventrRecord::INVUNIQUE, v.INVUNIQUE);
  s->INVLABEL = ctx.INV->LABEL.text();
  s->COND = ctx.INV->COND.text();
  s->DEFECT = ctx.INV->DEFECTS.text();
  s->ORGQTY = ctx.INV->QUANTITY;
  s->CURVALUE = v.CURVAL;
  s->PURPRICE = v.PURPRICE;
  s->ORGVAL = v.ORGVAL;
  s->INVUNIQUE = v.INVUNIQUE;
  s->NAMENUM = v.NAMENUM;
  s->UNIQUENUM = v.UNIQUENUM;
}

// An add from the copies list: the copies of that item leave, valued by
// its market value when it has one, with blank purchase fields otherwise.
// Returns false when the item is not there.
bool FillFromItem(ProgramContext& ctx, int32_t item) {
  auto& v = ctx.MVA;
  v.clear(0);
  v->INVUNIQUE = item;
  if (!v.get(MVA::INV_KEY).ok()) {
    v.clear(0);
    v->INVUNIQUE = item;
    if (!ReadOrClear(ctx.INV, INV::INV_KEY2, &InventrRecord::INVUNIQUE, item)) return false;
    v->NAMENUM = ctx.INV->NAMENUM;
    v->UNIQUENUM = ctx.INV->UNIQUENUM;
  }
  FillFromMarketValue(ctx);
  return ctx.INV->INVUNIQUE == item;
}

// The condition, and the six gains for the quantity sold. A gain that does
// not fit is held at the limit (the display shows it out of range); the
// sale is refused at the sell field. Returns whether every gain fits.
bool UpdateSaleGains(ProgramContext& ctx) {
  auto& s = ctx.CDS;
  ValueAmounts amounts{.percent = ReadConditionPercent(ctx, s->COND.text()),
                       .orgval = s->ORGVAL.scaled(),
                       .curval = s->CURVALUE.scaled(),
                       .purprice = s->PURPRICE.scaled()};
  std::array<Gain, 6> gains = SaleGains(amounts, s->SALEPRICE.scaled(), s->CURQTY);
  Decimal<5, 2>* fields[] = {&s->GAIN1, &s->GAIN2, &s->GAIN3, &s->GAIN4, &s->GAIN5, &s->GAIN6};
  for (size_t i = 0; i < gains.size(); ++i) (void)fields[i]->set_scaled(gains[i].hundredths);
  return AllFit(gains);
}

// Reads the value point that the sale in the buffer gave when it was
// written; false when there is none (a gift, a sale without a day, a point
// removed since).
bool ReadSalePoint(ProgramContext& ctx) {
  ValhistRecord wanted{};
  if (!SalePoint(ctx.CDS.rec(), wanted)) return false;
  auto& val = ctx.VAL;
  val.clear(0);
  val->INVUNIQUE = wanted.INVUNIQUE;
  val->DATE = wanted.DATE;
  if (!val.set_from_buffer(VAL::VAL_COPY).ok()) return false;
  while (val.next().ok() && val->INVUNIQUE == wanted.INVUNIQUE && val->DATE == wanted.DATE)
    if (SamePoint(val.rec(), wanted) && val->QTY == wanted.QTY) return true;
  return false;
}

// A new sale is a sale for money until its kind is changed.
void KindSold(ProgramContext& ctx) {
  ctx.SKD.clear(0);
  ctx.SKD->KIND = kKindSold;
}

// Reads the kind of the sale in the buffer into SALEKIND's buffer; a sale
// without a kind record is a sale for money (SOLD). Returns whether the
// record was read.
bool ReadSaleKind(ProgramContext& ctx) {
  const auto& s = ctx.CDS;
  auto& k = ctx.SKD;
  k.clear(0);
  k->INVUNIQUE = s->INVUNIQUE;
  k->SOLD_DATE = s->SOLD_DATE;
  if (k.set_from_buffer(SKD::SKD_SALE).ok()) {
    while (k.next().ok() && k->INVUNIQUE == s->INVUNIQUE && k->SOLD_DATE == s->SOLD_DATE)
      if (k->CURQTY == s->CURQTY && k->SOLDTO.text() == s->SOLDTO.text()) return true;
  }
  KindSold(ctx);
  return false;
}

// Copies that leave as TRADED, GIFT or LOST: their item stays, with its
// values, grade and autographs, even when no copy is left.
bool IsDisposal(ProgramContext& ctx) {
  std::string_view kind = ctx.SKD->KIND.text();
  return !kind.empty() && kind != kKindSold;
}

void CardSaleOnEntry(ProgramContext& ctx, FormRun& run) {
  Veld(ctx).delete_scope = kScopeSoldItem;
  auto& locals = run.locals();
  locals[kKindRead] = 0;
  if (ctx.action == action::kAdd && Veld(ctx).leaving_item != 0) {
    const int32_t item = std::exchange(Veld(ctx).leaving_item, 0);
    if (!FillFromItem(ctx, item)) {
      run.finish();
      return;
    }
    KindSold(ctx);
    locals[kKept] = 0;
    locals[kAvailable] = ctx.CDS->ORGQTY;
    return;
  }
  if (ctx.action == action::kAdd) {
    ctx.action = action::kLookUp;
    (void)ctx.call("VAL_MAR");
    bool chosen = ctx.action == action::kDone;
    ctx.action = action::kAdd;
    // Without a chosen market value there is nothing to sell from: the
    // form leaves without writing rather than sell from whatever value the
    // buffer happens to hold.
    if (!chosen) {
      run.finish();
      return;
    }
    FillFromMarketValue(ctx);
    KindSold(ctx);
    locals[kKept] = 0;
    locals[kAvailable] = ctx.CDS->ORGQTY;
    return;
  }
  auto& s = ctx.CDS;
  bool item = ReadOrClear(ctx.INV, INV::INV_KEY2, &InventrRecord::INVUNIQUE, s->INVUNIQUE);
  ReadOrClear(ctx.CAR, CAR::CARD_UNIQUE, &CardRecord::UNIQUENUM, ctx.INV->UNIQUENUM);
  ReadOrClear(ctx.PLA, PLA::PLA_KEY, &PlayerRecord::NAMENUM, ctx.CAR->NAMENUM);
  // The item may have changed since this sale (other sales, a new count):
  // what it holds now is what is left to this sale, and an item that is
  // gone (another sale took its last copies) holds nothing more for it.
  s->ORGQTY = item ? ctx.INV->QUANTITY.get() : 0;
  locals[kKept] = s->CURQTY;
  locals[kAvailable] = s->ORGQTY + locals[kKept];
  locals[kItemRead] = item ? 1 : 0;
  locals[kPointRead] = ReadSalePoint(ctx) ? 1 : 0;
  locals[kKindRead] = ReadSaleKind(ctx) ? 1 : 0;
}

// The display step; a completion pass keeps the gains of its start.
void CardSaleBeforeField(ProgramContext& ctx, FormRun& run) {
  if (run.passing()) return;
  ctx.screens.update();
  (void)UpdateSaleGains(ctx);
}

// The item keeps the copies left; the sale and the item are written
// together at the closing field.
void Sell(ProgramContext& ctx, FormRun& run) {
  auto& s = ctx.CDS;
  auto& locals = run.locals();
  if (!UpdateSaleGains(ctx)) {
    run.fail(kGainTooLarge, run.member().field_number("CDS:CURQTY"));
    return;
  }
  locals[kSoldOut] = s->CURQTY == locals[kAvailable] && !IsDisposal(ctx) ? 1 : 0;
  s->ORGQTY = static_cast<int32_t>(locals[kAvailable] - s->CURQTY);
  bool item = ReadOrClear(ctx.INV, INV::INV_KEY2, &InventrRecord::INVUNIQUE, s->INVUNIQUE);
  if (item) ctx.INV->QUANTITY = s->ORGQTY;
  locals[kItemRead] = item ? 1 : 0;
}

void CardSaleAfterField(ProgramContext& ctx, FormRun& run, int n) {
  auto& s = ctx.CDS;
  const FormMember& form = run.member();
  if (n == form.field_number("CDS:SOLD_DATE")) {
    auto date = DateOf(s->SOLD_DATE);
    s->SOLD_YEAR = date ? date->year : 0;
  } else if (n == form.field_number("CDS:CURQTY")) {
    if (s->CURQTY > run.locals()[kAvailable]) run.fail(kQuantityTooHigh, n);
  } else if (n == form.last_data_field()) {
    // The last data field, hidden, just before the closing field: the sale
    // is made.
    Sell(ctx, run);
  }
}

// The sale as written holds the gains of its values now.
void CardSaleBeforeWrite(ProgramContext& ctx, FormRun&) {
  auto date = DateOf(ctx.CDS->SOLD_DATE);
  ctx.CDS->SOLD_YEAR = date ? date->year : 0;
  (void)UpdateSaleGains(ctx);
}

// A deleted sale gives its copies back to its item, when the item is
// still there; the warning says which it is.
bool CardSaleDelete(ProgramContext& ctx, FormRun& run) {
  const auto& s = ctx.CDS;
  DeleteWarningText text{.heading = "DELETING THIS SALE"};
  if (run.locals()[kItemRead] == 1) {
    text.lines = {"GIVES ITS " + std::to_string(s->CURQTY.get()) + " COPIES BACK TO ITEM " +
                      ctx.INV->LABEL.str() + ",",
                  "WHICH THEN HOLDS " +
                      std::to_string(ctx.INV->QUANTITY.get() + s->CURQTY.get()) + "."};
  } else {
    text.lines = {"ITS ITEM IS GONE (ITS LAST COPY WAS SOLD):", "NO COPIES GO BACK."};
  }
  return ConfirmDeleteWarning(ctx, text);
}

// The value point of the sale goes with it: added with a new sale, changed
// with it (added when it had none), deleted with it. The point is in the
// VAL buffer for an add or a put.
UnitWrite PointWrite(ProgramContext& ctx, FormRun& run, Write write) {
  const bool had = run.locals()[kPointRead] == 1;
  if (write == Write::kDelete) return had ? UnitWrite{&ctx.VAL, Write::kDelete} : UnitWrite{};
  ValhistRecord point{};
  if (!SalePoint(ctx.CDS.rec(), point)) return had ? UnitWrite{&ctx.VAL, Write::kDelete} : UnitWrite{};
  if (write == Write::kAdd || !had) ctx.VAL.clear(0);
  ctx.VAL.rec() = point;
  return {&ctx.VAL, write == Write::kAdd || !had ? Write::kAdd : Write::kPut};
}

// The kind record goes with its sale: written for a TRADED, GIFT or LOST
// one with the sale's item, day, quantity and buyer, removed when the sale
// is deleted or becomes SOLD.
UnitWrite KindWrite(ProgramContext& ctx, FormRun& run, Write write) {
  const bool had = run.locals()[kKindRead] == 1;
  if (write == Write::kDelete || !IsDisposal(ctx))
    return had ? UnitWrite{&ctx.SKD, Write::kDelete} : UnitWrite{};
  const auto& s = ctx.CDS;
  auto& k = ctx.SKD;
  k->INVUNIQUE = s->INVUNIQUE;
  k->SOLD_DATE = s->SOLD_DATE;
  k->CURQTY = s->CURQTY;
  k->SOLDTO = s->SOLDTO.text();
  return {&ctx.SKD, had && write != Write::kAdd ? Write::kPut : Write::kAdd};
}

// The sale, the item it takes copies from (or, deleted, gives them back
// to), its value point and its kind are written together: all or none.
Status CardSaleWrite(ProgramContext& ctx, FormRun& run, Write write, const RecordFile** failed) {
  const auto& locals = run.locals();
  UnitWrite item;
  if (locals[kItemRead] == 1) {
    if (write == Write::kDelete) {
      // What the item held when the form read it, and the sale's copies
      // (set again when a write is tried again).
      ctx.INV->QUANTITY = ctx.CDS->ORGQTY.get() + ctx.CDS->CURQTY.get();
      item = {&ctx.INV, Write::kPut};
    } else {
      item = {&ctx.INV, locals[kSoldOut] == 1 ? Write::kDelete : Write::kPut};
    }
  }
  return WriteTogether(
      ctx.CDS, {{&ctx.CDS, write}, item, PointWrite(ctx, run, write), KindWrite(ctx, run, write)},
      failed);
}

// A sale of every copy took the item: what hangs on it goes too.
void CardSaleAfterWrite(ProgramContext& ctx, FormRun& run) {
  if (run.locals()[kSoldOut] != 1) return;
  Veld(ctx).delete_scope = kScopeSoldItem;
  (void)ctx.call("DEL_PROC");
}

}  // namespace

void LeaveCopy(ProgramContext& ctx) {
  Veld(ctx).leaving_item = ctx.INV->INVUNIQUE;
  ctx.action = action::kAdd;
  (void)ctx.call("ENT_CARDSOLD");
  Veld(ctx).leaving_item = 0;
}

namespace {

// ---- Sales written into the item's own record ------------------------------------------

struct ItemSale {
  std::string_view item_field;  // the field naming the item: "STI:CODE"
  std::string_view sold_flag;   // "STI:SOLDYN"
  std::string_view kind;        // what the warning says goes: "COMPLETE SET"
};

constexpr ItemSale kSetSale{"STI:CODE", "STI:SOLDYN", "COMPLETE SET"};
constexpr ItemSale kGuideSale{"PRG:CONAME", "PRG:SOLDYN", "PRICE GUIDE"};
constexpr ItemSale kMemorabiliaSale{"MRB:OBJECT", "MRB:SOLDYN", "MEMORABILIA ITEM"};

// The warning before the sale of `kind` ("COMPLETE SET") is deleted with
// the item it names.
OwnedLayout ItemDeleteWarning(std::string_view kind, std::string item) {
  return DeleteWarning({.heading = "DELETING THIS SALE",
                        .lines = {"REMOVES THE " + std::string(kind) + " ITSELF:", std::move(item)},
                        .centred = {false, true}});
}

// The sale lives in the item's own record: deleting it deletes the item.
// The warning names the item before anything goes.
bool ConfirmItemDelete(ProgramContext& ctx, const ItemSale& sale) {
  OwnedLayout warning = ItemDeleteWarning(sale.kind, ResolveField(ctx, sale.item_field).text());
  return ConfirmOnScreen(ctx, warning.layout());
}

// The item read or chosen is shown. A new sale of an item sold before
// would write over that sale.
void ItemChosen(ProgramContext& ctx, FormRun& run, const ItemSale& sale, const FormLookup& l,
                bool read, bool chosen) {
  if (l.field != sale.item_field || !(read || chosen)) return;
  ctx.screens.show();
  if (ctx.action == action::kAdd && FieldHolds(ResolveField(ctx, sale.sold_flag), "Y"))
    run.fail(kAlreadySold, run.member().field_number(sale.item_field));
}

void MarkSold(ProgramContext& ctx, const ItemSale& sale) {
  (void)ResolveField(ctx, sale.sold_flag).set_text("Y");
}

void SetChosen(ProgramContext& ctx, FormRun& run, const FormLookup& l, bool read, bool chosen) {
  ItemChosen(ctx, run, kSetSale, l, read, chosen);
}
void GuideChosen(ProgramContext& ctx, FormRun& run, const FormLookup& l, bool read, bool chosen) {
  ItemChosen(ctx, run, kGuideSale, l, read, chosen);
}
void MemorabiliaChosen(ProgramContext& ctx, FormRun& run, const FormLookup& l, bool read,
                       bool chosen) {
  ItemChosen(ctx, run, kMemorabiliaSale, l, read, chosen);
}

bool SetDelete(ProgramContext& ctx, FormRun&) { return ConfirmItemDelete(ctx, kSetSale); }
bool GuideDelete(ProgramContext& ctx, FormRun&) { return ConfirmItemDelete(ctx, kGuideSale); }
bool MemorabiliaDelete(ProgramContext& ctx, FormRun&) {
  return ConfirmItemDelete(ctx, kMemorabiliaSale);
}

void SetSold(ProgramContext& ctx, FormRun&) { MarkSold(ctx, kSetSale); }
void MemorabiliaSold(ProgramContext& ctx, FormRun&) { MarkSold(ctx, kMemorabiliaSale); }
// A price guide is one copy: sold, none left.
void GuideSold(ProgramContext& ctx, FormRun&) {
  MarkSold(ctx, kGuideSale);
  ctx.PRG->SOLDQTY = 1;
  ctx.PRG->QUANTITY = 0;
}

}  // namespace

const FormHooks kCardSaleRules{
    .on_entry = &CardSaleOnEntry,
    .before_field = &CardSaleBeforeField,
    .after_field = &CardSaleAfterField,
    .confirm_delete = &CardSaleDelete,
    .before_write = &CardSaleBeforeWrite,
    .write = &CardSaleWrite,
    .after_write = &CardSaleAfterWrite,
};

const FormHooks kSetSaleRules{.after_lookup = &SetChosen,
                              .confirm_delete = &SetDelete,
                              .before_write = &SetSold};
const FormHooks kGuideSaleRules{.after_lookup = &GuideChosen,
                                .confirm_delete = &GuideDelete,
                                .before_write = &GuideSold};
const FormHooks kMemorabiliaSaleRules{.after_lookup = &MemorabiliaChosen,
                                      .confirm_delete = &MemorabiliaDelete,
                                      .before_write = &MemorabiliaSold};

std::vector<NamedLayout> SaleRulesLayouts() {
  std::vector<NamedLayout> layouts;
  for (const ItemSale* sale : {&kSetSale, &kGuideSale, &kMemorabiliaSale}) {
    // The item's name as long as its field holds.
    const FieldDecl* field = families::DeclaredField(sale->item_field);
    std::string item(field != nullptr ? static_cast<size_t>(field->size) : 0, 'W');
    layouts.push_back(Named("item delete warning " + std::string(sale->kind),
                            ItemDeleteWarning(sale->kind, std::move(item))));
  }
  return layouts;
}

}  // namespace dk::veld
