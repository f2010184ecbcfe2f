// Opening, creating and closing record files, and the operations of
// RecordFile, which open the file on first use and hand on to the Impl.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "runtime/record/file_header.h"
#include "runtime/record/file_schema.h"
#include "runtime/record/new_file.h"
#include "runtime/record/record_file_impl.h"
#include "runtime/record/server_file.h"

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
using record_impl::kNotLess;
using record_impl::kSortedFirst;
using record_impl::kSortedLast;
using record_impl::kQueryCount;
using sqlite::Scope;
using sqlite::Stmt;

namespace {

// Suffixes SQLite adds to a database's name for its write-ahead log, the log's shared-memory index
// and the rollback journal. remove() deletes them with the main file, because SQLite would try to
// apply a leftover log to a new file of the same name.
const char* const kSideFiles[] = {"-wal", "-shm", "-journal"};

// kBadRequest when `key` is not a key of `decl` (a key of another file).
Status CheckKey(const FileDecl& decl, KeyRef key) {
  // `named` guards each later use of key.decl(): with a null file or an index past the end of its
  // own key list there is no declaration to read.
  const bool named = key.file != nullptr && key.index < key.file->keys.size();
  // Keys are matched by file name, position and key name, not by address, so a key taken from
  // another FileDecl object that describes the same file still passes. The index is checked
  // against both key lists before either is read.
  if (named && key.index < decl.keys.size() && key.file->file_name == decl.file_name &&
      key.decl().name == decl.keys[key.index].name)
    return Status::Ok();
  // A key that can be named is reported as prefix:name, which shows which file it came from.
  const std::string what =
      named ? std::string(key.file->prefix) + ":" + std::string(key.decl().name) : "the key";
  return ErrorWith(ErrorCode::kBadRequest,
                   what + " is not a key of " + std::string(decl.file_name));
}

Status ReadOnly(const std::string& detail) {
  return Status::Error(ErrorCode::kAccessDenied, std::string(kReadOnlyText) + " (" + detail + ")");
}

// What open and create say about a file the header check does not pass.
Status Refusal(const HeaderResult& header) {
  // kMissing and kOurs both give Ok here. open() and create() deal with kMissing before they call
  // this, so for them Ok means the header is ours.
  switch (header.check) {
    case HeaderCheck::kForeign:
      return ErrorWith(ErrorCode::kOtherLayout, header.detail);
    case HeaderCheck::kDamaged:
      return ErrorWith(ErrorCode::kNotADataFile, header.detail);
    case HeaderCheck::kDenied:
      return ErrorWith(ErrorCode::kAccessDenied, header.detail);
    case HeaderCheck::kReadOnly:
      return ReadOnly(header.detail);
    case HeaderCheck::kMissing:
    case HeaderCheck::kOurs:
      break;
  }
  return Status::Ok();
}

}  // namespace

// ---- DataDir ------------------------------------------------------------------

DataDir::DataDir(std::string path) : path_(std::move(path)) {}

// An empty folder gives the bare name, which is relative to the working directory. The slash is
// added when it is not there yet: "data" and "data/" both turn "a.dat" into "data/a.dat".
std::string DataDir::file_path(std::string_view file_name) const {
  if (path_.empty()) return std::string(file_name);
  std::string p = path_;
  if (p.back() != '/') p += '/';
  p += file_name;
  return p;
}

// Without a handler in stop_ this does nothing, and the caller learns of the error from the
// returned Status alone.
void DataDir::stop(const FileDecl& decl, const Status& error) const {
  if (stop_) stop_(decl, error);
}

// ---- Impl ---------------------------------------------------------------------

RecordFile::Impl::Impl(RecordFile& file) : file_(file), decl_(file.decl()), rows_(file.decl()) {
  // A constructor cannot return a Status, so the first error in the declaration is kept in
  // layout_. open(), create() and create_missing() return it before they touch the disk.
  layout_ = schema::CheckNames(decl_);
  int offset = 0;
  codecs_.resize(decl_.keys.size());
  for (size_t k = 0; k < decl_.keys.size(); ++k) {
    if (layout_.ok()) layout_ = KeyCodec::Make(decl_, decl_.keys[k], codecs_[k]);
    // Each key gets its own slice of key_scratch_, starting where the one before it ends. Keys of
    // 4, 10 and 2 bytes start at 0, 4 and 14, and offset ends at 16.
    key_offset_.push_back(offset);
    offset += codecs_[k].size();
  }
  // The extra byte keeps the buffer from being empty when the file declares no keys.
  key_scratch_.resize(static_cast<size_t>(offset) + 1);
  // Same layout and size as the buffer of RecordFile: the record, then its memo.
  build_buffer_.resize(decl_.record_size + decl_.memo.size);
  // One slot more than there are keys: the last holds the queries for record order, at index
  // record_order().
  queries_.resize(decl_.keys.size() + 1);
  query_sql_.resize(decl_.keys.size() + 1);
  duplicate_.resize(decl_.keys.size());
  duplicate_sql_.resize(decl_.keys.size());
  got_.reset(key_count());
  // Has to follow the resizes above, since it assigns into query_sql_ and duplicate_sql_ by index.
  write_query_sql();
}

