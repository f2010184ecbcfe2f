// Whole-file copies through SQLite's online backup, and storage checks.
#include "runtime/record/file_copy.h"

#include <unistd.h>

#include <cerrno>

#include <cstring>
#include <optional>
#include <vector>

#include "runtime/record/file_header.h"
#include "runtime/record/file_schema.h"
#include "runtime/record/key_codec.h"
#include "runtime/record/row_codec.h"
#include "runtime/record/server_db.h"
#include "runtime/record/server_schema.h"
#include "runtime/record/sqlite_db.h"

namespace dk {

namespace {

// Caps the rows integrity_check returns, and so the length of the error text joined from them.
constexpr int kIntegrityProblemsShown = 10;

// Ok when `path` holds a data file of `decl`; else the error open() gives.
Status CheckOwner(const DataDir& dir, const FileDecl& decl) {
  // The probe works on a directory object of its own, so each setting that open() depends on has
  // to be carried over here. One left out would have the file judged under other conditions than
  // the caller's.
  DataDir probe_dir(dir.path());
  probe_dir.set_sqlite_vfs(dir.sqlite_vfs());
  probe_dir.set_lock_timeout_ms(dir.lock_timeout_ms());
  probe_dir.set_database(dir.database());
  if (!dir.refusal().ok()) probe_dir.refuse(dir.refusal());
  RecordFile probe(decl, probe_dir);
  Status st = probe.open();
  // Only the status of open() is wanted. The probe is closed before the caller opens the same file
  // on a connection of its own.
  probe.close();
  // Stale keys are a state of the keys, not of the file: it is ours.
  if (st.is(ErrorCode::kRebuildKeys)) return Status::Ok();
  return st;
}

// The owner check comes first, so this connection is opened only on a file that open() accepted or
// whose keys are merely stale.
Status OpenReadOnly(const DataDir& dir, const FileDecl& decl, sqlite::Db& db) {
  if (Status st = CheckOwner(dir, decl); !st.ok()) return st;
  if (Status st = db.open(dir.file_path(decl.file_name), SQLITE_OPEN_READONLY, dir.sqlite_vfs());
      !st.ok())
    return st;
  // The timeout belongs to the connection, so the probe's does not carry over. Without it a lock
  // held by another program would fail the read at once instead of after a wait.
  sqlite3_busy_timeout(db.get(), dir.lock_timeout_ms());
  return Status::Ok();
}

}  // namespace

// A refused source returns before anything is created at `to_path`. From there on errors gather in
// `st` and run down to the shared cleanup, so a new step must not return early.
Status CopyFileConsistently(const DataDir& dir, const FileDecl& decl, const std::string& to_path,
                            int64_t* records) {
  sqlite::Db source;
  if (Status st = OpenReadOnly(dir, decl, source); !st.ok()) return st;
  sqlite::Db copy;
  Status st = copy.open(to_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, dir.sqlite_vfs());
  if (st.ok()) {
    // One step copies every page under one read transaction of the source:
    // one moment of the file, whatever other programs commit meanwhile.
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source.get(), "main");
    // SQLite leaves the reason for a failed init in the destination connection, so the error is
    // read from `copy`, not from `source`.
    if (backup == nullptr) {
      st = sqlite::ToStatus(sqlite3_errcode(copy.get()), copy.error_text());
    } else {
      int rc = sqlite3_backup_step(backup, -1);
      // Finish has to follow whatever the step gave, as it releases the backup. It reports OK
      // after a step that met SQLITE_BUSY or SQLITE_LOCKED, so the step's own code is kept unless
      // it was SQLITE_DONE.
      int finish = sqlite3_backup_finish(backup);
      if (rc == SQLITE_DONE) rc = finish;
      if (rc != SQLITE_OK && rc != SQLITE_DONE) st = sqlite::ToStatus(rc, "copy of the file");
    }
  }
  // Counted in the copy, since the source may have moved on by now, and held in a local so that
  // *records stays untouched on failure.
  int64_t count = 0;
  if (st.ok()) st = copy.query_int("SELECT count(*) FROM records", count);
  // A full disk is told as such, whichever step met it (SQLite gives some
  // of them as I/O errors).
  if (!st.ok() && copy.valid() &&
      (sqlite3_system_errno(copy.get()) == ENOSPC || sqlite3_system_errno(copy.get()) == EDQUOT))
    st = sqlite::ToStatus(SQLITE_FULL, "copy of the file", sqlite3_system_errno(copy.get()));
  // Closed after the disk-full test above, which still asks the connection for its errno, and
  // before the files are removed.
  copy.close();
  if (!st.ok()) {
    ::unlink(to_path.c_str());
    // A side file that does not exist just makes its unlink fail, which is ignored. Nothing here
    // asks who made the files, hence the rule that `to_path` is free beforehand.
    for (const char* side : {"-wal", "-shm", "-journal"}) ::unlink((to_path + side).c_str());
    return st;
  }
  *records = count;
  return Status::Ok();
}

