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

Status WriteTogether(RecordFile& sales, std::initializer_list<UnitWrite> unit,
                     const RecordFile** failed) {
  std::vector<UnitWrite> writes;
  for (const UnitWrite& w : unit)
    if (w.file != nullptr) writes.push_back(w);
  // The records last read before the unit (a delete forgets its own).
  std::vector<Pointer> read_at;
  for (const UnitWrite& w : writes) read_at.push_back(w.file->pointer());
  auto fail = [&](RecordFile* file, Status st) {
    *failed = file;
    for (size_t k = 0; k < writes.size(); ++k) RollBack(*writes[k].file, read_at[k]);
    return st;
  };
  std::vector<Before> before(writes.size());
  for (size_t k = 0; k < writes.size(); ++k)
    if (Status st = ReadBefore(writes[k], &before[k]); !st.ok()) return fail(writes[k].file, st);
  for (const UnitWrite& w : writes)
    if (Status st = w.file->begin_batch(); !st.ok()) return fail(w.file, st);
  for (size_t k = 0; k < writes.size(); ++k) {
    if (Status st = Apply(sales, writes[k]); !st.ok()) return fail(writes[k].file, st);
    if (writes[k].op == Write::kAdd) before[k].at = writes[k].file->pointer();
  }
  for (size_t k = 0; k < writes.size(); ++k) {
    Status st = writes[k].file->end_batch();
    if (st.ok()) continue;
    // The writes before this one are committed: they are taken back, so
    // that none stands. One that cannot be taken back is named.
    std::string text = st.text();
    for (size_t j = k; j-- > 0;)
      if (!Undo(writes[j], before[j]).ok())
        text += "; " + std::string(writes[j].file->decl().label) + "WRITTEN ALONE";
    return fail(writes[k].file, Status::Error(st.code(), text));
  }
  return Status::Ok();
}

}  // namespace dk::veld