// Returns a pointer into key_scratch_, not a copy. It holds the value until the same key is
// encoded again; encoding another key writes to a different slice.
const unsigned char* RecordFile::Impl::encode(int k, const std::byte* record) {
  unsigned char* out = key_scratch_.data() + key_offset_[k];
  codecs_[k].encode(record, out);
  return out;
}

// ---- Opening ------------------------------------------------------------------

Status RecordFile::Impl::connect(const std::string& path, int flags) {
  if (Status st = db_.open(path, flags, file_.dir().sqlite_vfs()); !st.ok()) return st;
  // The timeout belongs to the connection, not to the file, so it is set after each open. With it
  // SQLite waits for another program's lock before it reports the file as busy.
  sqlite3_busy_timeout(db_.get(), file_.dir().lock_timeout_ms());
  // A file that may not be written is opened for reading only; it is told
  // now, before anything is typed that could not be saved.
  if ((flags & SQLITE_OPEN_READWRITE) != 0 && sqlite3_db_readonly(db_.get(), "main") == 1) {
    // Closed before returning, so that a refused file does not leave a connection behind that can
    // read but not write.
    db_.close();
    return ReadOnly("the file may not be written; allow writing to it");
  }
  return Status::Ok();
}

// Outputs whose row is absent keep the value the caller gave them, so the caller sets them up
// first. Only the "file" row is required.
Status RecordFile::Impl::read_meta(std::string& file, std::string& prefix, std::string& fingerprint,
                                   bool& stale) {
  Stmt stmt;
  if (Status st = db_.prepare("SELECT name, value FROM dk_meta", stmt); !st.ok()) return st;
  bool seen_file = false;
  int rc;
  // rc outlives the loop because a loop that ends has two meanings: SQLITE_DONE is the end of the
  // rows, anything else is a failed read.
  while ((rc = stmt.step()) == SQLITE_ROW) {
    std::string_view name = stmt.column_bytes(0);
    // Copied into a string, as SQLite may reuse the column's memory at the next step.
    std::string value(stmt.column_bytes(1));
    if (name == "file") {
      file = value;
      seen_file = true;
    }
    if (name == "prefix") prefix = value;
    if (name == "fingerprint") fingerprint = value;
    if (name == "keys_stale") stale = value != "0";
  }
  if (rc != SQLITE_DONE) return sql_error(rc);
  if (!seen_file) return ErrorWith(ErrorCode::kNotADataFile, "no file name recorded");
  return Status::Ok();
}

