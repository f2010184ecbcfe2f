// Small owning wrappers around the SQLite C API, and the one place where
// SQLite result codes become our error codes.
//
// Only the record file services include this header.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/record/status.h"

namespace dk::sqlite {

// The error code for a SQLite result code (extended codes included). `what`
// names the failing step in the text of codes that have no fixed text of
// their own to keep. `sys_errno` is the system's error behind a file that
// could not be opened (0 when not known): one that only says the file or
// its file system refuses us is ACCESS DENIED, or READ ONLY when writing is
// what is refused; other reasons are a disk error.
Status ToStatus(int rc, std::string_view what = {}, int sys_errno = 0);

// A prepared statement. Binds and steps; the statement is reset by reset()
// or by the Scope below, never implicitly.
class Stmt {
 public:
  Stmt() = default;
  explicit Stmt(sqlite3_stmt* stmt) : stmt_(stmt) {}
  bool valid() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_.get(); }

  void bind_int(int index, int64_t v) { sqlite3_bind_int64(get(), index, v); }
  void bind_double(int index, double v) { sqlite3_bind_double(get(), index, v); }
  void bind_null(int index) { sqlite3_bind_null(get(), index); }
  // The bytes must stay valid until the statement is reset.
  void bind_text_static(int index, const char* p, int n) {
    sqlite3_bind_text(get(), index, p, n, SQLITE_STATIC);
  }
  void bind_blob_static(int index, const void* p, int n) {
    sqlite3_bind_blob(get(), index, p, n, SQLITE_STATIC);
  }
  void bind_text(int index, std::string_view s) {
    sqlite3_bind_text(get(), index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() { return sqlite3_step(get()); }
  void reset() {
    sqlite3_reset(get());
    sqlite3_clear_bindings(get());
  }

  int64_t column_int(int col) const { return sqlite3_column_int64(get(), col); }
  double column_double(int col) const { return sqlite3_column_double(get(), col); }
  int column_type(int col) const { return sqlite3_column_type(get(), col); }
  // Text or blob bytes of a column (valid until the next step or reset).
  std::string_view column_bytes(int col) const {
    const void* p = sqlite3_column_blob(get(), col);
    int n = sqlite3_column_bytes(get(), col);
    return p ? std::string_view(static_cast<const char*>(p), static_cast<size_t>(n))
             : std::string_view();
  }

 private:
  struct Finalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
  };
  std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
};

// Resets a statement when the scope ends, whatever path leaves it.
class Scope {
 public:
  explicit Scope(Stmt& stmt) : stmt_(stmt) {}
  ~Scope() { stmt_.reset(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  Stmt& stmt_;
};

// A database connection.
class Db {
 public:
  Db() = default;
  bool valid() const { return db_ != nullptr; }
  sqlite3* get() const { return db_.get(); }

  // Opens `path` with SQLITE_OPEN_* flags through the VFS named `vfs` (""
  // the default); on failure the Db stays closed.
  Status open(const std::string& path, int flags, const std::string& vfs = {});
  void close() { db_.reset(); }

  // Runs one or more statements without results.
  Status exec(const std::string& sql);
  // Prepares a statement kept for reuse.
  Status prepare(const std::string& sql, Stmt& out);
  // Runs a statement that returns one integer (0 when it returns no row).
  Status query_int(const std::string& sql, int64_t& out);
  // The text of the last error of this connection.
  std::string error_text() const;
  // The system's error behind the I/O error `rc` of this connection (a
  // full disk shows only there); 0 for any other result.
  int io_errno(int rc) const;

 private:
  struct Close {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  std::unique_ptr<sqlite3, Close> db_;
};

// Quotes an identifier for SQL ("LAST" -> "\"LAST\"").
std::string Quote(std::string_view name);

}  // namespace dk::sqlite
