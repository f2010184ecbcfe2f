// Record files as SQLite databases; the schema is described in file_schema.h.
//
// Sequences are kept as a position between records (a key value and a
// pointer): next() reads the first record after the position, previous() the
// last one before it. Records written or deleted in between, by this or
// another program, are therefore seen or passed over as they are now.
//
// Reading on record by record with a fresh query each time costs a seek per
// record, so the query that gave the last record stays open for the next
// call in the same direction while it is younger than kLiveCursor. Any other
// operation, a change of direction or its age closes it (and its read
// transaction), and the next call starts afresh from the position. What a
// program reads through one query is the snapshot taken at its start, so
// no read sees the file as it was more than kLiveCursor earlier.
#include "runtime/record/record_file.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <string>

#include "runtime/record/file_header.h"
#include "runtime/record/file_schema.h"
#include "runtime/record/key_codec.h"
#include "runtime/record/row_codec.h"
#include "runtime/record/sqlite_db.h"

namespace dk {

using sqlite::Scope;
using sqlite::Stmt;

namespace {

constexpr int64_t kBeforeAll = INT64_MIN;  // a pointer below every record's
constexpr std::chrono::milliseconds kLiveCursor{20};
const char* const kSideFiles[] = {"-wal", "-shm", "-journal"};

// The queries of one sequence (a key, or record order). ?1 is a key value,
// ?2 a pointer. Each returns the pointer, the stored columns and (for a key)
// the key column, in sequence order.
enum Query {
  kFirst,      // every record of the sequence
  kLast,       // every record, backwards
  kEqAfter,    // key = ?1, pointer > ?2
  kGreater,    // key > ?1
  kEqBefore,   // key = ?1, pointer < ?2, backwards
  kLess,       // key < ?1, backwards
  kByPointer,  // pointer = ?1
  kQueryCount
};

Status Error(ErrorCode code, const std::string& detail) {
  return Status::Error(code, std::string(ErrorText(code)) + " (" + detail + ")");
}

}  // namespace

// ---- DataDir ------------------------------------------------------------------

DataDir::DataDir(std::string path) : path_(std::move(path)) {}

std::string DataDir::file_path(std::string_view file_name) const {
  if (path_.empty()) return std::string(file_name);
  std::string p = path_;
  if (p.back() != '/') p += '/';
  p += file_name;
  return p;
}

void DataDir::stop(const FileDecl& decl, const Status& error) const {
  if (stop_) stop_(decl, error);
}

// ---- Impl ---------------------------------------------------------------------

class RecordFile::Impl {
 public:
  explicit Impl(RecordFile& file);

  // Files.
  Status open();
  Status create();
  void close();
  // Opens the file on first use (calling the stop handler when that fails).
  // Closes the open sequence query unless `sequential` (next and previous).
  Status ensure_open(bool sequential = false);
  void drop_live();
  Status build_all();
  Status build_index(int key);

  // Sequences.
  void set_sequence(int seq);
  Status set_bound(int seq, const unsigned char* key, int64_t pointer);
  Status move(bool forward, bool read);
  Status skip(int n);
  bool at_end(bool forward);
  Status get_by_key(int key);
  Status get_by_pointer(Pointer pointer);

  // Writes.
  Status add();
  Status put();
  Status erase();
  Status append();
  Status begin_batch();
  Status end_batch();
  bool duplicate(int key);
  int64_t count();

  int key_count() const { return static_cast<int>(decl_.keys.size()); }
  int record_order() const { return key_count(); }
  // Encodes key k of the record buffer into its scratch space.
  const unsigned char* encode(int k, const std::byte* record);
  bool has_sequence() const { return seq_ >= 0; }
  bool in_batch() const { return in_batch_; }
  bool is_open() const { return db_.valid(); }
  void clear(std::byte* record, char* memo, int mode) const { rows_.clear(record, memo, mode); }

 private:
  // The transaction of a multi-statement write: BEGIN IMMEDIATE now,
  // rolled back unless commit() succeeds; nothing when a batch is open.
  class Transaction {
   public:
    explicit Transaction(Impl& impl) : impl_(impl), own_(!impl.in_batch_) {}
    ~Transaction() {
      if (own_ && begun_) (void)impl_.db_.exec("ROLLBACK");
    }
    Status begin() {
      if (!own_) return Status::Ok();
      Status st = impl_.db_.exec("BEGIN IMMEDIATE");
      begun_ = st.ok();
      return st;
    }
    Status commit() {
      if (!own_) return Status::Ok();
      Status st = impl_.db_.exec("COMMIT");
      if (st.ok()) begun_ = false;
      return st;
    }