// Looks at the file through a read-only connection, so that a file which
// turns out not to be ours is never written.
Status RecordFile::Impl::check_readonly(const std::string& path) {
  // Uses db_ itself for the read-only look. Values and errors are collected first and judged once
  // the connection is closed, and the verdict is left in needs_migration_ and stale_ for open().
  if (Status st = connect(path, SQLITE_OPEN_READONLY); !st.ok()) return st;
  std::string file, prefix, fingerprint;
  bool stale = false;
  Status st = read_meta(file, prefix, fingerprint, stale);
  int64_t tables = 0;
  if (st.ok())
    st = db_.query_int("SELECT count(*) FROM sqlite_schema WHERE name = 'records'", tables);
  std::string undeclared;
  if (st.ok()) st = find_undeclared(fingerprint != schema::Fingerprint(decl_), undeclared);
  // A log beside the file is applied to it by every reader: one left there
  // by another copy of the file (a backup put back beside it) mixes the two
  // into pages that do not fit together. The whole file is checked through
  // its log before anything is read from it or written to it.
  const bool log = HasLogContent(path);
  // quick_check reads through the whole database, so this cost is paid only when a log with
  // content lies beside the file.
  if (st.ok() && log) st = check_structure();
  // Closed ahead of the returns below, so that the caller can connect again for writing whatever
  // the verdict on the contents.
  db_.close();
  // With a log present, any failure but a lock is put down to the log. This must come before the
  // general mapping below, which would lose the advice about moving the log away. A lock is
  // passing and keeps its own code.
  if (!st.ok() && log && !st.is(ErrorCode::kLocked))
    return ErrorWith(ErrorCode::kNotADataFile,
                     std::string(decl_.file_name) +
                         "-wal does not fit this file (a log left by another copy of it?): "
                         "move " + std::string(decl_.file_name) + "-wal and -shm away, "
                         "or put back the file they belong to");
  // Whatever else goes wrong here, apart from a lock, a refusal of the
  // file or its file system, or a full disk, says the file is not one of ours.
  if (!st.ok() && !st.is(ErrorCode::kLocked) && !st.is(ErrorCode::kNotADataFile) &&
      !st.is(ErrorCode::kAccessDenied) && !st.is(ErrorCode::kDiskFull))
    st = ErrorWith(ErrorCode::kNotADataFile, st.text());
  if (!st.ok()) return st;
  if (tables != 1) return ErrorWith(ErrorCode::kNotADataFile, "no records table");
  // A trigger, view or table put into the file by another tool would run
  // or be read with every write of ours (a trigger that deletes records).
  if (!undeclared.empty())
    return ErrorWith(ErrorCode::kNotADataFile,
                     "holds what " + std::string(decl_.file_name) + " does not declare: " +
                         undeclared + " (put back a backup, or drop them with the sqlite3 shell)");
  // Both names have to match: a sound file of another declaration is refused as another layout,
  // not as damaged.
  if (file != decl_.file_name || prefix != decl_.prefix)
    return ErrorWith(ErrorCode::kOtherLayout, "holds " + file);
  // A different fingerprint is no refusal: the file is ours but was written under another
  // declaration. open() then leaves it open and answers kRebuildKeys.
  needs_migration_ = fingerprint != schema::Fingerprint(decl_);
  stale_ = stale;
  return Status::Ok();
}

// Goes through the whole schema and joins what it finds with ", ", so that one message names
// everything. An empty `out` together with Ok means nothing undeclared was found.
Status RecordFile::Impl::find_undeclared(bool other_declaration, std::string& out) {
  Stmt stmt;
  if (Status st = db_.prepare("SELECT type, name, tbl_name FROM sqlite_schema ORDER BY rowid", stmt);
      !st.ok())
    return st;
  int rc;
  while ((rc = stmt.step()) == SQLITE_ROW) {
    const std::string object = schema::UndeclaredObject(
        decl_, stmt.column_bytes(0), stmt.column_bytes(1), stmt.column_bytes(2), other_declaration);
    if (object.empty()) continue;
    if (!out.empty()) out += ", ";
    out += object;
  }
  if (rc != SQLITE_DONE) return sql_error(rc);
  return Status::Ok();
}

// quick_check answers with a single row "ok", or with one row for each problem. The first row is
// enough to refuse the file, and its text becomes the message.
Status RecordFile::Impl::check_structure() {
  Stmt stmt;
  if (Status st = db_.prepare("PRAGMA quick_check", stmt); !st.ok()) return st;
  const int rc = stmt.step();
  if (rc != SQLITE_ROW) return sql_error(rc);
  if (stmt.column_bytes(0) != "ok")
    return ErrorWith(ErrorCode::kNotADataFile, std::string(stmt.column_bytes(0)));
  return Status::Ok();
}

Status RecordFile::Impl::open() {
  if (!layout_.ok()) return layout_;
  // Must come before check_readonly(): close() clears needs_migration_, which that check sets.
  close();
  const std::string path = file_.dir().file_path(decl_.file_name);
  const HeaderResult header = CheckFileHeader(path);
  if (header.check == HeaderCheck::kMissing) return Status::Error(ErrorCode::kFileNotFound);
  if (Status st = Refusal(header); !st.ok()) return st;
  if (Status st = check_readonly(path); !st.ok()) return st;
  if (Status st = connect(path, SQLITE_OPEN_READWRITE); !st.ok()) return st;
  // synchronous is a setting of the connection and is not stored in the file, so each path that
  // connects for writing sets it again.
  Status st = db_.exec("PRAGMA synchronous=FULL");
  if (st.ok()) st = convert_format();
  // The write statements name all declared columns, which a table from another declaration may not
  // have. Preparing them now would report a file that only needs migration as no data file.
  if (st.ok() && !needs_migration_) st = prepare_all();
  if (!st.ok()) {
    close();
    return st;
  }
  // The file stays open with this code, unlike after the failures above, so that build() can go on
  // to repair it.
  if (needs_migration_ || stale_) return Status::Error(ErrorCode::kRebuildKeys);
  return Status::Ok();
}

