// Whole-file copies through SQLite's online backup, and storage checks.
#include "runtime/record/file_copy.h"

#include <unistd.h>

#include "runtime/record/file_header.h"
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

}  // namespace dk