   private:
    Impl& impl_;
    bool own_;
    bool begun_ = false;
  };

  struct Position {
    int seq;
    bool at_start;
    std::vector<unsigned char> key;
    int64_t pointer;
    bool inclusive;
  };
  Position position() const { return {seq_, at_start_, pos_key_, pos_pointer_, pos_inclusive_}; }
  void restore(Position p);

  Status check_readonly(const std::string& path);
  Status connect(const std::string& path, int flags);
  Status prepare_all();
  Status read_meta(std::string& file, std::string& prefix, std::string& fingerprint,
                   bool& stale);
  Status migrate();
  Status fill_keys(int only_key);
  Status set_stale_flag(bool stale);
  Stmt& query(int seq, Query q);
  // Runs a sequence query; on a row, reads it (when `read`) and moves the
  // position to it. SQLITE_ROW, SQLITE_DONE or an error code.
  int run(Stmt& stmt, int seq, bool read);
  void take_row(const Stmt& stmt, int seq, bool read);
  // Starts query q of the current sequence from the position and takes its
  // first row, keeping the query open as the live cursor.
  int start(Query q, bool forward, bool read);
  void position_at_written(int64_t pointer);
  Status sql_error(int rc) { return sqlite::ToStatus(rc, db_.error_text()); }

  RecordFile& file_;
  const FileDecl& decl_;
  RowCodec rows_;
  std::vector<KeyCodec> codecs_;
  Status layout_;  // an error of the declaration itself
  std::vector<int> key_offset_;
  std::vector<unsigned char> key_scratch_;
  std::vector<std::byte> build_buffer_;  // record and memo read by a build

  sqlite::Db db_;
  bool needs_migration_ = false;  // opened with another declaration: only build works
  bool stale_ = false;            // keys stale on disk (appends since the last build)
  bool in_batch_ = false;
  bool stale_in_batch_ = false;   // this batch has marked the file stale

  Stmt insert_, append_, update_, delete_, count_;
  std::vector<Stmt> duplicate_;
  std::vector<std::array<Stmt, kQueryCount>> queries_;  // per key, then record order

  // The sequence: seq_ is a key index, record_order(), or -1 (none). When
  // at_start_, next() starts at the first record and previous() at the
  // last; otherwise next() reads the first record after (pos_key_,
  // pos_pointer_) (at or after it when pos_inclusive_), previous() the last
  // before it.
  int seq_ = -1;
  bool at_start_ = true;
  std::vector<unsigned char> pos_key_;
  int64_t pos_pointer_ = 0;
  bool pos_inclusive_ = false;

