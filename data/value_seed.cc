#include "data/value_seed.h"

#include "data/value_point.h"

namespace dk {
namespace {

// The quantity of the copy in the inventory's buffer; 0 when it is gone.
Status CopiesOf(File<InventrRecord>& inv, int32_t item, int32_t* quantity) {
  inv.clear(0);
  inv->INVUNIQUE = item;
  Status st = inv.get(INV::INV_KEY2);
  *quantity = st.ok() ? inv->QUANTITY.get() : 0;
  return st.is(ErrorCode::kNotFound) ? Status::Ok() : st;
}

Status AddPoints(CollectionFiles& files) {
  if (files.VAL.records() > 0 || files.MVA.records() == 0) return Status::Ok();
  Status st = files.MVA.set_record_order();
  if (st.ok()) st = files.VAL.begin_batch();
  if (!st.ok()) return st;
  Status read;
  while ((read = files.MVA.next()).ok()) {
    files.VAL.clear(0);
    if (!MarketValuePoint(files.MVA.rec(), files.VAL.rec())) continue;
    int32_t quantity = 0;
    if (st = CopiesOf(files.INV, files.MVA->INVUNIQUE.get(), &quantity); !st.ok()) return st;
    files.VAL->QTY = quantity;
    if (st = files.VAL.add(); !st.ok()) return st;
  }
  if (!read.is(ErrorCode::kNotAvailable)) return read;
  return files.VAL.end_batch();
}

}  // namespace

Status SeedValueHistory(CollectionFiles& files) {
  Status st = AddPoints(files);
  // Closing an unfinished batch rolls the points back.
  files.VAL.close();
  files.MVA.close();
  files.INV.close();
  return st;
}

}  // namespace dk