Status RecordFile::Impl::ensure_open(bool sequential) {
  // next() and previous() pass true and so skip drop_live() between one move and the next.
  if (!sequential) drop_live();
  // While the migration is outstanding, each call gets kRebuildKeys again. The whole-file builds
  // accept that code and carry on; the other operations return early.
  if (is_open()) return needs_migration_ ? Status::Error(ErrorCode::kRebuildKeys) : Status::Ok();
  // Opening starts from a closed file, which ends a group; a file opened on
  // first use inside grouped reads joins them.
  const bool grouped = reads_grouped_;
  Status st = open();
  // The handler is told of failures when a file is opened on first use, kRebuildKeys among them.
  // Impl::open() by itself does not call it.
  if (!st.ok()) file_.dir().stop(decl_, st);
  // Restored even when the open failed, so that a later attempt inside the same group still joins
  // it.
  reads_grouped_ = grouped;
  // If the group's read cannot be started the file is read ungrouped; the open itself still counts
  // as a success.
  if (st.ok() && grouped && !start_reads().ok()) reads_grouped_ = false;
  return st;
}

void RecordFile::Impl::close() {
  // Statements are let go before the connection, because SQLite cannot fully close a connection
  // that still has unfinalized statements. Their SQL text is kept, so they can be prepared again
  // after the next open.
  drop_live();
  insert_ = {};
  append_ = {};
  update_ = {};
  delete_ = {};
  count_ = {};
  count_change_ = {};
  log_change_ = {};
  // Emptied in place and not cleared, so that the vectors keep one slot for each key.
  for (auto& d : duplicate_) d = {};
  for (auto& q : queries_)
    for (auto& s : q) s = {};
  db_.close();         // rolls back an unfinished batch
  file_.pointer_ = 0;  // the next open may find that pointer given to another record
  in_batch_ = stale_in_batch_ = counted_in_batch_ = false;
  reads_grouped_ = in_reads_ = false;
  got_.reset(key_count());
  appended_ = held_before_appends_ = 0;
  indexes_aside_ = false;
  needs_migration_ = false;
  // -1 is neither a key index nor record_order(), so no sequence is selected after a close.
  seq_ = -1;
  at_start_ = true;
}

Status RecordFile::Impl::create() {
  if (!layout_.ok()) return layout_;
  close();
  const std::string path = file_.dir().file_path(decl_.file_name);
  // An existing file has to pass the same header and content checks as in open() before its
  // records are dropped, so create() does not empty a file that belongs to something else.
  const HeaderResult header = CheckFileHeader(path);
  if (header.check == HeaderCheck::kMissing) return create_new(path);
  if (Status st = Refusal(header); !st.ok()) return st;
  if (Status st = check_readonly(path); !st.ok()) return st;
  Status st = connect(path, SQLITE_OPEN_READWRITE);
  if (st.ok()) st = db_.exec("PRAGMA synchronous=FULL");
  if (st.ok()) {
    // Dropping and creating share one transaction, so other programs see either the old tables or
    // the complete new ones. The block ends it before the checkpoint below, which SQLite does not
    // run inside a write transaction.
    Transaction t(*this);
    st = t.begin();
    if (st.ok()) st = db_.exec("DROP TABLE IF EXISTS records; DROP TABLE IF EXISTS dk_meta; DROP TABLE IF EXISTS dk_changed");
    if (st.ok()) st = db_.exec(schema::CreateAll(decl_, rows_));
    if (st.ok()) st = t.commit();
  }
  // Into the main file at once, so that other programs see its header.
  if (st.ok()) st = db_.exec("PRAGMA wal_checkpoint(TRUNCATE)");
  // check_readonly() may have set both from the tables just dropped. The new ones follow the
  // current declaration, so prepare_all() can run at once.
  needs_migration_ = stale_ = false;
  if (st.ok()) st = prepare_all();
  if (!st.ok()) close();
  return st;
}

// Unlike create(), this keeps the records of a file that is already there: it is simply opened.
Status RecordFile::Impl::create_missing() {
  if (!layout_.ok()) return layout_;
  close();
  const std::string path = file_.dir().file_path(decl_.file_name);
  if (CheckFileHeader(path).check == HeaderCheck::kMissing) return create_new(path);
  return open();
}

