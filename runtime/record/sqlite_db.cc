#include "runtime/record/sqlite_db.h"

#include <cerrno>
#include <cstring>

namespace dk::sqlite {

namespace {

// Zero means the system gave no cause, and that counts as a permission problem too.
bool PermissionErrno(int sys_errno) {
  return sys_errno == 0 || sys_errno == EACCES || sys_errno == EPERM || sys_errno == EROFS;
}

ErrorCode CodeOf(int rc, int sys_errno) {
  // A write refused for want of room, whatever SQLite calls it.
  if ((rc & 0xFF) == SQLITE_FULL ||
      ((rc & 0xFF) == SQLITE_IOERR && (sys_errno == ENOSPC || sys_errno == EDQUOT)))
    return ErrorCode::kDiskFull;
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return ErrorCode::kOk;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return ErrorCode::kLocked;
    case SQLITE_CONSTRAINT:
      return ErrorCode::kDuplicateKey;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_ERROR:  // a statement that our own schema should accept
      return ErrorCode::kNotADataFile;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
      return ErrorCode::kAccessDenied;
    case SQLITE_CANTOPEN:
      return PermissionErrno(sys_errno) ? ErrorCode::kAccessDenied : ErrorCode::kDiskError;
    default:  // SQLITE_IOERR, SQLITE_NOMEM, SQLITE_PROTOCOL, ...
      return ErrorCode::kDiskError;
  }
}

}  // namespace

Status ToStatus(int rc, std::string_view what, int sys_errno) {
  const ErrorCode code = CodeOf(rc, sys_errno);
  switch (code) {
    case ErrorCode::kOk:
      return Status::Ok();
    case ErrorCode::kDuplicateKey:  // the application shows these texts as they are
    case ErrorCode::kLocked:
      return Status::Error(code);
    default:
      break;
  }
  // A read-only file system can surface as a failed open, so the errno is checked as well as the
  // result code. Only the wording changes, not the error code.
  const bool read_only = (rc & 0xFF) == SQLITE_READONLY || sys_errno == EROFS;
  std::string text(read_only ? kReadOnlyText : ErrorText(code));
  text += " (";
  text += sqlite3_errstr(rc);
  if (sys_errno != 0) {
    text += ", ";
    text += std::strerror(sys_errno);
  }
  if (!what.empty()) {
    text += ": ";
    text += what;
  }
  text += ")";
  return Status::Error(code, std::move(text));
}

Status Db::open(const std::string& path, int flags, const std::string& vfs) {
  sqlite3* raw = nullptr;
  // A connection is used by one thread at a time (each program's files are
  // worked from its main thread), so it takes no lock of its own: without
  // it every column read of every row took and gave back a mutex.
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX,
                           vfs.empty() ? nullptr : vfs.c_str());
  db_.reset(raw);  // closed again below on failure
  if (rc != SQLITE_OK) {
    const int sys_errno = raw != nullptr ? sqlite3_system_errno(raw) : 0;
    db_.reset();
    return ToStatus(rc, path, sys_errno);
  }
  return Status::Ok();
}

int Db::io_errno(int rc) const {
  return (rc & 0xFF) == SQLITE_IOERR ? sqlite3_system_errno(get()) : 0;
}

Status Db::exec(const std::string& sql) {
  int rc = sqlite3_exec(get(), sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return ToStatus(rc, error_text(), io_errno(rc));
  return Status::Ok();
}

Status Db::prepare(const std::string& sql, Stmt& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v3(get(), sql.c_str(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(raw);
    return ToStatus(rc, error_text(), io_errno(rc));
  }
  out = Stmt(raw);
  return Status::Ok();
}

Status Db::query_int(const std::string& sql, int64_t& out) {
  Stmt stmt;
  if (Status st = prepare(sql, stmt); !st.ok()) return st;
  int rc = stmt.step();
  out = rc == SQLITE_ROW ? stmt.column_int(0) : 0;
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return ToStatus(rc, error_text(), io_errno(rc));
  return Status::Ok();
}

// SQLite keeps only the message of the latest call on a connection, so read it before making
// another.
std::string Db::error_text() const { return db_ ? sqlite3_errmsg(get()) : "no connection"; }

// Doubles inner quotes so that the name stays one SQL identifier: a"b becomes "a""b".
std::string Quote(std::string_view name) {
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q += '"';
    q += c;
  }
  q += '"';
  return q;
}

}  // namespace dk::sqlite
