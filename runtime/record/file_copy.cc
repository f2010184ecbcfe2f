// Whole-file copies through SQLite's online backup, and storage checks.
#include "runtime/record/file_copy.h"

#include <unistd.h>

#include <cerrno>

#include <cstring>
#include <vector>

#include "runtime/record/file_header.h"
#include "runtime/record/file_schema.h"
#include "runtime/record/key_codec.h"
#include "runtime/record/row_codec.h"
#include "runtime/record/sqlite_db.h"

namespace dk {

namespace {

constexpr int kIntegrityProblemsShown = 10;

// Ok when `path` holds a data file of `decl`; else the error open() gives.
Status CheckOwner(const DataDir& dir, const FileDecl& decl) {
  DataDir probe_dir(dir.path());
  probe_dir.set_sqlite_vfs(dir.sqlite_vfs());
  probe_dir.set_lock_timeout_ms(dir.lock_timeout_ms());
  RecordFile probe(decl, probe_dir);
  Status st = probe.open();
  probe.close();
  // Stale keys are a state of the keys, not of the file: it is ours.
  if (st.is(ErrorCode::kRebuildKeys)) return Status::Ok();
  return st;
}

Status OpenReadOnly(const DataDir& dir, const FileDecl& decl, sqlite::Db& db) {
  if (Status st = CheckOwner(dir, decl); !st.ok()) return st;
  if (Status st = db.open(dir.file_path(decl.file_name), SQLITE_OPEN_READONLY, dir.sqlite_vfs());
      !st.ok())
    return st;
  sqlite3_busy_timeout(db.get(), dir.lock_timeout_ms());
  return Status::Ok();
}

}  // namespace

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
    if (backup == nullptr) {
      st = sqlite::ToStatus(sqlite3_errcode(copy.get()), copy.error_text());
    } else {
      int rc = sqlite3_backup_step(backup, -1);
      int finish = sqlite3_backup_finish(backup);
      if (rc == SQLITE_DONE) rc = finish;
      if (rc != SQLITE_OK && rc != SQLITE_DONE) st = sqlite::ToStatus(rc, "copy of the file");
    }
  }
  int64_t count = 0;
  if (st.ok()) st = copy.query_int("SELECT count(*) FROM records", count);
  // A full disk is told as such, whichever step met it (SQLite gives some
  // of them as I/O errors).
  if (!st.ok() && copy.valid() &&
      (sqlite3_system_errno(copy.get()) == ENOSPC || sqlite3_system_errno(copy.get()) == EDQUOT))
    st = sqlite::ToStatus(SQLITE_FULL, "copy of the file", sqlite3_system_errno(copy.get()));
  copy.close();
  if (!st.ok()) {
    ::unlink(to_path.c_str());
    for (const char* side : {"-wal", "-shm", "-journal"}) ::unlink((to_path + side).c_str());
    return st;
  }
  *records = count;
  return Status::Ok();
}

Status CheckFileStorage(const DataDir& dir, const FileDecl& decl) {
  sqlite::Db db;
  if (Status st = OpenReadOnly(dir, decl, db); !st.ok()) return st;
  sqlite::Stmt stmt;
  if (Status st = db.prepare("PRAGMA integrity_check(" +
                                 std::to_string(kIntegrityProblemsShown) + ")",
                             stmt);
      !st.ok())
    return Status::Error(ErrorCode::kNotADataFile, st.text());
  std::string problems;
  int rc;
  while ((rc = stmt.step()) == SQLITE_ROW) {
    std::string line(stmt.column_bytes(0));
    if (line == "ok") continue;
    if (!problems.empty()) problems += "; ";
    problems += line;
  }
  if (rc != SQLITE_DONE) return Status::Error(ErrorCode::kNotADataFile, db.error_text());
  if (!problems.empty()) return Status::Error(ErrorCode::kNotADataFile, problems);
  return Status::Ok();
}

Status CheckKeyValues(const DataDir& dir, const FileDecl& decl) {
  sqlite::Db db;
  if (Status st = OpenReadOnly(dir, decl, db); !st.ok()) return st;
  RowCodec rows(decl);
  std::vector<size_t> kept;
  std::vector<KeyCodec> codecs(decl.keys.size());
  std::string sql = "SELECT " + schema::SelectList(rows);
  for (size_t k = 0; k < decl.keys.size(); ++k) {
    if (decl.keys[k].kind != KeyKind::kKey) continue;
    if (Status st = KeyCodec::Make(decl, decl.keys[k], codecs[k]); !st.ok()) return st;
    kept.push_back(k);
    sql += ", " + schema::KeyColumn(decl.keys[k]);
  }
  sqlite::Stmt stmt;
  if (Status st = db.prepare(sql + " FROM records ORDER BY pointer", stmt); !st.ok()) return st;
  std::vector<std::byte> record(decl.record_size);
  std::vector<char> memo(decl.memo.size);
  std::vector<unsigned char> made;
  const int first_key = 1 + static_cast<int>(rows.columns().size());
  int64_t differ = 0;
  std::string first;
  int rc;
  while ((rc = stmt.step()) == SQLITE_ROW) {
    rows.read(stmt, 1, record.data(), memo.data());
    for (size_t i = 0; i < kept.size(); ++i) {
      const int column = first_key + static_cast<int>(i);
      if (stmt.column_type(column) == SQLITE_NULL) continue;  // not in the key until a build
      const KeyCodec& codec = codecs[kept[i]];
      made.resize(static_cast<size_t>(codec.size()));
      codec.encode(record.data(), made.data());
      const std::string_view stored = stmt.column_bytes(column);
      if (stored.size() == made.size() && std::memcmp(stored.data(), made.data(), made.size()) == 0)
        continue;
      if (differ++ == 0)
        first = "record " + std::to_string(stmt.column_int(0)) + ", " +
                std::string(decl.keys[kept[i]].name);
      break;
    }
  }
  if (rc != SQLITE_DONE) return sqlite::ToStatus(rc, "reading the keys");
  if (differ == 0) return Status::Ok();
  return Status::Error(ErrorCode::kRebuildKeys,
                       std::to_string(differ) + (differ == 1 ? " record whose keys differ"
                                                             : " records whose keys differ") +
                           " from their fields: " + first);
}

}  // namespace dk