// A file made under a scratch name, whole, and only then given its name: a
// start stopped at any moment leaves either no file or a complete empty one.
Status RecordFile::Impl::create_new(const std::string& path) {
  // A log left by a deleted file of this name must be gone before the new file takes the name, or
  // SQLite could try to apply it.
  if (Status st = ClearOrphanSideFiles(path); !st.ok()) return st;
  ScratchFile scratch;
  if (Status st = ScratchFile::Make(path, scratch); !st.ok()) return st;
  Status st = connect(scratch.path(), SQLITE_OPEN_READWRITE);
  // WAL mode is recorded in the database file itself, so later connections find it set;
  // synchronous is not, and is set again after the reconnect below.
  if (st.ok()) st = db_.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL");
  if (st.ok()) {
    Transaction t(*this);
    st = t.begin();
    if (st.ok()) st = db_.exec(schema::CreateAll(decl_, rows_));
    if (st.ok()) st = t.commit();
  }
  // The log carries the scratch name, so its contents have to be in the main file before that is
  // published under its final name.
  if (st.ok()) st = db_.exec("PRAGMA wal_checkpoint(TRUNCATE)");
  db_.close();  // removes the scratch file's log
  if (!st.ok()) return st;
  bool taken = false;
  if (st = scratch.publish(taken); !st.ok()) return st;
  // Another program made the file first: use the one it made.
  if (taken) return open();
  // close() leaves stale_ as it was, so a value from an earlier file is cleared here.
  needs_migration_ = stale_ = false;
  // The first connection belonged to the scratch name; work goes on through one opened under the
  // real path.
  st = connect(path, SQLITE_OPEN_READWRITE);
  if (st.ok()) st = db_.exec("PRAGMA synchronous=FULL");
  if (st.ok()) st = prepare_all();
  if (!st.ok()) close();
  return st;
}

// The text of every read query; each is prepared on first use.
void RecordFile::Impl::write_query_sql() {
  const std::string cols = schema::SelectList(rows_);
  for (int k = 0; k < key_count(); ++k) {
    const std::string kc = schema::KeyColumn(decl_.keys[k]);
    // The record's own pointer is excluded as ?2, so a stored record does not count as a duplicate
    // of itself.
    duplicate_sql_[k] = "SELECT 1 FROM records WHERE " + kc + " = ?1 AND pointer <> ?2 LIMIT 1";
    // The key column comes after the record's columns, so their positions are the same in the key
    // queries and in the record-order ones.
    const std::string sel = "SELECT " + cols + ", " + kc + " FROM records WHERE ";
    // The pointer breaks ties between equal keys, which makes `down` the exact reverse of `up`.
    // Records (A,5), (A,9) and (B,2) come up in that order and down as (B,2), (A,9), (A,5).
    const std::string up = " ORDER BY " + kc + ", pointer";
    const std::string down = " ORDER BY " + kc + " DESC, pointer DESC";
    auto& sql = query_sql_[k];
    // Records with a NULL key are not part of the key's sequence. The comparisons below leave them
    // out by themselves, since a comparison with NULL is never true in SQL.
    sql[kFirst] = sel + kc + " IS NOT NULL" + up;
    sql[kLast] = sel + kc + " IS NOT NULL" + down;
    // What follows a position is split in two: kEqAfter gives the rest of the equal keys, kGreater
    // the higher ones. After (A,5), the first finds (A,9) and the second (B,2). kEqBefore and
    // kLess do the same backwards.
    sql[kEqAfter] = sel + kc + " = ?1 AND pointer > ?2 ORDER BY pointer";
    sql[kGreater] = sel + kc + " > ?1" + up;
    sql[kEqBefore] = sel + kc + " = ?1 AND pointer < ?2 ORDER BY pointer DESC";
    sql[kLess] = sel + kc + " < ?1" + down;
    sql[kNotLess] = sel + kc + " >= ?1" + up;
    sql[kByPointer] = sel + "pointer = ?1";
    // The unary plus keeps the index out of the plan.
    sql[kSortedFirst] = sel + "+" + kc + " IS NOT NULL ORDER BY +" + kc + ", pointer";
    sql[kSortedLast] = sel + "+" + kc + " IS NOT NULL ORDER BY +" + kc + " DESC, pointer DESC";
  }
  // Record order: the key value is the pointer itself, so kGreater, kLess
  // and kNotLess have nothing to add beyond kEqAfter and kEqBefore.
  const std::string sel = "SELECT " + cols + " FROM records";
  auto& sql = query_sql_[record_order()];
  sql[kFirst] = sel + " ORDER BY pointer";
  sql[kLast] = sel + " ORDER BY pointer DESC";
  // Keeps the pointer at ?2 as in the key queries, so the same binding serves both. SQLite counts
  // parameters up to the highest number, so ?1 exists here too and is merely unused.
  sql[kEqAfter] = sel + " WHERE pointer > ?2 ORDER BY pointer";
  sql[kEqBefore] = sel + " WHERE pointer < ?2 ORDER BY pointer DESC";
  sql[kByPointer] = sel + " WHERE pointer = ?1";
  // Record order uses no key index that would have to be kept out of the plan, so the plain
  // queries serve.
  sql[kSortedFirst] = sql[kFirst];
  sql[kSortedLast] = sql[kLast];
}

