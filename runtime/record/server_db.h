// Small owning wrappers around libpq, and the one place where the server's
// errors become our error codes.
//
// Only the record file services include this header. Every value goes to
// the server as a parameter in binary form and every result comes back in
// binary form: integers as 8-byte big-endian numbers, reals as 8-byte
// doubles, texts as their UTF-8 bytes, byte strings as they are. The
// server's texts cannot hold a NUL character, so a NUL byte of a text goes
// to the server as U+2400 (the symbol for NUL, which the PC character set
// cannot hold) and comes back as NUL.
#pragma once

#include <libpq-fe.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/record/sqlite_db.h"
#include "runtime/record/status.h"

namespace dk::server {

// The text of every error that says the server cannot be reached.
inline constexpr std::string_view kServerLostText = "THE SERVER IS NOT ANSWERING";

// The parameters of one statement, bound by position (1, 2, ...) as a
// sqlite::Stmt binds them, so that the row codec fills either. Texts and
// byte strings are not copied: they must stay valid until the statement ran.
class Params {
 public:
  explicit Params(int count = 0) { resize(count); }
  void resize(int count);
  int count() const { return static_cast<int>(values_.size()); }

  void bind_int(int index, int64_t v);
  void bind_double(int index, double v);
  void bind_null(int index) { set(index, nullptr, 0); }
  // An empty value is a value, not NULL: it gets a pointer of its own.
  void bind_text_static(int index, const char* p, int n);
  void bind_blob_static(int index, const void* p, int n) {
    set(index, p ? static_cast<const char*>(p) : "", n);
  }
  // Copying forms: the value need not outlive the call.
  void bind_text(int index, std::string_view s);
  void bind_blob(int index, std::string_view bytes);

  const char* const* values() const { return values_.data(); }
  const int* lengths() const { return lengths_.data(); }
  const int* formats() const { return formats_.data(); }

 private:
  void set(int index, const char* p, int n);
  std::vector<const char*> values_;
  std::vector<int> lengths_;
  std::vector<int> formats_;
  std::vector<std::array<char, 8>> numbers_;
  std::vector<std::string> texts_;
};

// A result, in binary form unless made by Conn::exec.
class Result {
 public:
  Result() = default;
  explicit Result(PGresult* r) : result_(r) {}
  PGresult* get() const { return result_.get(); }
  int rows() const { return result_ ? PQntuples(get()) : 0; }
  // Rows an INSERT, UPDATE or DELETE wrote.
  int64_t affected() const { return result_ ? std::atoll(PQcmdTuples(get())) : 0; }
  bool null(int row, int col) const { return PQgetisnull(get(), row, col) != 0; }
  std::string_view bytes(int row, int col) const {
    return {PQgetvalue(get(), row, col), static_cast<size_t>(PQgetlength(get(), row, col))};
  }
  int64_t integer(int row, int col) const;
  double real(int row, int col) const;

 private:
  struct Clear {
    void operator()(PGresult* r) const { PQclear(r); }
  };
  std::unique_ptr<PGresult, Clear> result_;
};

// One row of a binary result, read as a sqlite::Stmt reads its current
// row, so that the row codec reads either.
class Row {
 public:
  Row(const Result& result, int row) : result_(result), row_(row) {}
  int64_t column_int(int col) const { return result_.integer(row_, col); }
  double column_double(int col) const { return result_.real(row_, col); }
  std::string_view column_bytes(int col) const;
  bool column_null(int col) const { return result_.null(row_, col); }

 private:
  const Result& result_;
  int row_;
  mutable std::string text_;  // a text whose U+2400 became NUL again
};

// A connection.
class Conn {
 public:
  Conn() = default;
  bool valid() const { return conn_ != nullptr; }
  PGconn* get() const { return conn_.get(); }

  // Connects with a connection string in libpq's form, sets how long a
  // statement waits for another session's lock (lock_timeout; negative: no limit)
  // and names the application. On failure the Conn stays closed.
  Status connect(const std::string& conninfo, int lock_timeout_ms);
  void close() { conn_.reset(); }
  // True when the connection was lost (the server stopped or restarted).
  bool lost() const { return conn_ && PQstatus(get()) != CONNECTION_OK; }

  // Runs statements without parameters (several, separated by ';').
  Status exec(const std::string& sql);
  // Runs a statement with parameters; binary results.
  Status run(const std::string& sql, const Params& params, Result& out);
  // A statement prepared once per connection under `name`.
  Status prepare(const std::string& name, const std::string& sql);
  Status run_prepared(const std::string& name, const Params& params, Result& out);
  // Runs a statement that returns one integer (0 when it returns no row or NULL).
  Status query_int(const std::string& sql, const Params& params, int64_t& out);
  // Sends `data` (COPY text format lines) for a COPY ... FROM STDIN.
  Status copy_in(const std::string& sql, const std::string& data);

  // The status of a finished statement: Ok, or the error it stands for.
  Status check(PGresult* result) const;

 private:
  struct Finish {
    void operator()(PGconn* c) const { PQfinish(c); }
  };
  std::unique_ptr<PGconn, Finish> conn_;
};

// Quotes an identifier for SQL ("PLAYER.DAT" -> "\"PLAYER.DAT\""), as for SQLite.
using sqlite::Quote;

// A text as an SQL string literal, for the few statements that cannot take
// parameters (DDL): quotes doubled; only our own names go through it.
std::string Literal(std::string_view text);

}  // namespace dk::server
