// Writes, batches and builds.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "runtime/record/field_types.h"

#include "runtime/record/file_schema.h"
#include "runtime/record/record_file_impl.h"

namespace dk {

using record_impl::ErrorWith;
using sqlite::Scope;
using sqlite::Stmt;

// ---- Writes ---------------------------------------------------------------------

Status RecordFile::Impl::count_change() {
  // Called once for each transaction or batch, so the records logged in one batch share a count.
  Scope scope(count_change_);
  int rc = count_change_.step();
  return rc == SQLITE_DONE ? Status::Ok() : sql_error(rc);
}

// Runs `write` with the change counted and the log ready. The count comes before the write because
// log_change() stamps a record with the current count: at 7 changes an add raises it to 8 and logs
// its record under 8, so a reader who last saw 7 finds it. Inside a batch the batch's own
// transaction is used, and a failed write is left for the caller to deal with.
template <class Write>
Status RecordFile::Impl::counted(Write&& write) {
  if (Status st = refuse_in_reads(); !st.ok()) return st;
  if (in_batch_) {
    if (!counted_in_batch_) {
      if (Status st = ensure_change_log(); !st.ok()) return st;
      if (Status st = count_change(); !st.ok()) return st;
      // Set after both steps have succeeded, so that a failure here is tried again by the batch's
      // next write.
      counted_in_batch_ = true;
    }
    return write();
  }
  Transaction t(*this);
  if (Status st = t.begin(); !st.ok()) return st;
  Status st = ensure_change_log();
  if (st.ok()) st = count_change();
  if (st.ok()) st = write();
  if (st.ok()) st = t.commit();
  // A rolled-back transaction took a change log made in it along.
  if (!st.ok()) forget_change_log();
  return st;
}

// ---- The change log ----------------------------------------------------------------

// A file made before changes were logged gets its log at its first write
// after that; the log holds every change from then on.
Status RecordFile::Impl::ensure_change_log() {
  // A valid statement stands for a log that exists, which is why a rollback that may have removed
  // the table must also call forget_change_log().
  if (log_change_.valid()) return Status::Ok();
  // The inserts ignore entries that are there already. A file at count 12 without a log gets
  // 'changes logged from' 12, and the write that follows becomes change 13: a reader at 12 can be
  // told everything, a reader at 11 cannot.
  Status st = db_.exec(schema::CreateChangeLog() +
                       "INSERT OR IGNORE INTO dk_meta VALUES ('changes', '0');"
                       "INSERT OR IGNORE INTO dk_meta VALUES ('file id', lower(hex(randomblob(8))));"
                       "INSERT OR IGNORE INTO dk_meta SELECT 'changes logged from', value FROM "
                       "dk_meta WHERE name = 'changes';");
  if (st.ok())
    st = db_.prepare(
        "INSERT OR REPLACE INTO dk_changed VALUES (?1, (SELECT CAST(value AS INTEGER) FROM "
        "dk_meta WHERE name = 'changes'))",
        log_change_);
  return st;
}

void RecordFile::Impl::forget_change_log() { log_change_ = {}; }

// Needs ensure_change_log() and the raised count before it, in the same transaction as the write
// that it records.
Status RecordFile::Impl::log_change(int64_t pointer) {
  Scope scope(log_change_);
  log_change_.bind_int(1, pointer);
  int rc = log_change_.step();
  return rc == SQLITE_DONE ? Status::Ok() : sql_error(rc);
}

// Every record of the file counts as changed: the log starts afresh at the
// current count. (A migrating build has not prepared the write statements.)
Status RecordFile::Impl::restart_change_log() {
  // The count is raised before it becomes the log's start. From 20 it goes to 21 and the log
  // starts at 21, so a reader at 20 is told that the list is incomplete and has to read the whole
  // file again.
  Status st = ensure_change_log();
  if (st.ok())
    st = db_.exec(
        "UPDATE dk_meta SET value = value + 1 WHERE name = 'changes';"
        "DELETE FROM dk_changed; INSERT OR REPLACE INTO dk_meta SELECT 'changes logged from', "
        "value FROM dk_meta WHERE name = 'changes'");
  return st;
}

// Reports the pointers changed after count `since`. `complete` is false when the log starts later
// than that, when there is no log, or when `since` is above the file's own count. *out is written
// on success alone.
Status RecordFile::Impl::changes_since(int64_t since, ChangesSince* out) {
  if (Status st = ensure_open(); !st.ok()) return st;
  // One read transaction, so that the count and the log agree.
  const bool own = sqlite3_get_autocommit(db_.get()) != 0;
  if (own) {
    if (Status st = db_.exec("BEGIN"); !st.ok()) return st;
  }
  ChangesSince result;
  std::string count, from;
  Status st = meta_value("changes", count);
  if (st.ok()) st = meta_value("changes logged from", from);
  if (st.ok()) st = meta_value("file id", result.file_id);
  // A missing or unreadable entry leaves its string empty, so the number conversions are skipped
  // for it.
  result.changes = count.empty() ? 0 : std::stoll(count);
  result.complete = !from.empty() && since >= std::stoll(from) && since <= result.changes;
  // With `since` equal to the count nothing has changed, and the empty list is already the full
  // answer.
  if (st.ok() && result.complete && since < result.changes) {
    // Declared inside this block so that the reader is gone before the COMMIT below.
    Stmt read;
    st = db_.prepare("SELECT pointer FROM dk_changed WHERE change > ?1", read);
    if (st.ok()) {
      read.bind_int(1, since);
      int rc;
      while ((rc = read.step()) == SQLITE_ROW) result.pointers.push_back(read.column_int(0));
      if (rc != SQLITE_DONE) st = sql_error(rc);
    }
  }
  if (own) (void)db_.exec("COMMIT");
  if (!st.ok()) return st;
  *out = std::move(result);
  return Status::Ok();
}

// After an add or put the sequence goes on from the record written, when
// the sequence holds it (record order, or a kept key).
void RecordFile::Impl::position_at_written(int64_t pointer) {
  if (seq_ < 0) return;
  if (seq_ != record_order()) {
    // The writes do not compute index keys, so an index sequence keeps its position.
    if (decl_.keys[seq_].kind != KeyKind::kKey) return;
    // Relies on the write just done: it encoded the kept keys into key_scratch_, each at its own
    // offset.
    const unsigned char* k = key_scratch_.data() + key_offset_[seq_];
    pos_key_.assign(k, k + codecs_[seq_].size());
  }
  at_start_ = false;
  pos_pointer_ = pointer;
  pos_inclusive_ = false;
}

// Parameters are the record's columns, then one key value for each kept key in declaration order.
// With 7 columns and kept keys 0, 1 and 2 the key values are parameters 8, 9 and 10. Indexes get
// no parameter, and their columns wait for a build.
Status RecordFile::Impl::insert_row() {
  Scope scope(insert_);
  const std::byte* rec = file_.buffer_.data();
  rows_.bind(insert_, 1, rec, file_.memo().data());
  int param = static_cast<int>(rows_.columns().size()) + 1;
  for (int k = 0; k < key_count(); ++k) {
    if (decl_.keys[k].kind != KeyKind::kKey) continue;
    // Bound without a copy, so the bytes must last until the step; keys do not overwrite one
    // another because each has its own place in the scratch.
    insert_.bind_blob_static(param++, encode(k, rec), codecs_[k].size());
  }
  int rc = insert_.step();
  return rc == SQLITE_DONE ? Status::Ok() : sql_error(rc);
}

Status RecordFile::Impl::add() {
  // Writing the row and logging it share one transaction, so the log cannot miss a record that was
  // added.
  Status st = counted([&] {
    Status s = insert_row();
    return s.ok() ? log_change(sqlite3_last_insert_rowid(db_.get())) : s;
  });
  if (!st.ok()) return st;
  file_.pointer_ = sqlite3_last_insert_rowid(db_.get());
  position_at_written(file_.pointer_);
  return Status::Ok();
}

// ---- Running numbers ----------------------------------------------------------

namespace {

// The dk_meta entry that keeps the highest number given for a field.
std::string GivenName(const FieldDecl& field) { return "given " + std::string(field.name); }

// Quoted, so that a field whose name is an SQL keyword still works as a column. The name itself
// must not contain a double quote.
std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

// An empty file gives 0. On failure *highest is not touched.
Status RecordFile::Impl::highest(const FieldDecl& field, int64_t* highest) {
  int64_t value = 0;
  if (Status st = db_.query_int("SELECT coalesce(max(" + Quoted(field.name) + "), 0) FROM records",
                                value);
      !st.ok())
    return st;
  *highest = value;
  return Status::Ok();
}

// The highest record by the key (its index gives it at once), the highest
// number given before, and `above`.
Status RecordFile::Impl::next_number(int key, int32_t above, int64_t* number) {
  const KeyDecl& k = decl_.keys[key];
  const FieldDecl* field = decl_.field(k.components[0]);
  if (field == nullptr || k.kind != KeyKind::kKey)
    return ErrorWith(ErrorCode::kBadRequest, std::string(k.name) + " does not number records");
  const std::string column = schema::KeyColumn(k);
  int64_t in_file = 0, given = 0;
  Status st = db_.query_int("SELECT coalesce((SELECT " + Quoted(field->name) + " FROM records WHERE " +
                                column + " IS NOT NULL ORDER BY " + column +
                                " DESC LIMIT 1), 0)",
                            in_file);
  if (st.ok())
    st = db_.query_int("SELECT coalesce((SELECT CAST(value AS INTEGER) FROM dk_meta WHERE name = '" +
                           GivenName(*field) + "'), 0)",
                       given);
  if (!st.ok()) return st;
  // The limit is that of a 32-bit field: once 2147483647 is reached there is no next number, and
  // the error is reported instead of wrapping around.
  const int64_t highest = std::max({in_file, given, static_cast<int64_t>(above)});
  if (highest >= std::numeric_limits<int32_t>::max())
    return Status::Error(ErrorCode::kDuplicateKey, "NO HIGHER NUMBER LEFT");
  *number = highest + 1;
  return Status::Ok();
}

// The key's first component is the field that gets the number, and it has to be a Long. The number
// is put into the record buffer because insert_row() takes both the column and the key value from
// there.
Status RecordFile::Impl::add_numbered(int key, int32_t above) {
  const FieldDecl* field = decl_.field(decl_.keys[key].components[0]);
  if (field == nullptr || field->type != FieldType::kLong)
    return ErrorWith(ErrorCode::kBadRequest,
                     std::string(decl_.keys[key].name) + " does not number records");
  std::byte* at = file_.buffer_.data() + field->offset;
  Long before;
  // Kept so that a failed add gives the caller's buffer back unchanged.
  std::memcpy(before.bytes.data(), at, sizeof before.bytes);
  // The number, the record and the mark of the number given are one
  // transaction: another program's add waits for it, then numbers above.
  Pointer written = 0;
  Status st = counted([&] {
    int64_t number = 0;
    if (Status s = next_number(key, above, &number); !s.ok()) return s;
    Long value;
    value.set(static_cast<int32_t>(number));
    std::memcpy(at, value.bytes.data(), sizeof value.bytes);
    if (Status s = insert_row(); !s.ok()) return s;
    // Taken at once, because the inserts that follow may change what SQLite reports as the last
    // rowid.
    written = sqlite3_last_insert_rowid(db_.get());
    if (Status s = log_change(written); !s.ok()) return s;
    // This mark outlives the record: a number is not given again after its record is erased.
    return db_.exec("INSERT OR REPLACE INTO dk_meta VALUES ('" + GivenName(*field) + "', '" +
                    std::to_string(number) + "')");
  });
  if (!st.ok()) {
    // Rolled back: the record and its number were never written.
    std::memcpy(at, before.bytes.data(), sizeof before.bytes);
    return st;
  }
  // Set after the commit, so a failed add leaves the current record as it was.
  file_.pointer_ = written;
  position_at_written(file_.pointer_);
  return Status::Ok();
}

// Rewrites the row at file_.pointer_, which must come from an earlier read or add; 0 means that
// there is no current record. If the put changes the key of the current sequence, next() goes on
// from the new key's place and not from the old one.
Status RecordFile::Impl::put() {
  if (file_.pointer_ == 0) return Status::Error(ErrorCode::kNoRecord);
  Status st = counted([&] {
    Scope scope(update_);
    const std::byte* rec = file_.buffer_.data();
    rows_.bind(update_, 1, rec, file_.memo().data());
    int param = static_cast<int>(rows_.columns().size()) + 1;
    for (int k = 0; k < key_count(); ++k) {
      if (decl_.keys[k].kind != KeyKind::kKey) continue;
      update_.bind_blob_static(param++, encode(k, rec), codecs_[k].size());
    }
    // After the loop `param` is one past the last kept key, which is where the statement takes the
    // pointer.
    update_.bind_int(param, file_.pointer_);
    int rc = update_.step();
    if (rc != SQLITE_DONE) return sql_error(rc);
    // An UPDATE that matches no row is no error to SQLite, so the row count tells that the record
    // has gone. Outside a batch the failure also undoes the raised count.
    if (sqlite3_changes(db_.get()) == 0) return Status::Error(ErrorCode::kNotFound);
    return log_change(file_.pointer_);
  });
  if (!st.ok()) return st;
  position_at_written(file_.pointer_);
  return Status::Ok();
}

Status RecordFile::Impl::erase() {
  if (file_.pointer_ == 0) return Status::Error(ErrorCode::kNoRecord);
  Status st = counted([&] {
    Scope scope(delete_);
    delete_.bind_int(1, file_.pointer_);
    int rc = delete_.step();
    if (rc != SQLITE_DONE) return sql_error(rc);
    if (sqlite3_changes(db_.get()) == 0) return Status::Error(ErrorCode::kNotFound);
    // Erased records are logged too, so changes_since() can list pointers that no longer lead to a
    // record.
    return log_change(file_.pointer_);
  });
  if (!st.ok()) return st;
  // The position stays where the record was: next() goes on after it.
  file_.pointer_ = 0;
  return Status::Ok();
}

// The flag is stored in the caller's transaction and is undone with it. The members stale_ and
// stale_in_batch_ are set apart from it, by the callers.
Status RecordFile::Impl::set_stale_flag(bool stale) {
  return db_.exec(std::string("UPDATE dk_meta SET value = '") + (stale ? "1" : "0") +
                  "' WHERE name = 'keys_stale'");
}

// Stores the record without key values, leaving those to a later build, and does not move the
// sequence. The file is marked stale in the same transaction as the first such record, so the mark
// cannot be missing once the record is there.
Status RecordFile::Impl::append() {
  // Later appends find the mark already made and skip that write.
  const bool mark = !stale_ && !stale_in_batch_;
  Status st = counted([&] {
    if (mark) {
      if (Status s = set_stale_flag(true); !s.ok()) return s;
    }
    // Runs before the insert, so that the count it takes at the first append leaves the new record
    // out.
    if (Status s = maybe_set_indexes_aside(); !s.ok()) return s;
    Scope scope(append_);
    rows_.bind(append_, 1, file_.buffer_.data(), file_.memo().data());
    int rc = append_.step();
    return rc == SQLITE_DONE ? log_change(sqlite3_last_insert_rowid(db_.get())) : sql_error(rc);
  });
  if (!st.ok()) return st;
  // In a batch the mark can still be rolled back, so it is held in stale_in_batch_ until
  // end_batch() has committed.
  if (mark) {
    if (in_batch_)
      stale_in_batch_ = true;
    else
      stale_ = true;
  }
  ++appended_;
  file_.pointer_ = sqlite3_last_insert_rowid(db_.get());
  return Status::Ok();
}

// Drops the indexes once the appends outgrow their share of the records held before. With 200
// records and a share of 0.5 the 100th append keeps them and the 101st drops them; in an empty
// file the first append does. A negative share turns this off.
Status RecordFile::Impl::maybe_set_indexes_aside() {
  if (indexes_aside_) return Status::Ok();
  // Counted at the first append after a build and reused, so that later appends need no count of
  // the whole file.
  if (appended_ == 0) held_before_appends_ = count();
  const double share = file_.dir().append_share();
  if (share < 0 || static_cast<double>(appended_ + 1) <=
                       share * static_cast<double>(held_before_appends_))
    return Status::Ok();
  std::vector<int> indexes;
  // The indexes of kept keys stay in place.
  for (int k = 0; k < key_count(); ++k)
    if (decl_.keys[k].kind != KeyKind::kKey) indexes.push_back(k);
  if (Status st = drop_indexes(indexes); !st.ok()) return st;
  indexes_aside_ = true;
  return Status::Ok();
}

Status RecordFile::Impl::begin_batch() {
  if (Status st = refuse_in_reads(); !st.ok()) return st;
  if (in_batch_) return ErrorWith(ErrorCode::kOutOfOrder, "a batch is open already");
  // IMMEDIATE takes the write lock now, so a conflict with another writer shows here and not at
  // some later write in the batch.
  if (Status st = db_.exec("BEGIN IMMEDIATE"); !st.ok()) return st;
  in_batch_ = true;
  counted_in_batch_ = false;
  return Status::Ok();
}

Status RecordFile::Impl::end_batch() {
  if (!in_batch_) return ErrorWith(ErrorCode::kOutOfOrder, "no batch is open");
  Status st = db_.exec("COMMIT");
  // The batch ends either way. The result is ignored, as SQLite may have rolled back by itself
  // when the COMMIT failed.
  if (!st.ok()) (void)db_.exec("ROLLBACK");
  in_batch_ = false;
  if (!st.ok()) forget_change_log();
  if (st.ok() && stale_in_batch_) stale_ = true;
  // A batch rolled back took its setting aside of the indexes with it.
  if (!st.ok()) indexes_aside_ = false;
  stale_in_batch_ = counted_in_batch_ = false;
  return st;
}

// Tells whether the buffer's value of a unique kept key is taken by another record. Keys of other
// kinds answer false, and so does a check that cannot be prepared.
bool RecordFile::Impl::duplicate(int key) {
  const KeyDecl& k = decl_.keys[key];
  if (!k.unique || k.kind != KeyKind::kKey) return false;
  Stmt& stmt = duplicate_[key];
  if (!stmt.valid() && !db_.prepare(duplicate_sql_[key], stmt).ok()) return false;
  Scope scope(stmt);
  stmt.bind_blob_static(1, encode(key, file_.buffer_.data()), codecs_[key].size());
  // The current record's pointer goes along so that a record does not count as its own duplicate.
  stmt.bind_int(2, file_.pointer_);
  return stmt.step() == SQLITE_ROW;
}

int64_t RecordFile::Impl::count() {
  Scope scope(count_);
  return count_.step() == SQLITE_ROW ? count_.column_int(0) : 0;
}

// ---- Builds -----------------------------------------------------------------------

std::vector<int> RecordFile::Impl::all_keys() const { return record_impl::AllKeys(decl_); }

// Negative when the file has no kept key, which build_appended() checks for.
int RecordFile::Impl::kept_key() const { return record_impl::KeptKey(decl_); }

// IF EXISTS lets this run after appends have already dropped some of the indexes.
Status RecordFile::Impl::drop_indexes(const std::vector<int>& keys) {
  for (int k : keys) {
    if (Status st = db_.exec("DROP INDEX IF EXISTS " + schema::KeyIndex(decl_.keys[k])); !st.ok())
      return st;
  }
  return Status::Ok();
}

// Recomputes the key columns of `keys` row by row. The appended records are
// the ones without a value of the first kept key; they lie at the end of
// the file unless records were deleted there, so the scan starts at the
// first of them.
Status RecordFile::Impl::compute_keys(const std::vector<int>& keys, bool appended_only) {
  if (keys.empty()) return Status::Ok();
  std::string sets;
  // Two keys give "a = ?1, b = ?2", and the pointer is then parameter 3.
  for (size_t i = 0; i < keys.size(); ++i)
    sets +=
        (i ? ", " : "") + schema::KeyColumn(decl_.keys[keys[i]]) + " = ?" + std::to_string(i + 1);
  std::string select = "SELECT " + schema::SelectList(rows_);
  int64_t first = 0;
  if (appended_only) {
    const std::string kept = schema::KeyColumn(decl_.keys[kept_key()]);
    if (Status st = db_.query_int("SELECT ifnull(min(pointer), 0) FROM records WHERE " + kept +
                                      " IS NULL",
                                  first);
        !st.ok())
      return st;
    if (first == 0) return Status::Ok();  // nothing was appended
    // The null test is a result column and not a condition: the scan depends on pointer alone,
    // which the updates leave unchanged, and rows that have their keys are passed over one by one.
    select += ", " + kept + " IS NULL FROM records WHERE pointer >= ?1 ORDER BY pointer";
  } else {
    select += " FROM records";
  }
  Stmt scan, update;
  Status st = db_.prepare(select, scan);
  if (st.ok())
    st = db_.prepare(
        "UPDATE records SET " + sets + " WHERE pointer = ?" + std::to_string(keys.size() + 1),
        update);
  if (!st.ok()) return st;
  if (appended_only) scan.bind_int(1, first);
  // Column 0 is the pointer and the record's columns follow, so with 7 of them the null test is
  // column 8.
  const int appended_col = 1 + static_cast<int>(rows_.columns().size());
  // A buffer apart from the file's own, so a build does not disturb the caller's current record.
  // The memo lies right behind the record bytes.
  std::byte* rec = build_buffer_.data();
  char* memo = reinterpret_cast<char*>(rec + decl_.record_size);
  int rc;
  while ((rc = scan.step()) == SQLITE_ROW) {
    if (appended_only && scan.column_int(appended_col) == 0) continue;
    rows_.read(scan, 1, rec, memo);
    const int64_t pointer = scan.column_int(0);
    Scope scope(update);
    for (size_t i = 0; i < keys.size(); ++i)
      update.bind_blob_static(static_cast<int>(i + 1), encode(keys[i], rec),
                              codecs_[keys[i]].size());
    update.bind_int(static_cast<int>(keys.size() + 1), pointer);
    int urc = update.step();
    // The low byte is the basic code: a unique violation is 2067, and 2067 & 0xFF is 19,
    // SQLITE_CONSTRAINT. It arises here when a unique index was left in place; with the indexes
    // dropped, make_indexes() meets the duplicate instead.
    if ((urc & 0xFF) == SQLITE_CONSTRAINT) return duplicate_in_build(keys, pointer);
    if (urc != SQLITE_DONE) return sql_error(urc);
  }
  return rc == SQLITE_DONE ? Status::Ok() : sql_error(rc);
}

// The failed update does not say which key it broke, so the unique kept keys are probed in turn
// with the row still in build_buffer_. The first that another record holds is named, as in
// "ITM:ID_KEY"; if none is found the error goes out without a name.
Status RecordFile::Impl::duplicate_in_build(const std::vector<int>& keys, int64_t pointer) {
  const std::byte* rec = build_buffer_.data();
  for (int k : keys) {
    const KeyDecl& key = decl_.keys[k];
    if (!key.unique || key.kind != KeyKind::kKey) continue;
    Stmt probe;
    if (Status st = db_.prepare(duplicate_sql_[k], probe); !st.ok()) return st;
    probe.bind_blob_static(1, encode(k, rec), codecs_[k].size());
    probe.bind_int(2, pointer);
    if (probe.step() == SQLITE_ROW)
      return ErrorWith(ErrorCode::kDuplicateKey,
                       std::string(decl_.prefix) + ":" + std::string(key.name));
  }
  return Status::Error(ErrorCode::kDuplicateKey);
}

// Made from the stored values in one sort each, which costs far less than
// inserting them row by row; a unique key that meets two equal values
// fails here with 40, or with `set_aside` has the later records set aside.
Status RecordFile::Impl::make_indexes(const std::vector<int>& keys,
                                      std::vector<SetAsideRecord>* set_aside) {
  for (int k : keys) {
    const KeyDecl& key = decl_.keys[k];
    int64_t present = 0;
    if (Status st = db_.query_int("SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND "
                                  "name = 'index_" +
                                      std::string(key.name) + "'",
                                  present);
        !st.ok())
      return st;
    // An index left in place already took the new values during compute_keys().
    if (present) continue;
    Status st = db_.exec(schema::CreateKeyIndex(decl_, key));
    if (st.is(ErrorCode::kDuplicateKey) && set_aside != nullptr) {
      // With the repeats out of the table the second try can succeed. They are also gone for the
      // keys that follow, which then compare the remaining records alone.
      st = set_aside_repeats(k, *set_aside);
      if (st.ok()) st = db_.exec(schema::CreateKeyIndex(decl_, key));
    }
    if (st.is(ErrorCode::kDuplicateKey))
      return ErrorWith(ErrorCode::kDuplicateKey,
                       std::string(decl_.prefix) + ":" + std::string(key.name));
    if (!st.ok()) return st;
  }
  return Status::Ok();
}

// Recomputes the key columns of every row: of one key, or of all keys when
// only_key < 0, with their indexes dropped first and made again afterwards.
Status RecordFile::Impl::fill_keys(int only_key, std::vector<SetAsideRecord>* set_aside) {
  std::vector<int> keys = only_key < 0 ? all_keys() : std::vector<int>{only_key};
  // Dropped first, so that the updates have no index to maintain and a value that is a duplicate
  // only halfway through the pass does not fail.
  Status st = drop_indexes(keys);
  if (st.ok()) st = compute_keys(keys, false);
  if (st.ok()) st = make_indexes(keys, set_aside);
  return st;
}

// The records after the first of each value of key `key`, in record order,
// are moved (whole rows, key columns included) into dk_set_aside, a table
// of the same columns without constraints, and read into `set_aside`.
Status RecordFile::Impl::set_aside_repeats(int key, std::vector<SetAsideRecord>& set_aside) {
  // With one value at pointers 2, 5 and 9, row_number() gives 1, 2 and 3: record 2 stays while 5
  // and 9 go. Null values are left out, since they would otherwise form one group and count as
  // repeats of each other.
  const std::string kc = schema::KeyColumn(decl_.keys[key]);
  const std::string repeats =
      "SELECT pointer FROM (SELECT pointer, row_number() OVER (PARTITION BY " + kc +
      " ORDER BY pointer) AS n FROM records WHERE " + kc + " IS NOT NULL) WHERE n > 1";
  // The pointers are fixed in a temporary table so that reading, copying and deleting work on the
  // same records. It lasts as long as the connection, hence the DELETE before it is filled.
  Status st = db_.exec(
      "CREATE TABLE IF NOT EXISTS dk_set_aside AS SELECT * FROM records WHERE 0;"
      "CREATE TEMP TABLE IF NOT EXISTS dk_repeats(pointer INTEGER PRIMARY KEY);"
      "DELETE FROM dk_repeats;"
      "INSERT INTO dk_repeats " + repeats);
  Stmt read;
  if (st.ok())
    st = db_.prepare("SELECT " + schema::SelectList(rows_) +
                         " FROM records WHERE pointer IN dk_repeats ORDER BY pointer",
                     read);
  if (!st.ok()) return st;
  std::byte* rec = build_buffer_.data();
  char* memo = reinterpret_cast<char*>(rec + decl_.record_size);
  int rc;
  while ((rc = read.step()) == SQLITE_ROW) {
    rows_.read(read, 1, rec, memo);
    // The bytes are copied because the buffer is used again for the next row.
    set_aside.push_back({.key = key, .record = {rec, rec + decl_.record_size}});
  }
  if (rc != SQLITE_DONE) return sql_error(rc);
  read = {};
  // The copy has to come before the delete, which removes the rows it reads.
  return db_.exec(
      "INSERT INTO dk_set_aside SELECT * FROM records WHERE pointer IN dk_repeats;"
      "DELETE FROM records WHERE pointer IN dk_repeats;"
      "DELETE FROM dk_repeats");
}

// A missing entry gives an empty string and Ok, so callers can tell "not recorded" from a failed
// read.
Status RecordFile::Impl::meta_value(const std::string& name, std::string& out) {
  Stmt stmt;
  if (Status st = db_.prepare("SELECT value FROM dk_meta WHERE name = ?1", stmt); !st.ok())
    return st;
  stmt.bind_text(1, name);
  int rc = stmt.step();
  out = rc == SQLITE_ROW ? std::string(stmt.column_bytes(0)) : std::string();
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? Status::Ok() : sql_error(rc);
}

// A file made before changes were counted starts counting here.
Status RecordFile::Impl::mark_built(const std::vector<int>& keys) {
  if (Status st = db_.exec("INSERT OR IGNORE INTO dk_meta VALUES ('changes', '0')"); !st.ok())
    return st;
  Stmt mark;
  if (Status st = db_.prepare(
          "INSERT OR REPLACE INTO dk_meta SELECT ?1, value FROM dk_meta WHERE name = 'changes'",
          mark);
      !st.ok())
    return st;
  for (int k : keys) {
    if (decl_.keys[k].kind == KeyKind::kKey) continue;
    Scope scope(mark);
    mark.bind_text(1, "built " + std::string(decl_.keys[k].name));
    if (int rc = mark.step(); rc != SQLITE_DONE) return sql_error(rc);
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
  // No statement may still be reading when the old table is dropped.
  info.reset();
  // SQLite compares column names without regard to ASCII case, so a field whose name changed in
  // case alone keeps its values.
  auto same = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
  };
  // Pointers are carried over, so records keep their identity. With ID, NAME and YEAR declared and
  // id, name and city in the old table, the list is pointer, ID and NAME: city is dropped and YEAR
  // gets the new table's default. Key columns are not copied, because build_all() computes them
  // next.
  std::string kept = "pointer";
  for (const auto& c : rows_.columns())
    for (const auto& o : old_columns)
      if (same(c.name, o)) kept += ", " + sqlite::Quote(c.name);
  std::string sql = schema::CreateRecordsTable(decl_, rows_, "records_new");
  sql += "INSERT INTO records_new(" + kept + ") SELECT " + kept + " FROM records;\n";
  sql += "DROP TABLE records;\nALTER TABLE records_new RENAME TO records;\n";
  // Changed in the same transaction as the table, so the fingerprint cannot disagree with the
  // columns.
  sql += "UPDATE dk_meta SET value = '" + schema::Fingerprint(decl_) +
         "' WHERE name = 'fingerprint';\n";
  return db_.exec(sql);
}

// Rebuilds the keys of the whole file in one transaction, migrating first where needed because the
// keys are computed from the new columns. The records set aside are collected in `moved` and reach
// the caller after the commit, so a failed build does not report records that are still in the
// file.
Status RecordFile::Impl::build_all(Repeats repeats, std::vector<SetAsideRecord>& set_aside) {
  if (Status st = refuse_in_reads(); !st.ok()) return st;
  std::vector<SetAsideRecord> moved;
  Transaction t(*this);
  Status st = t.begin();
  if (st.ok() && needs_migration_) st = migrate();
  if (st.ok()) st = fill_keys(-1, repeats == Repeats::kSetAside ? &moved : nullptr);
  // Records moved aside or columns dropped change what the file holds.
  if (st.ok() && (needs_migration_ || !moved.empty())) st = restart_change_log();
  if (st.ok()) st = set_stale_flag(false);
  // Comes after the log's restart, which raises the count. Marked earlier, the indexes would look
  // out of date at once and build_index() would make them again.
  if (st.ok()) st = mark_built(all_keys());
  if (st.ok()) st = t.commit();
  if (!st.ok()) {
    forget_change_log();
    return st;
  }
  set_aside = std::move(moved);
  if (needs_migration_) {
    // The statements are prepared now because the table they name has its declared columns only
    // since the commit.
    needs_migration_ = false;
    if (Status p = prepare_all(); !p.ok()) return p;
  }
  // The members follow the commit; set earlier, they would be wrong after a rollback.
  stale_ = stale_in_batch_ = false;
  appended_ = 0;
  indexes_aside_ = false;
  return Status::Ok();
}

// With few records appended every index stays and takes the new values in
// place; with many, sorting every index anew costs less than inserting
// that many values into it.
Status RecordFile::Impl::build_appended() {
  const int kept = kept_key();
  // Appended records are recognized by their null value of a kept key, so a file without one gets
  // the full build.
  if (needs_migration_ || kept < 0) {
    std::vector<SetAsideRecord> none;
    return build_all(Repeats::kFail, none);
  }
  if (Status st = refuse_in_reads(); !st.ok()) return st;
  Transaction t(*this);
  Status st = t.begin();
  int64_t appended = 0;
  if (st.ok())
    st = db_.query_int("SELECT count(*) FROM records WHERE " +
                           schema::KeyColumn(decl_.keys[kept]) + " IS NULL",
                       appended);
  // The records held before the appends. With a share of 0.5, 400 appended to 800 leave the
  // indexes in place, and 401 drop them.
  const int64_t held = st.ok() ? count() - appended : 0;
  const double share = file_.dir().append_share();
  const std::vector<int> keys = all_keys();
  if (st.ok() && share >= 0 && static_cast<double>(appended) > share * static_cast<double>(held))
    st = drop_indexes(keys);
  // Records that already have their kept key are skipped, even if an index lacks them. The
  // indexes' built marks therefore stay as they are, and build_index() still sees that such an
  // index is behind.
  if (st.ok()) st = compute_keys(keys, true);
  // Makes the indexes dropped above as well as those that append() set aside.
  if (st.ok()) st = make_indexes(keys);
  if (st.ok()) st = set_stale_flag(false);
  if (st.ok()) st = t.commit();
  if (!st.ok()) return st;
  stale_ = stale_in_batch_ = false;
  appended_ = 0;
  indexes_aside_ = false;
  return Status::Ok();
}

Status RecordFile::Impl::build_index(int key) {
  if (decl_.keys[key].kind == KeyKind::kKey) return Status::Ok();
  if (Status st = refuse_in_reads(); !st.ok()) return st;
  std::string changes, built;
  Status st = meta_value("changes", changes);
  if (st.ok()) st = meta_value("built " + std::string(decl_.keys[key].name), built);
  if (!st.ok()) return st;
  // Built at the current count means that no counted write came since: with both at 14 there is
  // nothing to do, and after one more write 15 differs from 14. An empty count proves nothing, so
  // the index is built.
  if (!changes.empty() && changes == built) return Status::Ok();
  Transaction t(*this);
  st = t.begin();
  if (st.ok()) st = fill_keys(key);
  // Marked in the same transaction, so the mark and the index are stored together or not at all.
  if (st.ok()) st = mark_built({key});
  if (st.ok()) st = t.commit();
  return st;
}

}  // namespace dk