// The write statements, which name every stored column: preparing them also
// checks that the file's table is the declared one.
Status RecordFile::Impl::prepare_all() {
  // Parameters run in a fixed order: stored columns, kept keys, then the pointer for the update.
  // With 3 columns and 2 kept keys that is ?1 to ?3, ?4 and ?5, and ?6. Code that binds these
  // statements depends on this order.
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
    // Columns of other key kinds stay out of the insert and the update alike, so an update leaves
    // their stored value alone.
    if (k.kind != KeyKind::kKey) continue;
    key_names += ", " + schema::KeyColumn(k);
    key_params += ", ?" + std::to_string(param);
    key_sets += ", " + schema::KeyColumn(k) + " = ?" + std::to_string(param);
    ++param;
  }
  std::string sets;
  for (int c = 0; c < ncols; ++c)
    sets +=
        (c ? ", " : "") + sqlite::Quote(rows_.columns()[c].name) + " = ?" + std::to_string(c + 1);

  Status st = db_.prepare(
      "INSERT INTO records(" + names + key_names + ") VALUES(" + params + key_params + ")",
      insert_);
  // Names no key columns, so appended records have to get their keys from a later build.
  if (st.ok())
    st = db_.prepare("INSERT INTO records(" + names + ") VALUES(" + params + ")", append_);
  if (st.ok())
    st = db_.prepare(
        "UPDATE records SET " + sets + key_sets + " WHERE pointer = ?" + std::to_string(param),
        update_);
  if (st.ok()) st = db_.prepare("DELETE FROM records WHERE pointer = ?1", delete_);
  if (st.ok()) st = db_.prepare("SELECT count(*) FROM records", count_);
  if (st.ok())
    st = db_.prepare("UPDATE dk_meta SET value = value + 1 WHERE name = 'changes'", count_change_);
  // A statement of our own schema that does not prepare: the file's tables
  // are not what its header says.
  if (!st.ok() && !st.is(ErrorCode::kLocked) && !st.is(ErrorCode::kNotADataFile) &&
      !st.is(ErrorCode::kDiskFull))
    st = ErrorWith(ErrorCode::kNotADataFile, st.text());
  return st;
}

// ---- RecordFile -----------------------------------------------------------------------

RecordFile::RecordFile(const FileDecl& decl, DataDir& dir)
    : decl_(decl), dir_(dir), buffer_(decl.record_size + decl.memo.size) {
  // A refused folder is served by the server's side, which refuses every
  // operation with the reason.
  if (dir.database().empty() && dir.refusal().ok())
    impl_ = std::make_unique<Impl>(*this);
  else
    server_ = std::make_unique<Server>(*this);
  // clear() goes through on_store(), so impl_ or server_ has to exist by now.
  clear(0);
}

// Defined here, where Impl and Server are complete types, as the unique_ptr members need that to
// delete them.
RecordFile::~RecordFile() = default;

// Exactly one of server_ and impl_ is set, by the constructor. `op` is compiled for both, so Impl
// and Server must each offer the methods it calls, with the same result type.
template <class Op>
auto RecordFile::on_store(Op&& op) {
  if (server_) return op(*server_);
  return op(*impl_);
}

// A view into the record buffer right after the record's own bytes, not a copy: writing through it
// changes what the next add or put sees.
std::span<char> RecordFile::memo() {
  return {reinterpret_cast<char*>(buffer_.data() + decl_.record_size), decl_.memo.size};
}

Status RecordFile::open() {
  return on_store([](auto& s) { return s.open(); });
}
Status RecordFile::create() {
  return on_store([](auto& s) { return s.create(); });
}
Status RecordFile::create_missing() {
  return on_store([](auto& s) { return s.create_missing(); });
}
void RecordFile::close() {
  on_store([](auto& s) { s.close(); });
}
// Picks the side by hand because on_store() is not const.
bool RecordFile::is_open() const { return server_ ? server_->is_open() : impl_->is_open(); }

Status RecordFile::remove() {
  if (server_) return server_->remove();
  // Our own connection is closed first, so that SQLite no longer uses the files when they are
  // unlinked.
  close();
  const std::string path = dir_.file_path(decl_.file_name);
  if (::unlink(path.c_str()) != 0) {
    if (errno == ENOENT) return Status::Error(ErrorCode::kFileNotFound);
    return ErrorWith(ErrorCode::kAccessDenied, std::strerror(errno));
  }
  // Results are ignored, since a side file that does not exist is the normal case.
  for (const char* side : kSideFiles) ::unlink((path + side).c_str());
  return Status::Ok();
}

