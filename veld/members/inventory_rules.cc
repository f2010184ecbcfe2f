#include "veld/members/inventory_rules.h"

#include <algorithm>
#include <any>
#include <cstring>
#include <string>

#include "families/note.h"
#include "runtime/screen/field_format.h"
#include "runtime/screen/keys.h"
#include "veld/context.h"
#include "veld/family_names.h"
#include "veld/housekeeping.h"
#include "veld/members/delete_passes.h"
#include "veld/members/delete_warning.h"
#include "veld/members/grading_rules.h"
#include "veld/members/write_unit.h"

namespace dk::veld {
namespace {

// The card's total copies, after its label (a text of DIS_QUANT).
constexpr Attr kTotalColor = 0x1F;
constexpr size_t kTotalValue = 0;
// The grade of a copy in a grader's holder, right of the highlight bar.
constexpr size_t kGradeValue = 1;
constexpr ListValue kInventoryValues[] = {
    {.row = 23, .col = 57, .width = 11, .colour = kTotalColor},
    {.col = 63, .width = 16, .colour = kTotalColor, .each_row = true}};

// What DIS_QUANT keeps while it runs.
struct CardTotal {
  int64_t total = 0;
  int64_t old_quantity = 0;  // of the item a call acts on, noted before it
};

CardTotal& TotalOf(ListRun& run) {
  if (!run.state().has_value()) run.state() = CardTotal{};
  return std::any_cast<CardTotal&>(run.state());
}

// The item's sale record, when it has one, set to carry `quantity`: the
// write that goes with the item's own (none without a sale record).
Status SaleOfItem(ProgramContext& ctx, int32_t quantity, UnitWrite* write) {
  ctx.CDS.clear(0);
  ctx.CDS->INVUNIQUE = ctx.INV->INVUNIQUE.get();
  Status st = ctx.CDS.get(CDS::INV_KEY);
  if (st.is(ErrorCode::kNotFound)) return Status::Ok();
  if (!st.ok()) return st;
  ctx.CDS->ORGQTY = quantity;
  *write = {&ctx.CDS, Write::kPut};
  return Status::Ok();
}

// The item written with its sale record's count: both or neither. A
// failure is shown, with the label of the file that failed.
bool WriteItemAndSale(ProgramContext& ctx, Write write) {
  UnitWrite sale;
  const RecordFile* failed = &ctx.CDS;
  Status st = SaleOfItem(ctx, write == Write::kDelete ? 0 : ctx.INV->QUANTITY.get(), &sale);
  if (st.ok()) st = WriteTogether(ctx.CDS, {{&ctx.INV, write}, sale}, &failed);
  if (!st.ok()) ctx.show_failure(*failed, st);
  return st.ok();
}

// ---- DIS_QUANT ---------------------------------------------------------------------

void SumCopies(ProgramContext& ctx, ListRun& run) {
  CardTotal& t = TotalOf(run);
  t.total = 0;
  int32_t player = ctx.PLA->NAMENUM;
  int32_t card = ctx.CAR->UNIQUENUM;
  auto& inv = ctx.INV;
  inv.clear(-1);
  inv->NAMENUM = player;
  inv->UNIQUENUM = card;
  if (!inv.set_from_buffer(INV::INV_KEY).ok()) return;
  while (inv.next().ok() && inv->NAMENUM == player && inv->UNIQUENUM == card)
    t.total += inv->QUANTITY;
}

void ShowTotal(ProgramContext&, ListRun& run) {
  run.show_value(kTotalValue, std::to_string(TotalOf(run).total));
}

// Each row's grade, read by its copy number; a row without a copy is blank.
void ShowGrades(ProgramContext& ctx, ListRun& run) {
  const int rows = run.member().rows;
  for (int row = 1; row <= rows; ++row) {
    std::string grade;
    if (static_cast<size_t>(row) <= run.table().size()) {
      InventrRecord copy;
      const auto& bytes = run.table()[static_cast<size_t>(row - 1)].record;
      std::memcpy(&copy, bytes.data(), std::min(bytes.size(), sizeof copy));
      if (Status st = SlabOfCopy(ctx, copy.INVUNIQUE.get(), &grade); !st.ok()) {
        ctx.show_failure(ctx.GRD, st);
        return;
      }
    }
    run.show_value(kGradeValue, grade, row);
  }
}

void NoteQuantity(ProgramContext& ctx, ListRun& run, ListCall call, int) {
  TotalOf(run).old_quantity = call == ListCall::kAdd ? 0 : ctx.INV->QUANTITY.get();
}

// The total follows what the call changed. F5 that takes the card's last
// copy leaves the list: there is nothing more of the card to show.
bool FollowQuantity(ProgramContext& ctx, ListRun& run, ListCall call, int key, bool done) {
  CardTotal& t = TotalOf(run);
  if (!done) return true;
  int64_t now = ctx.INV->QUANTITY;
  switch (call) {
    case ListCall::kAdd:
    case ListCall::kChange:
    case ListCall::kKey:
      t.total += now - t.old_quantity;
      break;
    case ListCall::kDelete:
      t.total -= t.old_quantity;
      break;
  }
  bool took_one = call == ListCall::kKey && key == key::F(5) && now != t.old_quantity;
  return !(took_one && t.total <= 0);
}

// True when the item in the buffer is a slab and `quantity` is more than
// one copy: the note says so. A failed read is shown and refuses too.
bool RefusedAsSlab(ProgramContext& ctx, int64_t quantity) {
  if (quantity <= 1) return false;
  std::string slab;
  Status st = SlabOfCopy(ctx, ctx.INV->INVUNIQUE.get(), &slab);
  if (!st.ok()) {
    ctx.show_failure(ctx.GRD, st);
    return true;
  }
  if (slab.empty()) return false;
  families::ShowNote(ctx.screens, kSlabIsOneCopy);
  return true;
}

// ---- ENT_QUANT -----------------------------------------------------------------------

// A slab's line keeps one copy.
void CheckSlabQuantity(ProgramContext& ctx, FormRun& run, int n) {
  if (n != run.member().field_number("INV:QUANTITY") || ctx.action == action::kAdd) return;
  if (RefusedAsSlab(ctx, ctx.INV->QUANTITY.get())) run.fail("A SLAB IS ONE COPY", n);
}

void HoldItemToCard(ProgramContext& ctx, FormRun&) {
  ctx.INV->UNIQUENUM = ctx.CAR->UNIQUENUM.get();
  ctx.INV->NAMENUM = ctx.PLA->NAMENUM.get();
  Veld(ctx).delete_scope = kScopeItem;
}

// The item and its sale record's count, written together; a new item has
// no sale yet.
Status WriteItem(ProgramContext& ctx, FormRun&, Write write, const RecordFile** failed) {
  UnitWrite sale;
  if (write != Write::kAdd) {
    if (Status st = SaleOfItem(ctx, write == Write::kDelete ? 0 : ctx.INV->QUANTITY.get(), &sale);
        !st.ok()) {
      *failed = &ctx.CDS;
      return st;
    }
  }
  return WriteTogether(ctx.CDS, {{&ctx.INV, write}, sale}, failed);
}

// A delete leaves no record last read: what hung on the item goes.
void AfterItemWritten(ProgramContext& ctx, FormRun& run) {
  if (run.file().pointer() != 0) return;
  Veld(ctx).delete_scope = kScopeItem;
  (void)ctx.call("DEL_PROC");
}

// Taking the last copy removes the item with what depends on it: when
// anything does, the warning names it and Esc keeps everything.
bool ConfirmLastCopy(ProgramContext& ctx) {
  Veld(ctx).delete_scope = kScopeItem;
  std::vector<DependentCount> counts;
  if (Status st = CountDependents(Veld(ctx), &counts); !st.ok()) {
    ctx.show_failure(ctx.INV, st);
    return false;
  }
  if (counts.empty()) return true;
  return ConfirmDeleteWarning(ctx, LastCopyWarning(counts));
}

}  // namespace

DeleteWarningText LastCopyWarning(std::span<const DependentCount> counts) {
  DeleteWarningText text{.heading = "TAKING THE LAST COPY",
                         .lines = {"REMOVES THIS INVENTORY ITEM WITH ITS"}};
  for (const DependentCount& c : counts)
    text.lines.push_back(std::to_string(c.count) + " " + std::string(c.pass->what) +
                         (c.count == 1 ? "" : "S"));
  return text;
}

std::vector<NamedLayout> InventoryRulesLayouts() {
  std::vector<NamedLayout> layouts;
  std::vector<DependentCount> counts;
  for (const DeletePass& pass : DeletePasses())
    if (pass.scope == kScopeItem) counts.push_back({&pass, 9999});
  layouts.push_back(Named("last copy warning", DeleteWarning(LastCopyWarning(counts))));
  return layouts;
}

void UpOne(ProgramContext& ctx) {
  auto& inv = ctx.INV;
  int32_t was = inv->QUANTITY;
  if (was >= NumberMask::Parse(kQuantityMask).max_scaled()) {
    ctx.screens.beep();
    return;
  }
  if (RefusedAsSlab(ctx, was + 1)) return;
  inv->QUANTITY = was + 1;
  if (!WriteItemAndSale(ctx, Write::kPut)) inv->QUANTITY = was;
}

void DownOne(ProgramContext& ctx) {
  auto& inv = ctx.INV;
  int32_t was = inv->QUANTITY;
  if (was <= 0) {
    ctx.screens.beep();
    return;
  }
  if (was == 1 && !ConfirmLastCopy(ctx)) return;
  inv->QUANTITY = was - 1;
  if (!WriteItemAndSale(ctx, was == 1 ? Write::kDelete : Write::kPut)) {
    inv->QUANTITY = was;
    return;
  }
  // The last copy is gone with its item: so are the item's autographs and
  // values, as when the item is deleted through its form (they would
  // otherwise count in the reports for a copy no longer held).
  if (was == 1) {
    Veld(ctx).delete_scope = kScopeItem;
    (void)ctx.call("DEL_PROC");
  }
}

const ListHooks kInventoryListRules{
    .on_open = &SumCopies,
    .after_page = &ShowGrades,
    .each_pass = &ShowTotal,
    .before_call = &NoteQuantity,
    .after_call = &FollowQuantity,
    .values = kInventoryValues,
};

const FormHooks kQuantityRules{
    .on_entry = &HoldItemToCard,
    .after_field = &CheckSlabQuantity,
    .write = &WriteItem,
    .after_write = &AfterItemWritten,
};

}  // namespace dk::veld