Status CheckFileStorage(const DataDir& dir, const FileDecl& decl) {
  // The server keeps its own storage sound; what is ours to check there is
  // that the tables are the file's.
  if (!dir.database().empty()) return CheckOwner(dir, decl);
  sqlite::Db db;
  if (Status st = OpenReadOnly(dir, decl, db); !st.ok()) return st;
  sqlite::Stmt stmt;
  // Preparing already reads the schema, so damage there can show at this point, before the first
  // row.
  if (Status st = db.prepare("PRAGMA integrity_check(" +
                                 std::to_string(kIntegrityProblemsShown) + ")",
                             stmt);
      !st.ok())
    return Status::Error(ErrorCode::kNotADataFile, st.text());
  std::string problems;
  int rc;
  while ((rc = stmt.step()) == SQLITE_ROW) {
    std::string line(stmt.column_bytes(0));
    // A sound file gives the single row "ok", which leaves `problems` empty. Otherwise each row is
    // one problem, and two of them are joined as "first; second".
    if (line == "ok") continue;
    if (!problems.empty()) problems += "; ";
    problems += line;
  }
  // The loop also ends on an error, and a check that broke off must not pass for a sound file.
  if (rc != SQLITE_DONE) return Status::Error(ErrorCode::kNotADataFile, db.error_text());
  if (!problems.empty()) return Status::Error(ErrorCode::kNotADataFile, problems);
  return Status::Ok();
}

namespace {

// The kept keys of a file, and the records whose stored values of them
// differ from the values their fields make.
class KeyDifferences {
 public:
  explicit KeyDifferences(const FileDecl& decl) : decl_(decl), codecs_(decl.keys.size()) {}
  // Has to succeed before compare(): until then `kept_` is empty and every record would seem to
  // agree.
  Status make() {
    for (size_t k = 0; k < decl_.keys.size(); ++k) {
      // Codecs are stored by position in decl.keys, `kept_` lists the positions in use. With a
      // kept key, an index and a kept key, `kept_` is {0, 2} and codecs_[1] stays unused.
      if (decl_.keys[k].kind != KeyKind::kKey) continue;
      if (Status st = KeyCodec::Make(decl_, decl_.keys[k], codecs_[k]); !st.ok()) return st;
      kept_.push_back(k);
    }
    return Status::Ok();
  }
  const std::vector<size_t>& kept() const { return kept_; }
  // One record; stored(i) is the stored value of kept()[i], nullopt where
  // the record is not in that key until a build.
  template <class Stored>
  void compare(int64_t pointer, const std::byte* record, const Stored& stored) {
    for (size_t i = 0; i < kept_.size(); ++i) {
      const std::optional<std::string_view> value = stored(i);
      if (!value) continue;
      const KeyCodec& codec = codecs_[kept_[i]];
      made_.resize(static_cast<size_t>(codec.size()));
      codec.encode(record, made_.data());
      // The sizes are compared first, so memcmp stays within both values and a stored value of
      // another length counts as different.
      if (value->size() == made_.size() && std::memcmp(value->data(), made_.data(), made_.size()) == 0)
        continue;
      if (differ_++ == 0)
        first_ = "record " + std::to_string(pointer) + ", " + std::string(decl_.keys[kept_[i]].name);
      // Leaving at the first difference makes `differ_` a count of records, not of keys: a record
      // with two wrong keys adds one.
      return;
    }
  }
  Status result() const {
    if (differ_ == 0) return Status::Ok();
    return Status::Error(ErrorCode::kRebuildKeys,
                         std::to_string(differ_) + (differ_ == 1 ? " record whose keys differ"
                                                                 : " records whose keys differ") +
                             " from their fields: " + first_);
  }