Status RecordFile::build(Repeats repeats) {
  set_aside_.clear();
  return on_store([&](auto& s) -> Status {
    // kRebuildKeys is let through because a build is what answers it; other errors end the call.
    // set_aside_ was emptied before, so it holds nothing from an earlier build.
    if (Status st = s.ensure_open(); !st.ok() && !st.is(ErrorCode::kRebuildKeys)) return st;
    return s.build_all(repeats, set_aside_);
  });
}

Status RecordFile::build_appended(Repeats repeats) {
  set_aside_.clear();
  return on_store([&](auto& s) -> Status {
    if (Status st = s.ensure_open(); !st.ok() && !st.is(ErrorCode::kRebuildKeys)) return st;
    // Tries the cheaper build first. A repeated unique key leads to a whole build only with
    // Repeats::kSetAside; otherwise kDuplicateKey goes back to the caller.
    Status st = s.build_appended();
    // The appended records repeat a unique key: only a whole build sorts
    // them out.
    if (st.is(ErrorCode::kDuplicateKey) && repeats == Repeats::kSetAside)
      st = s.build_all(repeats, set_aside_);
    return st;
  });
}

Status RecordFile::build(KeyRef index) {
  if (Status st = CheckKey(decl_, index); !st.ok()) return st;
  return on_store([&](auto& s) -> Status {
    // Building a single index does not let kRebuildKeys through: a file that needs migration has
    // to be built whole first.
    if (Status st = s.ensure_open(); !st.ok()) return st;
    return s.build_index(index.index);
  });
}

Status RecordFile::set(KeyRef key) {
  if (Status st = CheckKey(decl_, key); !st.ok()) return st;
  return on_store([&](auto& s) -> Status {
    if (Status st = s.ensure_open(); !st.ok()) return st;
    s.set_sequence(key.index);
    return Status::Ok();
  });
}

Status RecordFile::set_from_buffer(KeyRef key) {
  if (Status st = CheckKey(decl_, key); !st.ok()) return st;
  return on_store([&](auto& s) -> Status {
    if (Status st = s.ensure_open(); !st.ok()) return st;
    // The key value is encoded from the record buffer, so the caller fills in the key's fields
    // beforehand. kBeforeAll stands where the other overload passes a pointer.
    return s.set_bound(key.index, s.encode(key.index, buffer_.data()), kBeforeAll);
  });
}

Status RecordFile::set_from_buffer(KeyRef key, Pointer pointer) {
  if (Status st = CheckKey(decl_, key); !st.ok()) return st;
  return on_store([&](auto& s) -> Status {
    if (Status st = s.ensure_open(); !st.ok()) return st;
    return s.set_bound(key.index, s.encode(key.index, buffer_.data()), pointer);
  });
}

Status RecordFile::set_record_order() {
  return on_store([&](auto& s) -> Status {
    if (Status st = s.ensure_open(); !st.ok()) return st;
    s.set_sequence(s.record_order());
    return Status::Ok();
  });
}

Status RecordFile::set_record_order(Pointer pointer) {
  return on_store([&](auto& s) -> Status {
    if (Status st = s.ensure_open(); !st.ok()) return st;
    // No key value is passed, as the pointer alone gives the place in record order.
    return s.set_bound(s.record_order(), nullptr, pointer);
  });
}

Status RecordFile::next() {
  return on_store([&](auto& s) -> Status {
    if (Status st = s.ensure_open(true); !st.ok()) return st;
    return s.move(true, true);
  });
}

Status RecordFile::previous() {
  return on_store([&](auto& s) -> Status {
    if (Status st = s.ensure_open(true); !st.ok()) return st;
    return s.move(false, true);
  });
}

Status RecordFile::skip(int n) {
  return on_store([&](auto& s) -> Status {
    if (Status st = s.ensure_open(); !st.ok()) return st;
    return s.skip(n);
  });
}

bool RecordFile::eof() {
  // A file that cannot be opened counts as at its end, so a loop that runs until eof() stops.
  // bof() answers the same way.
  return on_store([&](auto& s) { return !s.ensure_open().ok() || s.at_end(true); });
}

bool RecordFile::bof() {
  return on_store([&](auto& s) { return !s.ensure_open().ok() || s.at_end(false); });
}

Status RecordFile::get(KeyRef key) {
  if (Status st = CheckKey(decl_, key); !st.ok()) return st;
  return on_store([&](auto& s) -> Status {
    if (Status st = s.ensure_open(); !st.ok()) return st;
    return s.get_by_key(key.index);
  });
}

Status RecordFile::get(Pointer pointer) {
  return on_store([&](auto& s) -> Status {
    if (Status st = s.ensure_open(); !st.ok()) return st;
    return s.get_by_pointer(pointer);
  });
}

