// Writes, batches and builds.
#include <string>

#include "runtime/record/file_schema.h"
#include "runtime/record/record_file_impl.h"

namespace dk {

using record_impl::ErrorWith;
using sqlite::Scope;
using sqlite::Stmt;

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
  if (in_batch_) return ErrorWith(ErrorCode::kOutOfOrder, "a batch is open already");
  if (Status st = db_.exec("BEGIN IMMEDIATE"); !st.ok()) return st;
  in_batch_ = true;
  return Status::Ok();
}

Status RecordFile::Impl::end_batch() {
  if (!in_batch_) return ErrorWith(ErrorCode::kOutOfOrder, "no batch is open");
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
  if (!stmt.valid() && !db_.prepare(duplicate_sql_[key], stmt).ok()) return false;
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
    sets +=
        (i ? ", " : "") + schema::KeyColumn(decl_.keys[keys[i]]) + " = ?" + std::to_string(i + 1);
  Stmt scan, update;
  Status st = db_.prepare("SELECT " + schema::SelectList(rows_) + " FROM records", scan);
  if (st.ok() && !keys.empty())
    st = db_.prepare(
        "UPDATE records SET " + sets + " WHERE pointer = ?" + std::to_string(keys.size() + 1),
        update);
  if (!st.ok()) return st;
  std::byte* rec = build_buffer_.data();
  char* memo = reinterpret_cast<char*>(rec + decl_.record_size);
  int rc = SQLITE_DONE;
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
    return a.size() == b.size() &&
           sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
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

}  // namespace dk
