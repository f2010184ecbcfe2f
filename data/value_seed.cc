#include "data/value_seed.h"

#include <vector>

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

// The newest market value read so far of the copy being read.
struct Newest {
  int32_t copy = 0;  // 0: none yet
  int32_t asof = 0;
  Pointer at = 0;
};

class Seed {
 public:
  explicit Seed(CollectionFiles& files) : f_(files) {}

  Status run(const FileDecl** failed) {
    if (f_.VAL.records() > 0 || f_.MVA.records() == 0) return Status::Ok();
    if (Status st = add_points(failed); !st.ok()) return st;
    if (older_.empty()) return Status::Ok();
    *failed = &kMvalueDecl;
    Status st = delete_older();
    // The points stand without the deletes: they are taken away, so that
    // the next start finds the history empty and does both again.
    if (!st.ok()) (void)take_points_away();
    return st;
  }

 private:
  // One point per market value, read in copy order so that the values of
  // one copy come together; the older values of a copy are noted.
  Status add_points(const FileDecl** failed) {
    auto fail = [failed](const FileDecl& file, Status st) {
      *failed = &file;
      return st;
    };
    if (Status st = f_.MVA.set(MVA::INV_KEY); !st.ok()) return fail(kMvalueDecl, st);
    if (Status st = f_.VAL.begin_batch(); !st.ok()) return fail(kValhistDecl, st);
    Status read;
    while ((read = f_.MVA.next()).ok()) {
      note_older(f_.MVA->INVUNIQUE.get(), f_.MVA->ASOF.get(), f_.MVA.pointer());
      f_.VAL.clear(0);
      if (!MarketValuePoint(f_.MVA.rec(), f_.VAL.rec())) continue;
      int32_t quantity = 0;
      if (Status st = CopiesOf(f_.INV, f_.MVA->INVUNIQUE.get(), &quantity); !st.ok())
        return fail(kInventrDecl, st);
      f_.VAL->QTY = quantity;
      if (Status st = f_.VAL.add(); !st.ok()) return fail(kValhistDecl, st);
    }
    if (!read.is(ErrorCode::kNotAvailable)) return fail(kMvalueDecl, read);
    if (Status st = f_.VAL.end_batch(); !st.ok()) return fail(kValhistDecl, st);
    return Status::Ok();
  }

  // A value of no copy (0) is its own.
  void note_older(int32_t copy, int32_t asof, Pointer at) {
    if (copy == 0 || copy != newest_.copy) {
      newest_ = {.copy = copy, .asof = asof, .at = at};
      return;
    }
    const bool newer = asof > newest_.asof || (asof == newest_.asof && at > newest_.at);
    older_.push_back(newer ? newest_.at : at);
    if (newer) newest_ = {.copy = copy, .asof = asof, .at = at};
  }

  Status delete_older() {
    Status st = f_.MVA.begin_batch();
    for (Pointer at : older_) {
      if (!st.ok()) break;
      st = f_.MVA.get(at);
      if (st.ok()) st = f_.MVA.erase();
    }
    if (st.ok()) st = f_.MVA.end_batch();
    f_.MVA.close();  // an unfinished batch is rolled back
    return st;
  }

  Status take_points_away() {
    f_.VAL.close();
    Status st = f_.VAL.remove();
    return st.ok() ? f_.VAL.create() : st;
  }

  CollectionFiles& f_;
  Newest newest_;
  std::vector<Pointer> older_;
};

}  // namespace

Status SeedValueHistory(CollectionFiles& files, const FileDecl** failed) {
  Status st = Seed(files).run(failed);
  // Closing an unfinished batch rolls its writes back.
  files.VAL.close();
  files.MVA.close();
  files.INV.close();
  return st;
}

}  // namespace dk