 private:
  // Held by reference, so the declaration must outlive this object.
  const FileDecl& decl_;
  std::vector<KeyCodec> codecs_;
  std::vector<size_t> kept_;
  std::vector<unsigned char> made_;
  int64_t differ_ = 0;
  std::string first_;
};

// Each name brings its own leading comma, so the text can follow SelectList directly and is empty
// when no key is kept. The order of `kept` fixes the result columns that the stored(i) callbacks
// read.
std::string KeyColumns(const FileDecl& decl, const std::vector<size_t>& kept) {
  std::string columns;
  for (size_t k : kept) columns += ", " + schema::KeyColumn(decl.keys[k]);
  return columns;
}

// The same comparison of a file's tables on the server, in pages of rows.
Status CheckServerKeyValues(const DataDir& dir, const FileDecl& decl) {
  if (Status st = CheckOwner(dir, decl); !st.ok()) return st;
  RowCodec rows(decl);
  KeyDifferences differences(decl);
  if (Status st = differences.make(); !st.ok()) return st;
  server::Conn conn;
  if (Status st = conn.connect(dir.database(), dir.lock_timeout_ms()); !st.ok()) return st;
  // Each page is a statement of its own. Repeatable read gives them all one snapshot, so a commit
  // between two pages cannot mix states.
  if (Status st = conn.exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"); !st.ok()) return st;
  const std::string sql = "SELECT " + schema::SelectList(rows) +
                          KeyColumns(decl, differences.kept()) + " FROM " +
                          server_schema::RecordsName(decl) +
                          " WHERE pointer > $1 ORDER BY pointer LIMIT 2000";
  std::vector<std::byte> record(decl.record_size);
  std::vector<char> memo(decl.memo.size);
  // Column 0 is the pointer and the stored columns follow. With 5 of them they are columns 1 to 5,
  // and the first kept key is column 6.
  const int first_key = 1 + static_cast<int>(rows.columns().size());
  for (int64_t after = 0;;) {
    server::Params p(1);
    p.bind_int(1, after);
    server::Result r;
    if (Status st = conn.run(sql, p, r); !st.ok()) return st;
    for (int i = 0; i < r.rows(); ++i) {
      rows.read(server::Row(r, i), 1, record.data(), memo.data());
      // The pointer names the record in the report and, after the last row, is where the next page
      // starts.
      after = r.integer(i, 0);
      differences.compare(after, record.data(), [&](size_t k) -> std::optional<std::string_view> {
        const int column = first_key + static_cast<int>(k);
        if (r.null(i, column)) return std::nullopt;
        return r.bytes(i, column);
      });
    }
    // A short page is the last one, so this number must equal the LIMIT in the query. 4500 rows
    // take pages of 2000, 2000 and 500; exactly 4000 take a third, empty page.
    if (r.rows() < 2000) break;
  }
  return differences.result();
}

}  // namespace

Status CheckKeyValues(const DataDir& dir, const FileDecl& decl) {
  if (!dir.database().empty()) return CheckServerKeyValues(dir, decl);
  sqlite::Db db;
  if (Status st = OpenReadOnly(dir, decl, db); !st.ok()) return st;
  RowCodec rows(decl);
  KeyDifferences differences(decl);
  if (Status st = differences.make(); !st.ok()) return st;
  sqlite::Stmt stmt;
  // One statement reads the whole table here, so a single read snapshot covers it without paging.
  if (Status st = db.prepare("SELECT " + schema::SelectList(rows) +
                                 KeyColumns(decl, differences.kept()) +
                                 " FROM records ORDER BY pointer",
                             stmt);
      !st.ok())
    return st;
  std::vector<std::byte> record(decl.record_size);
  std::vector<char> memo(decl.memo.size);
  const int first_key = 1 + static_cast<int>(rows.columns().size());
  int rc;
  while ((rc = stmt.step()) == SQLITE_ROW) {
    rows.read(stmt, 1, record.data(), memo.data());
    differences.compare(stmt.column_int(0), record.data(),
                        [&](size_t k) -> std::optional<std::string_view> {
                          const int column = first_key + static_cast<int>(k);
                          // NULL is told by the column type, because its bytes alone would look
                          // like those of an empty BLOB.
                          if (stmt.column_type(column) == SQLITE_NULL) return std::nullopt;
                          return stmt.column_bytes(column);
                        });
  }
  // Without this test a read that broke off would be reported from the records seen so far,
  // perhaps as Ok.
  if (rc != SQLITE_DONE) return sqlite::ToStatus(rc, "reading the keys");
  return differences.result();
}

}  // namespace dk