  // The live cursor: the query that gave the last record, not yet reset.
  Stmt* live_ = nullptr;
  bool live_forward_ = false;
  bool live_same_key_ = false;  // a kEqAfter / kEqBefore query
  std::chrono::steady_clock::time_point live_since_;
  std::vector<unsigned char> bound_key_;  // the key value bound to the live query
};

RecordFile::Impl::Impl(RecordFile& file) : file_(file), decl_(file.decl()), rows_(file.decl()) {
  layout_ = schema::CheckNames(decl_);
  int offset = 0;
  codecs_.resize(decl_.keys.size());
  for (size_t k = 0; k < decl_.keys.size(); ++k) {
    if (layout_.ok()) layout_ = KeyCodec::Make(decl_, decl_.keys[k], codecs_[k]);
    key_offset_.push_back(offset);
    offset += codecs_[k].size();
  }
  key_scratch_.resize(static_cast<size_t>(offset) + 1);
  build_buffer_.resize(decl_.record_size + decl_.memo.size);
  queries_.resize(decl_.keys.size() + 1);
  duplicate_.resize(decl_.keys.size());
}

const unsigned char* RecordFile::Impl::encode(int k, const std::byte* record) {
  unsigned char* out = key_scratch_.data() + key_offset_[k];
  codecs_[k].encode(record, out);
  return out;
}

// ---- Opening ------------------------------------------------------------------

Status RecordFile::Impl::connect(const std::string& path, int flags) {
  if (Status st = db_.open(path, flags, file_.dir().sqlite_vfs()); !st.ok()) return st;
  sqlite3_busy_timeout(db_.get(), file_.dir().lock_timeout_ms());
  return Status::Ok();
}

Status RecordFile::Impl::read_meta(std::string& file, std::string& prefix,
                                   std::string& fingerprint, bool& stale) {
  Stmt stmt;
  if (Status st = db_.prepare("SELECT name, value FROM dk_meta", stmt); !st.ok()) return st;
  bool seen_file = false;
  int rc;
  while ((rc = stmt.step()) == SQLITE_ROW) {
    std::string_view name = stmt.column_bytes(0);
    std::string value(stmt.column_bytes(1));
    if (name == "file") file = value, seen_file = true;
    if (name == "prefix") prefix = value;
    if (name == "fingerprint") fingerprint = value;
    if (name == "keys_stale") stale = value != "0";
  }
  if (rc != SQLITE_DONE) return sql_error(rc);
  if (!seen_file) return Error(ErrorCode::kNotADataFile, "no file name recorded");
  return Status::Ok();
}

// Looks at the file through a read-only connection, so that a file which
// turns out not to be ours is never written.
Status RecordFile::Impl::check_readonly(const std::string& path) {
  if (Status st = connect(path, SQLITE_OPEN_READONLY); !st.ok()) return st;
  std::string file, prefix, fingerprint;
  bool stale = false;
  Status st = read_meta(file, prefix, fingerprint, stale);
  int64_t tables = 0;
  if (st.ok())
    st = db_.query_int("SELECT count(*) FROM sqlite_schema WHERE name = 'records'", tables);
  db_.close();
  if (!st.ok()) return st.is(ErrorCode::kLocked) ? st : Error(ErrorCode::kNotADataFile, st.text());
  if (tables != 1) return Error(ErrorCode::kNotADataFile, "no records table");
  if (file != decl_.file_name || prefix != decl_.prefix)
    return Error(ErrorCode::kOtherLayout, "holds " + file);
  needs_migration_ = fingerprint != schema::Fingerprint(decl_);
  stale_ = stale;
  return Status::Ok();
}

Status RecordFile::Impl::open() {
  if (!layout_.ok()) return layout_;
  close();
  const std::string path = file_.dir().file_path(decl_.file_name);
  const HeaderResult header = CheckFileHeader(path);
  switch (header.check) {
    case HeaderCheck::kMissing:
    case HeaderCheck::kEmpty:
      return Status::Error(ErrorCode::kFileNotFound);
    case HeaderCheck::kForeign:
      return Error(ErrorCode::kOtherLayout, header.detail);
    case HeaderCheck::kDamaged:
      return Error(ErrorCode::kNotADataFile, header.detail);
    case HeaderCheck::kOurs:
      break;
  }
  if (Status st = check_readonly(path); !st.ok()) return st;
  if (Status st = connect(path, SQLITE_OPEN_READWRITE); !st.ok()) return st;
  Status st = db_.exec("PRAGMA synchronous=FULL");
  if (st.ok() && !needs_migration_) st = prepare_all();
  if (!st.ok()) {
    close();
    return st;
  }
  if (needs_migration_ || stale_) return Status::Error(ErrorCode::kRebuildKeys);
  return Status::Ok();
}

Status RecordFile::Impl::ensure_open(bool sequential) {
  if (!sequential) drop_live();
  if (is_open()) return needs_migration_ ? Status::Error(ErrorCode::kRebuildKeys) : Status::Ok();
  Status st = open();
  if (!st.ok()) file_.dir().stop(decl_, st);
  return st;
}

void RecordFile::Impl::close() {
  drop_live();
  insert_ = {};
  append_ = {};
  update_ = {};
  delete_ = {};
  count_ = {};
  for (auto& d : duplicate_) d = {};
  for (auto& q : queries_)
    for (auto& s : q) s = {};
  db_.close();  // rolls back an unfinished batch
  in_batch_ = stale_in_batch_ = false;
  needs_migration_ = false;
  seq_ = -1;
  at_start_ = true;
}

Status RecordFile::Impl::create() {
  if (!layout_.ok()) return layout_;
  close();
  const std::string path = file_.dir().file_path(decl_.file_name);
  const HeaderResult header = CheckFileHeader(path);
  switch (header.check) {
    case HeaderCheck::kForeign:
      return Error(ErrorCode::kOtherLayout, header.detail);
    case HeaderCheck::kDamaged:
      return Error(ErrorCode::kNotADataFile, header.detail);
    case HeaderCheck::kOurs:
      if (Status st = check_readonly(path); !st.ok()) return st;
      break;
    case HeaderCheck::kMissing:
    case HeaderCheck::kEmpty:
      // Side files left from an earlier file of this name must not be
      // applied to the new one.
      ::unlink(path.c_str());
      for (const char* side : kSideFiles) ::unlink((path + side).c_str());
      break;
  }
  Status st = connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (st.ok()) st = db_.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL");
  if (st.ok()) {
    Transaction t(*this);
    st = t.begin();
    if (st.ok() && header.check == HeaderCheck::kOurs)
      st = db_.exec("DROP TABLE IF EXISTS records; DROP TABLE IF EXISTS dk_meta");
    if (st.ok()) st = db_.exec(schema::CreateAll(decl_, rows_));
    if (st.ok()) st = t.commit();
  }
  needs_migration_ = stale_ = false;
  if (st.ok()) st = prepare_all();
  if (!st.ok()) close();
  return st;
}

Status RecordFile::Impl::prepare_all() {
  const std::string cols = schema::SelectList(rows_);
  const int ncols = static_cast<int>(rows_.columns().size());
  std::string names, params;
  for (int c = 0; c < ncols; ++c) {
    names += (c ? ", " : "") + sqlite::Quote(rows_.columns()[c].name);
    params += (c ? ", ?" : "?") + std::to_string(c + 1);
  }
  // Adds and puts write the kept keys; indexes keep their last built value.
  std::string key_names, key_params, key_sets;
  int param = ncols + 1;
  for (const auto& k : decl_.keys) {
    if (k.kind != KeyKind::kKey) continue;
    key_names += ", " + schema::KeyColumn(k);
    key_params += ", ?" + std::to_string(param);
    key_sets += ", " + schema::KeyColumn(k) + " = ?" + std::to_string(param);
    ++param;
  }
  std::string sets;
  for (int c = 0; c < ncols; ++c)
    sets += (c ? ", " : "") + sqlite::Quote(rows_.columns()[c].name) + " = ?" + std::to_string(c + 1);

  Status st = db_.prepare(
      "INSERT INTO records(" + names + key_names + ") VALUES(" + params + key_params + ")", insert_);
  if (st.ok()) st = db_.prepare("INSERT INTO records(" + names + ") VALUES(" + params + ")", append_);
  if (st.ok())
    st = db_.prepare("UPDATE records SET " + sets + key_sets + " WHERE pointer = ?" +
                         std::to_string(param),
                     update_);
  if (st.ok()) st = db_.prepare("DELETE FROM records WHERE pointer = ?1", delete_);
  if (st.ok()) st = db_.prepare("SELECT count(*) FROM records", count_);
  for (int k = 0; st.ok() && k < key_count(); ++k) {
    const std::string kc = schema::KeyColumn(decl_.keys[k]);
    st = db_.prepare("SELECT 1 FROM records WHERE " + kc + " = ?1 AND pointer <> ?2 LIMIT 1",
                     duplicate_[k]);
    const std::string sel = "SELECT " + cols + ", " + kc + " FROM records WHERE ";
    const std::string up = " ORDER BY " + kc + ", pointer";
    const std::string down = " ORDER BY " + kc + " DESC, pointer DESC";
    const std::string sql[kQueryCount] = {
        sel + kc + " IS NOT NULL" + up,
        sel + kc + " IS NOT NULL" + down,
        sel + kc + " = ?1 AND pointer > ?2 ORDER BY pointer",
        sel + kc + " > ?1" + up,
        sel + kc + " = ?1 AND pointer < ?2 ORDER BY pointer DESC",
        sel + kc + " < ?1" + down,
        sel + "pointer = ?1",
    };
    for (int q = 0; st.ok() && q < kQueryCount; ++q) st = db_.prepare(sql[q], queries_[k][q]);
  }
  if (st.ok()) {
    // Record order: the key value is the pointer itself, so kGreater and
    // kLess have nothing to add beyond kEqAfter and kEqBefore.
    const std::string sel = "SELECT " + cols + " FROM records";
    auto& q = queries_[record_order()];
    st = db_.prepare(sel + " ORDER BY pointer", q[kFirst]);
    if (st.ok()) st = db_.prepare(sel + " ORDER BY pointer DESC", q[kLast]);
    if (st.ok()) st = db_.prepare(sel + " WHERE pointer > ?2 ORDER BY pointer", q[kEqAfter]);
    if (st.ok())
      st = db_.prepare(sel + " WHERE pointer < ?2 ORDER BY pointer DESC", q[kEqBefore]);
    if (st.ok()) st = db_.prepare(sel + " WHERE pointer = ?1", q[kByPointer]);
  }
  return st.ok() ? st : Error(ErrorCode::kNotADataFile, st.text());
}

// ---- Sequences ----------------------------------------------------------------

Stmt& RecordFile::Impl::query(int seq, Query q) { return queries_[seq][q]; }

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
    pos_key_.assign(k.begin(), k.end());
  }
}

