#include "veld/members/write_unit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/numbering.h"

namespace dk::veld {
namespace {

Status Apply(RecordFile& sales, const UnitWrite& w) {
  switch (w.op) {
    case Write::kAdd:
      return RunningNumberOf(w.file->decl()) ? AddNumbered(sales, *w.file) : w.file->add();
    case Write::kPut:
      return w.file->put();
    case Write::kDelete:
      return w.file->erase();
  }
  return Status::Error(ErrorCode::kBadRequest);
}

// The record a write replaces or removes, as stored, so that the write can
// be undone after its transaction was committed.
struct Before {
  Pointer at = 0;  // the record written (for an add, known after it)
  std::vector<std::byte> record;
  std::vector<char> memo;
};

Status ReadBefore(const UnitWrite& w, Before* before) {
  RecordFile& f = *w.file;
  if (w.op == Write::kAdd) return Status::Ok();
  before->at = f.pointer();
  std::vector<std::byte> mine(f.record().begin(), f.record().end());
  std::vector<char> mine_memo(f.memo().begin(), f.memo().end());
  if (Status st = f.get(before->at); !st.ok()) return st;
  before->record.assign(f.record().begin(), f.record().end());
  before->memo.assign(f.memo().begin(), f.memo().end());
  std::ranges::copy(mine, f.record().begin());
  std::ranges::copy(mine_memo, f.memo().begin());
  return Status::Ok();
}

// A committed write taken back, as one transaction of its own.
Status Undo(const UnitWrite& w, const Before& before) {
  RecordFile& f = *w.file;
  if (Status st = f.get(before.at); !st.ok() && w.op != Write::kDelete) return st;
  if (w.op == Write::kAdd) return f.erase();
  std::ranges::copy(before.record, f.record().begin());
  std::ranges::copy(before.memo, f.memo().begin());
  return w.op == Write::kPut ? f.put() : f.add();
}

// The file closed, which rolls back its open batch, and then its record
// last read read again under the buffer as it was, so that the form can
// write again (after a duplicate key is mended, say).
void RollBack(RecordFile& f, Pointer at) {
  std::vector<std::byte> mine(f.record().begin(), f.record().end());
  std::vector<char> mine_memo(f.memo().begin(), f.memo().end());
  f.close();
  // A record that cannot be read again leaves none last read: a later put
  // says so (NO RECORD WAS READ).
  if (at != 0 && !f.get(at).ok()) f.clear(0);
  std::ranges::copy(mine, f.record().begin());
  std::ranges::copy(mine_memo, f.memo().begin());
}

}  // namespace

Status WriteTogether(RecordFile& sales, UnitWrite first, UnitWrite second,
                     const RecordFile** failed) {
  RecordFile* const second_file = second.file;
  // The records last read before the unit (a delete forgets its own).
  const Pointer first_at = first.file->pointer();
  const Pointer second_at = second_file != nullptr ? second_file->pointer() : 0;
  auto fail = [&](RecordFile* file, Status st) {
    *failed = file;
    RollBack(*first.file, first_at);
    if (second_file != nullptr) RollBack(*second_file, second_at);
    return st;
  };
  Before before;
  if (Status st = ReadBefore(first, &before); !st.ok()) return fail(first.file, st);
  if (Status st = first.file->begin_batch(); !st.ok()) return fail(first.file, st);
  if (second_file != nullptr)
    if (Status st = second_file->begin_batch(); !st.ok()) return fail(second_file, st);
  if (Status st = Apply(sales, first); !st.ok()) return fail(first.file, st);
  if (first.op == Write::kAdd) before.at = first.file->pointer();
  if (second_file != nullptr)
    if (Status st = Apply(sales, second); !st.ok()) return fail(second_file, st);
  if (Status st = first.file->end_batch(); !st.ok()) return fail(first.file, st);
  if (second_file == nullptr) return Status::Ok();
  if (Status st = second_file->end_batch(); !st.ok()) {
    // The first write is committed: it is taken back, so that neither
    // stands. When that fails too, the error says the first stands alone.
    if (!Undo(first, before).ok())
      st = Status::Error(st.code(), st.text() + "; " + std::string(first.file->decl().label) +
                                        "WRITTEN ALONE");
    return fail(second_file, st);
  }
  return Status::Ok();
}

}  // namespace dk::veld
