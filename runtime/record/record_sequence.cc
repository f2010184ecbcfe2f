// Sequences and reads by key or pointer.
#include <algorithm>
#include <string>

#include "runtime/record/file_schema.h"
#include "runtime/record/record_file_impl.h"

namespace dk {

using record_impl::ErrorWith;
using record_impl::kBeforeAll;
using record_impl::kByPointer;
using record_impl::kEqAfter;
using record_impl::kEqBefore;
using record_impl::kFirst;
using record_impl::kGreater;
using record_impl::kLast;
using record_impl::kLess;
using record_impl::kLiveCursor;
using record_impl::kNotLess;
using record_impl::kSortedFirst;
using record_impl::kSortedLast;
using sqlite::Scope;
using sqlite::Stmt;

// ---- Sequences ----------------------------------------------------------------

int RecordFile::Impl::query(int seq, Query q, Stmt*& out) {
  // Prepared at the first use and kept in queries_, so `out` points into that table. On failure
  // the slot stays empty and the next call tries again.
  Stmt& stmt = queries_[seq][q];
  if (!stmt.valid()) {
    sqlite3_stmt* raw = nullptr;
    const std::string& sql = query_sql_[seq][q];
    const int rc = sqlite3_prepare_v3(db_.get(), sql.c_str(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(raw);
      return rc;
    }
    stmt = Stmt(raw);
  }
  out = &stmt;
  return SQLITE_OK;
}

// Column 0 is the pointer, the record's columns start at 1 and a key sequence has its key value
// after them: with 7 record columns the key is column 8. With `read` false the position moves but
// the buffer and file_.pointer_ stay as they were.
void RecordFile::Impl::take_row(const Stmt& stmt, int seq, bool read) {
  const int64_t pointer = stmt.column_int(0);
  if (read) {
    rows_.read(stmt, 1, file_.buffer_.data(), file_.memo().data());
    file_.pointer_ = pointer;
  }
  seq_ = seq;
  at_start_ = false;
  pos_pointer_ = pointer;
  pos_inclusive_ = false;
  if (seq != record_order()) {
    std::string_view k = stmt.column_bytes(1 + static_cast<int>(rows_.columns().size()));
    // Copied, because the column's bytes do not outlive the next step or reset of the statement.
    pos_key_.assign(k.begin(), k.end());
  }
}

int RecordFile::Impl::run(Stmt& stmt, int seq, bool read) {
  Scope scope(stmt);
  int rc = stmt.step();
  if (rc == SQLITE_ROW) take_row(stmt, seq, read);
  return rc;
}

// An unfinished statement holds SQLite's read transaction open, so the cursor is reset and not
// just forgotten.
void RecordFile::Impl::drop_live() {
  if (live_) live_->reset();
  live_ = nullptr;
}

// The caller drops any earlier cursor first, as live_ is overwritten here. Without a row the
// position stays unchanged, so move() can try a second query from the same place.
int RecordFile::Impl::start(Query q, bool forward, bool read) {
  const int seq = seq_;
  Stmt* prepared = nullptr;
  if (int rc = query(seq, q, prepared); rc != SQLITE_OK) return rc;
  Stmt& stmt = *prepared;
  if (q != kFirst && q != kLast && q != kSortedFirst && q != kSortedLast) {
    if (seq != record_order()) {
      // The key is bound without a copy while take_row() rewrites pos_key_ at each row, so the
      // cursor gets bytes of its own that stay put.
      bound_key_ = pos_key_;
      stmt.bind_blob_static(1, bound_key_.data(), static_cast<int>(bound_key_.size()));
    }
    int64_t bound = pos_pointer_;
    // The query starts past its bound, so going forward an inclusive bound is lowered by one: 7 is
    // bound as 6 and record 7 comes first.
    if (forward && pos_inclusive_ && bound != kBeforeAll) --bound;
    stmt.bind_int(2, bound);
  }
  int rc = stmt.step();
  if (rc != SQLITE_ROW) {
    stmt.reset();
    return rc;
  }
  take_row(stmt, seq, read);
  live_ = &stmt;
  live_forward_ = forward;
  live_same_key_ = q == kEqAfter || q == kEqBefore;
  live_since_ = std::chrono::steady_clock::now();
  return rc;
}

void RecordFile::Impl::set_sequence(int seq) {
  seq_ = seq;
  at_start_ = true;
}

// A null `key` leaves pos_key_ alone, which suits record order; otherwise it must hold as many
// bytes as the key's codec gives.
Status RecordFile::Impl::set_bound(int seq, const unsigned char* key, int64_t pointer) {
  seq_ = seq;
  at_start_ = false;
  if (key) pos_key_.assign(key, key + codecs_[seq].size());
  pos_pointer_ = pointer;
  pos_inclusive_ = true;
  return Status::Ok();
}

Status RecordFile::Impl::move(bool forward, bool read) {
  if (seq_ < 0) return ErrorWith(ErrorCode::kOutOfOrder, "no sequence was set");
  const bool is_key = seq_ != record_order();
  int rc;
  // Outside grouped reads a cursor is continued for a limited time, counted from its start and not
  // from its last step; after that a new query goes on from the stored position. Grouped reads
  // share one snapshot, so there age does not matter.
  if (live_ && live_forward_ == forward &&
      (in_reads_ || std::chrono::steady_clock::now() - live_since_ < kLiveCursor)) {
    rc = live_->step();
    if (rc == SQLITE_ROW) {
      take_row(*live_, seq_, read);
      return Status::Ok();
    }
    const bool was_same_key = live_same_key_;
    drop_live();
    if (rc != SQLITE_DONE) return sql_error(rc);
    // The records of the position's key value are done; on to the next value.
    rc = was_same_key && is_key ? start(forward ? kGreater : kLess, forward, read) : SQLITE_DONE;
  } else {
    drop_live();
    if (at_start_ && in_reads_) {
      rc = start(forward ? kSortedFirst : kSortedLast, forward, read);
    } else if (at_start_) {
      rc = start(forward ? kFirst : kLast, forward, read);
    } else if (is_key && pos_pointer_ == kBeforeAll) {
      // Placed before every record of a key value: one query covers it all.
      rc = start(forward ? kNotLess : kLess, forward, read);
    } else {
      // Among records of the position's key value first, then beyond it.
      rc = start(forward ? kEqAfter : kEqBefore, forward, read);
      // With records 3, 5 and 9 under one key value and the position at 5, the first query gives
      // 9. The move after that finds no more of them and passes to the next key value.
      if (rc == SQLITE_DONE && is_key) rc = start(forward ? kGreater : kLess, forward, read);
    }
  }
  // Without a row take_row() was not called, so after running off the end the position is still
  // the last record, and a move back gives the one before it.
  if (rc == SQLITE_ROW) return Status::Ok();
  if (rc == SQLITE_DONE) return Status::Error(ErrorCode::kNotAvailable);
  return sql_error(rc);
}

// The cursor stands where the moves being undone left it, so it has to go along with them.
void RecordFile::Impl::restore(Position p) {
  drop_live();
  seq_ = p.seq;
  at_start_ = p.at_start;
  pos_key_ = std::move(p.key);
  pos_pointer_ = p.pointer;
  pos_inclusive_ = p.inclusive;
}

// Moves one record at a time; running off either end leaves the position
// where it was.
Status RecordFile::Impl::skip(int n) {
  // All or nothing: with two records left, skip(3) moves twice, fails and returns to the start.
  // The record buffer is not touched, and n = 0 succeeds without a move.
  Position saved = position();
  for (int i = 0; i < (n < 0 ? -n : n); ++i) {
    if (Status st = move(n > 0, false); !st.ok()) {
      restore(std::move(saved));
      return st;
    }
  }
  return Status::Ok();
}

// Tries one move and takes it back. Any failure of the move counts as the end, an unset sequence
// included.
bool RecordFile::Impl::at_end(bool forward) {
  Position saved = position();
  Status st = move(forward, false);
  restore(std::move(saved));
  return !st.ok();
}

// The key value comes from the fields in the record buffer. Bound with kBeforeAll, the query finds
// the first record of that value, and a miss leaves buffer and position unchanged.
Status RecordFile::Impl::get_by_key(int key) {
  const unsigned char* value = encode(key, file_.buffer_.data());
  if (in_reads_) {
    switch (get_from_group(key, value)) {
      case Got::kFound:
        return Status::Ok();
      case Got::kNone:
        return Status::Error(ErrorCode::kNotFound);
      case Got::kUnknown:
        break;
    }
  }
  Stmt* prepared = nullptr;
  if (int rc = query(key, kEqAfter, prepared); rc != SQLITE_OK) return sql_error(rc);
  Stmt& stmt = *prepared;
  stmt.bind_blob_static(1, value, codecs_[key].size());
  stmt.bind_int(2, kBeforeAll);
  int rc = run(stmt, key, true);
  // Misses are remembered as well as hits, but errors are not, so a failed read is tried again.
  if (in_reads_ && (rc == SQLITE_ROW || rc == SQLITE_DONE)) keep_got(key, value, rc == SQLITE_ROW);
  if (rc == SQLITE_ROW) return Status::Ok();
  if (rc == SQLITE_DONE) return Status::Error(ErrorCode::kNotFound);
  return sql_error(rc);
}

// A value got before: the record read then, placed as the query would have
// placed the sequence; a value that found none leaves everything as it is.
RecordFile::Impl::Got RecordFile::Impl::get_from_group(int key, const unsigned char* value) {
  const std::string_view v(reinterpret_cast<const char*>(value),
                           static_cast<size_t>(codecs_[key].size()));
  const record_impl::GotMemo::Entry* got = got_.find(key, v);
  if (got == nullptr) return Got::kUnknown;
  // Pointer 0 marks a value that found no record; keep_got() stores it that way.
  if (got->pointer == 0) return Got::kNone;
  std::copy(got->buffer.begin(), got->buffer.end(), file_.buffer_.begin());
  file_.pointer_ = got->pointer;
  seq_ = key;
  at_start_ = false;
  pos_pointer_ = got->pointer;
  pos_inclusive_ = false;
  pos_key_.assign(value, value + codecs_[key].size());
  return Got::kFound;
}

// Call this right after the read, while file_ still holds the record found.
void RecordFile::Impl::keep_got(int key, const unsigned char* value, bool found) {
  const std::string_view v(reinterpret_cast<const char*>(value),
                           static_cast<size_t>(codecs_[key].size()));
  if (found)
    got_.keep(key, v, file_.pointer_, file_.buffer_);
  else
    got_.keep(key, v, 0, {});
}

Status RecordFile::Impl::get_by_pointer(Pointer pointer) {
  // Keeps the current sequence and places it at this record, so that
  // next() and previous() go on from it. A record that an index does not
  // hold (added since its build) leaves that sequence's position alone.
  const int seq = seq_ < 0 ? record_order() : seq_;
  Stmt* prepared = nullptr;
  if (int rc = query(seq, kByPointer, prepared); rc != SQLITE_OK) return sql_error(rc);
  Stmt& stmt = *prepared;
  Scope scope(stmt);
  stmt.bind_int(1, pointer);
  int rc = stmt.step();
  if (rc == SQLITE_DONE) return Status::Error(ErrorCode::kNotFound);
  if (rc != SQLITE_ROW) return sql_error(rc);
  rows_.read(stmt, 1, file_.buffer_.data(), file_.memo().data());
  file_.pointer_ = pointer;
  const int key_col = 1 + static_cast<int>(rows_.columns().size());
  // A null key column means that the index lacks this record, so there is no place in that
  // sequence to go on from. The record itself has been read either way.
  if (seq == record_order() || stmt.column_type(key_col) != SQLITE_NULL) {
    seq_ = seq;
    at_start_ = false;
    pos_pointer_ = pointer;
    pos_inclusive_ = false;
    if (seq != record_order()) {
      std::string_view k = stmt.column_bytes(key_col);
      pos_key_.assign(k.begin(), k.end());
    }
  }
  return Status::Ok();
}

// ---- Grouped reads -------------------------------------------------------------

Status RecordFile::Impl::begin_reads() {
  if (reads_grouped_) return ErrorWith(ErrorCode::kOutOfOrder, "the reads are grouped already");
  if (in_batch_) return ErrorWith(ErrorCode::kOutOfOrder, "a batch is open");
  reads_grouped_ = true;
  if (!is_open()) return Status::Ok();
  Status st = start_reads();
  if (!st.ok()) reads_grouped_ = false;
  return st;
}

// The snapshot is taken by the first read of the transaction, so one is
// made at once: later reads see the file as it was now.
Status RecordFile::Impl::start_reads() {
  (void)db_.exec("PRAGMA cache_size=-" + std::to_string(record_impl::kGroupedPageCacheKiB));
  if (Status st = db_.exec("BEGIN"); !st.ok()) return st;
  int64_t entries = 0;
  if (Status st = db_.query_int("SELECT count(*) FROM dk_meta", entries); !st.ok()) {
    (void)db_.exec("ROLLBACK");
    return st;
  }
  in_reads_ = true;
  return Status::Ok();
}

void RecordFile::Impl::end_reads() {
  // Dropped before the COMMIT, since a cursor still running would keep the snapshot in use.
  drop_live();
  if (in_reads_) {
    (void)db_.exec("COMMIT");
    (void)db_.exec("PRAGMA cache_size=-" + std::to_string(record_impl::kPageCacheKiB));
  }
  in_reads_ = reads_grouped_ = false;
  // What was remembered holds for the snapshot that has just ended.
  got_.reset(key_count());
}

Status RecordFile::Impl::refuse_in_reads() const {
  if (!in_reads_) return Status::Ok();
  return ErrorWith(ErrorCode::kOutOfOrder, "the file's reads are grouped");
}

}  // namespace dk