int RecordFile::Impl::run(Stmt& stmt, int seq, bool read) {
  Scope scope(stmt);
  int rc = stmt.step();
  if (rc == SQLITE_ROW) take_row(stmt, seq, read);
  return rc;
}

void RecordFile::Impl::drop_live() {
  if (live_) live_->reset();
  live_ = nullptr;
}

int RecordFile::Impl::start(Query q, bool forward, bool read) {
  const int seq = seq_;
  Stmt& stmt = query(seq, q);
  if (q != kFirst && q != kLast) {
    if (seq != record_order()) {
      bound_key_ = pos_key_;
      stmt.bind_blob_static(1, bound_key_.data(), static_cast<int>(bound_key_.size()));
    }
    int64_t bound = pos_pointer_;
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

Status RecordFile::Impl::set_bound(int seq, const unsigned char* key, int64_t pointer) {
  seq_ = seq;
  at_start_ = false;
  if (key) pos_key_.assign(key, key + codecs_[seq].size());
  pos_pointer_ = pointer;
  pos_inclusive_ = true;
  return Status::Ok();
}

Status RecordFile::Impl::move(bool forward, bool read) {
  if (seq_ < 0) return Error(ErrorCode::kBadRequest, "no sequence was set");
  const bool is_key = seq_ != record_order();
  int rc;
  if (live_ && live_forward_ == forward &&
      std::chrono::steady_clock::now() - live_since_ < kLiveCursor) {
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
    if (at_start_) {
      rc = start(forward ? kFirst : kLast, forward, read);
    } else {
      // Among records of the position's key value first, then beyond it.
      rc = start(forward ? kEqAfter : kEqBefore, forward, read);
      if (rc == SQLITE_DONE && is_key) rc = start(forward ? kGreater : kLess, forward, read);
    }
  }
  if (rc == SQLITE_ROW) return Status::Ok();
  if (rc == SQLITE_DONE) return Status::Error(ErrorCode::kNotAvailable);
  return sql_error(rc);
}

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
  Position saved = position();
  for (int i = 0; i < (n < 0 ? -n : n); ++i) {
    if (Status st = move(n > 0, false); !st.ok()) {
      restore(std::move(saved));
      return st;
    }
  }
  return Status::Ok();
}

bool RecordFile::Impl::at_end(bool forward) {
  Position saved = position();
  Status st = move(forward, false);
  restore(std::move(saved));
  return !st.ok();
}

Status RecordFile::Impl::get_by_key(int key) {
  Stmt& stmt = query(key, kEqAfter);
  stmt.bind_blob_static(1, encode(key, file_.buffer_.data()), codecs_[key].size());
  stmt.bind_int(2, kBeforeAll);
  int rc = run(stmt, key, true);
  if (rc == SQLITE_ROW) return Status::Ok();
  if (rc == SQLITE_DONE) return Status::Error(ErrorCode::kNotFound);
  return sql_error(rc);
}

Status RecordFile::Impl::get_by_pointer(Pointer pointer) {
  // Keeps the current sequence and places it at this record, so that
  // next() and previous() go on from it. A record that an index does not
  // hold (added since its build) leaves that sequence's position alone.
  const int seq = seq_ < 0 ? record_order() : seq_;
  Stmt& stmt = query(seq, kByPointer);
  Scope scope(stmt);
  stmt.bind_int(1, pointer);
  int rc = stmt.step();
  if (rc == SQLITE_DONE) return Status::Error(ErrorCode::kNotFound);
  if (rc != SQLITE_ROW) return sql_error(rc);
  rows_.read(stmt, 1, file_.buffer_.data(), file_.memo().data());
  file_.pointer_ = pointer;
  const int key_col = 1 + static_cast<int>(rows_.columns().size());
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

// ---- Writes ---------------------------------------------------------------------

// After an add or put the sequence goes on from the record written, when
// the sequence holds it (record order, or a kept key).
void RecordFile::Impl::position_at_written(int64_t pointer) {
  if (seq_ < 0) return;
  if (seq_ != record_order()) {
    if (decl_.keys[seq_].kind != KeyKind::kKey) return;
    const unsigned char* k = key_scratch_.data() + key_offset_[seq_];
    pos_key_.assign(k, k + codecs_[seq_].size());
  }
  at_start_ = false;
  pos_pointer_ = pointer;
  pos_inclusive_ = false;
}

Status RecordFile::Impl::add() {
  Scope scope(insert_);
  const std::byte* rec = file_.buffer_.data();
  rows_.bind(insert_, 1, rec, file_.memo().data());
  int param = static_cast<int>(rows_.columns().size()) + 1;
  for (int k = 0; k < key_count(); ++k) {
    if (decl_.keys[k].kind != KeyKind::kKey) continue;
    insert_.bind_blob_static(param++, encode(k, rec), codecs_[k].size());
  }
  int rc = insert_.step();
  if (rc != SQLITE_DONE) return sql_error(rc);
  file_.pointer_ = sqlite3_last_insert_rowid(db_.get());
  position_at_written(file_.pointer_);
  return Status::Ok();
}

Status RecordFile::Impl::put() {
  if (file_.pointer_ == 0) return Status::Error(ErrorCode::kNoRecord);
  Scope scope(update_);
  const std::byte* rec = file_.buffer_.data();
  rows_.bind(update_, 1, rec, file_.memo().data());
  int param = static_cast<int>(rows_.columns().size()) + 1;
  for (int k = 0; k < key_count(); ++k) {
    if (decl_.keys[k].kind != KeyKind::kKey) continue;
    update_.bind_blob_static(param++, encode(k, rec), codecs_[k].size());
  }
  update_.bind_int(param, file_.pointer_);
  int rc = update_.step();
  if (rc != SQLITE_DONE) return sql_error(rc);
  if (sqlite3_changes(db_.get()) == 0) return Status::Error(ErrorCode::kNotFound);
  position_at_written(file_.pointer_);
  return Status::Ok();
}

Status RecordFile::Impl::erase() {
  if (file_.pointer_ == 0) return Status::Error(ErrorCode::kNoRecord);
  Scope scope(delete_);
  delete_.bind_int(1, file_.pointer_);
  int rc = delete_.step();
  if (rc != SQLITE_DONE) return sql_error(rc);
  if (sqlite3_changes(db_.get()) == 0) return Status::Error(ErrorCode::kNotFound);
  // The position stays where the record was: next() goes on after it.
  file_.pointer_ = 0;
  return Status::Ok();
}

Status RecordFile::Impl::set_stale_flag(bool stale) {
  return db_.exec(std::string("UPDATE dk_meta SET value = '") + (stale ? "1" : "0") +
                  "' WHERE name = 'keys_stale'");
}

Status RecordFile::Impl::append() {
  const bool mark = !stale_ && !stale_in_batch_;
  Transaction t(*this);
  if (mark) {
    if (Status st = t.begin(); !st.ok()) return st;
    if (Status st = set_stale_flag(true); !st.ok()) return st;
  }
  {
    Scope scope(append_);
    rows_.bind(append_, 1, file_.buffer_.data(), file_.memo().data());
    int rc = append_.step();
    if (rc != SQLITE_DONE) return sql_error(rc);
  }
  if (mark) {
    if (Status st = t.commit(); !st.ok()) return st;
    if (in_batch_)
      stale_in_batch_ = true;
    else
      stale_ = true;
  }
  file_.pointer_ = sqlite3_last_insert_rowid(db_.get());
  return Status::Ok();
}

Status RecordFile::Impl::begin_batch() {
  if (in_batch_) return Error(ErrorCode::kBadRequest, "a batch is open already");
  if (Status st = db_.exec("BEGIN IMMEDIATE"); !st.ok()) return st;
  in_batch_ = true;
  return Status::Ok();
}

Status RecordFile::Impl::end_batch() {
  if (!in_batch_) return Error(ErrorCode::kBadRequest, "no batch is open");
  Status st = db_.exec("COMMIT");
  if (!st.ok()) (void)db_.exec("ROLLBACK");
  in_batch_ = false;
  if (st.ok() && stale_in_batch_) stale_ = true;
  stale_in_batch_ = false;
  return st;
}

bool RecordFile::Impl::duplicate(int key) {
  const KeyDecl& k = decl_.keys[key];
  if (!k.unique || k.kind != KeyKind::kKey) return false;
  Stmt& stmt = duplicate_[key];
  Scope scope(stmt);
  stmt.bind_blob_static(1, encode(key, file_.buffer_.data()), codecs_[key].size());
  stmt.bind_int(2, file_.pointer_);
  return stmt.step() == SQLITE_ROW;
}

int64_t RecordFile::Impl::count() {
  Scope scope(count_);
  return count_.step() == SQLITE_ROW ? count_.column_int(0) : 0;
}

// ---- Builds -----------------------------------------------------------------------

// Recomputes the key columns of every row: of one key, or of all keys when
// only_key < 0. The indexes of those keys are dropped first and made again
// afterwards, which sorts once instead of inserting row by row; a unique key
// that meets two equal values fails there with 40.
Status RecordFile::Impl::fill_keys(int only_key) {
  std::vector<int> keys;
  for (int k = 0; k < key_count(); ++k)
    if (only_key < 0 || k == only_key) keys.push_back(k);
  for (int k : keys) {
    if (Status st = db_.exec("DROP INDEX IF EXISTS " + schema::KeyIndex(decl_.keys[k])); !st.ok())
      return st;
  }
  std::string sets;
  for (size_t i = 0; i < keys.size(); ++i)
    sets += (i ? ", " : "") + schema::KeyColumn(decl_.keys[keys[i]]) + " = ?" +
            std::to_string(i + 1);
  Stmt scan, update;
  Status st = db_.prepare("SELECT " + schema::SelectList(rows_) + " FROM records", scan);
  if (st.ok() && !keys.empty())
    st = db_.prepare("UPDATE records SET " + sets + " WHERE pointer = ?" +
                         std::to_string(keys.size() + 1),
                     update);
  if (!st.ok()) return st;
  std::byte* rec = build_buffer_.data();
  char* memo = reinterpret_cast<char*>(rec + decl_.record_size);
  int rc;
  while (!keys.empty() && (rc = scan.step()) == SQLITE_ROW) {
    rows_.read(scan, 1, rec, memo);
    Scope scope(update);
    for (size_t i = 0; i < keys.size(); ++i)
      update.bind_blob_static(static_cast<int>(i + 1), encode(keys[i], rec),
                              codecs_[keys[i]].size());
    update.bind_int(static_cast<int>(keys.size() + 1), scan.column_int(0));
    int urc = update.step();
    if (urc != SQLITE_DONE) return sql_error(urc);
  }
  if (!keys.empty() && rc != SQLITE_DONE) return sql_error(rc);
  for (int k : keys) {
    const KeyDecl& key = decl_.keys[k];
    st = db_.exec(schema::CreateKeyIndex(decl_, key));
    if (st.is(ErrorCode::kDuplicateKey)) {
      return Status::Error(ErrorCode::kDuplicateKey,
                           std::string(ErrorText(ErrorCode::kDuplicateKey)) + " (" +
                               std::string(decl_.prefix) + ":" + std::string(key.name) + ")");
    }
    if (!st.ok()) return st;
  }
  return Status::Ok();
}

// Moves the rows into a table of the current declaration, keeping every
// column whose name is still declared (SQLite converts the values where a
// column's type changed).
Status RecordFile::Impl::migrate() {
  Stmt info;
  if (Status st = db_.prepare("SELECT name FROM pragma_table_info('records')", info); !st.ok())
    return st;
  std::vector<std::string> old_columns;
  int rc;
  while ((rc = info.step()) == SQLITE_ROW) old_columns.emplace_back(info.column_bytes(0));
  if (rc != SQLITE_DONE) return sql_error(rc);
  info.reset();
  auto same = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
  };
  std::string kept = "pointer";
  for (const auto& c : rows_.columns())
    for (const auto& o : old_columns)
      if (same(c.name, o)) kept += ", " + sqlite::Quote(c.name);
  std::string sql = schema::CreateRecordsTable(decl_, rows_, "records_new");
  sql += "INSERT INTO records_new(" + kept + ") SELECT " + kept + " FROM records;\n";
  sql += "DROP TABLE records;\nALTER TABLE records_new RENAME TO records;\n";
  sql += "UPDATE dk_meta SET value = '" + schema::Fingerprint(decl_) +
         "' WHERE name = 'fingerprint';\n";
  return db_.exec(sql);
}

Status RecordFile::Impl::build_all() {
  Transaction t(*this);
  Status st = t.begin();
  if (st.ok() && needs_migration_) st = migrate();
  if (st.ok()) st = fill_keys(-1);
  if (st.ok()) st = set_stale_flag(false);
  if (st.ok()) st = t.commit();
  if (!st.ok()) return st;
  if (needs_migration_) {
    needs_migration_ = false;
    if (Status p = prepare_all(); !p.ok()) return p;
  }
  stale_ = stale_in_batch_ = false;
  return Status::Ok();
}

Status RecordFile::Impl::build_index(int key) {
  if (decl_.keys[key].kind == KeyKind::kKey) return Status::Ok();
  Transaction t(*this);
  Status st = t.begin();
  if (st.ok()) st = fill_keys(key);
  if (st.ok()) st = t.commit();
  return st;
}

// ---- RecordFile -----------------------------------------------------------------------

RecordFile::RecordFile(const FileDecl& decl, DataDir& dir)
    : decl_(decl), dir_(dir), buffer_(decl.record_size + decl.memo.size) {
  impl_ = std::make_unique<Impl>(*this);
  clear(0);
}

RecordFile::~RecordFile() = default;

std::span<char> RecordFile::memo() {
  return {reinterpret_cast<char*>(buffer_.data() + decl_.record_size), decl_.memo.size};
}

Status RecordFile::open() { return impl_->open(); }
Status RecordFile::create() { return impl_->create(); }
void RecordFile::close() { impl_->close(); }
bool RecordFile::is_open() const { return impl_->is_open(); }

Status RecordFile::remove() {
  close();
  const std::string path = dir_.file_path(decl_.file_name);
  if (::unlink(path.c_str()) != 0) {
    if (errno == ENOENT) return Status::Error(ErrorCode::kFileNotFound);
    return Error(ErrorCode::kAccessDenied, std::strerror(errno));
  }
  for (const char* side : kSideFiles) ::unlink((path + side).c_str());
  return Status::Ok();
}

Status RecordFile::build() {
  if (Status st = impl_->ensure_open(); !st.ok() && !st.is(ErrorCode::kRebuildKeys)) return st;
  return impl_->build_all();
}

Status RecordFile::build(KeyRef index) {
  if (Status st = impl_->ensure_open(); !st.ok()) return st;
  return impl_->build_index(index.index);
}

Status RecordFile::set(KeyRef key) {
  if (Status st = impl_->ensure_open(); !st.ok()) return st;
  impl_->set_sequence(key.index);
  return Status::Ok();
}

Status RecordFile::set_from_buffer(KeyRef key) {
  if (Status st = impl_->ensure_open(); !st.ok()) return st;
  return impl_->set_bound(key.index, impl_->encode(key.index, buffer_.data()), kBeforeAll);
}

Status RecordFile::set_from_buffer(KeyRef key, Pointer pointer) {
  if (Status st = impl_->ensure_open(); !st.ok()) return st;
  return impl_->set_bound(key.index, impl_->encode(key.index, buffer_.data()), pointer);
}

Status RecordFile::set_record_order() {
  if (Status st = impl_->ensure_open(); !st.ok()) return st;
  impl_->set_sequence(impl_->record_order());
  return Status::Ok();
}

Status RecordFile::set_record_order(Pointer pointer) {
  if (Status st = impl_->ensure_open(); !st.ok()) return st;
  return impl_->set_bound(impl_->record_order(), nullptr, pointer);
}

Status RecordFile::next() {
  if (Status st = impl_->ensure_open(true); !st.ok()) return st;
  return impl_->move(true, true);
}

Status RecordFile::previous() {
  if (Status st = impl_->ensure_open(true); !st.ok()) return st;
  return impl_->move(false, true);
}

Status RecordFile::skip(int n) {
  if (Status st = impl_->ensure_open(); !st.ok()) return st;
  return impl_->skip(n);
}

bool RecordFile::eof() {
  if (!impl_->ensure_open().ok()) return true;
  return impl_->at_end(true);
}

bool RecordFile::bof() {
  if (!impl_->ensure_open().ok()) return true;
  return impl_->at_end(false);
}

Status RecordFile::get(KeyRef key) {
  if (Status st = impl_->ensure_open(); !st.ok()) return st;
  return impl_->get_by_key(key.index);
}

Status RecordFile::get(Pointer pointer) {
  if (Status st = impl_->ensure_open(); !st.ok()) return st;
  return impl_->get_by_pointer(pointer);
}

Status RecordFile::add() {
  if (Status st = impl_->ensure_open(); !st.ok()) return st;
  return impl_->add();
}

Status RecordFile::put() {
  if (Status st = impl_->ensure_open(); !st.ok()) return st;
  return impl_->put();
}

Status RecordFile::erase() {
  if (Status st = impl_->ensure_open(); !st.ok()) return st;
  return impl_->erase();
}

Status RecordFile::append() {
  if (Status st = impl_->ensure_open(); !st.ok()) return st;
  return impl_->append();
}

Status RecordFile::begin_batch() {
  if (Status st = impl_->ensure_open(); !st.ok()) return st;
  return impl_->begin_batch();
}

Status RecordFile::end_batch() {
  impl_->drop_live();
  if (!impl_->is_open()) return Error(ErrorCode::kBadRequest, "no batch is open");
  return impl_->end_batch();
}

bool RecordFile::duplicate(KeyRef key) {
  if (!impl_->ensure_open().ok()) return false;
  return impl_->duplicate(key.index);
}

bool RecordFile::duplicate() {
  if (!impl_->ensure_open().ok()) return false;
  for (int k = 0; k < impl_->key_count(); ++k)
    if (impl_->duplicate(k)) return true;
  return false;
}

int64_t RecordFile::records() {
  if (!impl_->ensure_open().ok()) return 0;
  return impl_->count();
}

void RecordFile::clear(int mode) { impl_->clear(buffer_.data(), memo().data(), mode); }

}  // namespace dk