Status RecordFile::add() {
  return on_store([&](auto& s) -> Status {
    if (Status st = s.ensure_open(); !st.ok()) return st;
    return s.add();
  });
}

Status RecordFile::add_numbered(KeyRef key, int32_t above) {
  if (Status st = CheckKey(decl_, key); !st.ok()) return st;
  return on_store([&](auto& s) -> Status {
    if (Status st = s.ensure_open(); !st.ok()) return st;
    return s.add_numbered(key.index, above);
  });
}

Status RecordFile::next_number(KeyRef key, int32_t above, int32_t* number) {
  if (Status st = CheckKey(decl_, key); !st.ok()) return st;
  return on_store([&](auto& s) -> Status {
    if (Status st = s.ensure_open(); !st.ok()) return st;
    int64_t next = 0;
    // *number is written only after this succeeds, so on failure the caller's value is unchanged.
    if (Status st = s.next_number(key.index, above, &next); !st.ok()) return st;
    *number = static_cast<int32_t>(next);
    return Status::Ok();
  });
}

Status RecordFile::highest(const FieldDecl& field, int64_t* highest) {
  // Compared by address, stricter than CheckKey(): the field must be the very object inside this
  // file's declaration, and a copy with the same name is refused.
  if (decl_.field(field.name) != &field)
    return ErrorWith(ErrorCode::kBadRequest,
                     std::string(field.name) + " is not a field of " + std::string(decl_.file_name));
  return on_store([&](auto& s) -> Status {
    if (Status st = s.ensure_open(); !st.ok()) return st;
    return s.highest(field, highest);
  });
}

Status RecordFile::put() {
  return on_store([&](auto& s) -> Status {
    if (Status st = s.ensure_open(); !st.ok()) return st;
    return s.put();
  });
}

Status RecordFile::erase() {
  return on_store([&](auto& s) -> Status {
    if (Status st = s.ensure_open(); !st.ok()) return st;
    return s.erase();
  });
}

Status RecordFile::append() {
  return on_store([&](auto& s) -> Status {
    if (Status st = s.ensure_open(); !st.ok()) return st;
    return s.append();
  });
}

Status RecordFile::begin_batch() {
  return on_store([&](auto& s) -> Status {
    if (Status st = s.ensure_open(); !st.ok()) return st;
    return s.begin_batch();
  });
}

Status RecordFile::end_batch() {
  return on_store([&](auto& s) -> Status {
    s.drop_live();
    // Does not open the file on demand: closing rolls a batch back, so a closed file cannot have
    // one to end.
    if (!s.is_open()) return ErrorWith(ErrorCode::kOutOfOrder, "no batch is open");
    return s.end_batch();
  });
}

Status RecordFile::changes_since(int64_t since, ChangesSince* out) {
  return on_store([&](auto& s) { return s.changes_since(since, out); });
}

Status RecordFile::begin_reads() {
  return on_store([&](auto& s) -> Status {
    s.drop_live();
    // Does not open the file either. One opened later within the group joins it in ensure_open().
    return s.begin_reads();
  });
}

void RecordFile::end_reads() {
  on_store([](auto& s) { s.end_reads(); });
}

GroupedReads::GroupedReads(std::span<RecordFile* const> files) {
  // Only files whose group really began are remembered, so the destructor ends just those. The
  // pointers are not owned, and the files must outlive this object.
  for (RecordFile* file : files)
    if (file->begin_reads().ok()) grouped_.push_back(file);
}

GroupedReads::~GroupedReads() {
  for (RecordFile* file : grouped_) file->end_reads();
}

bool RecordFile::duplicate(KeyRef key) {
  // A key of another file, or a file that does not open, gives false, the same answer as no
  // duplicate.
  if (!CheckKey(decl_, key).ok()) return false;
  return on_store([&](auto& s) { return s.ensure_open().ok() && s.duplicate(key.index); });
}

bool RecordFile::duplicate() {
  return on_store([&](auto& s) {
    if (!s.ensure_open().ok()) return false;
    // Tries the keys in declaration order and stops at the first that is taken.
    for (int k = 0; k < s.key_count(); ++k)
      if (s.duplicate(k)) return true;
    return false;
  });
}

int64_t RecordFile::records() {
  // 0 also stands for a file that could not be opened; call open() to learn the reason.
  return on_store([&](auto& s) -> int64_t { return s.ensure_open().ok() ? s.count() : 0; });
}

void RecordFile::clear(int mode) {
  // Works on the buffer without opening the file, which is why the constructor can call it.
  on_store([&](auto& s) { s.clear(buffer_.data(), memo().data(), mode); });
}

}  // namespace dk
