/*
 * Sends statements to PostgreSQL through libpq with binary parameters, decodes the binary rows
 * that come back and turns each outcome into a Status. Values are bound into a Params, whose
 * arrays go to libpq as they are; the answer lands in a Result, from which Row reads one row. A
 * Conn must be connected before a statement can run on it, and its check method sorts SQLSTATE
 * codes into the runtime's error codes, keeping a lost connection apart from a failed statement.
 */
#include "runtime/record/server_db.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace dk::server {

namespace {

// The bytes go through unsigned char because a plain char may be signed, and FF would then set all
// the upper bits. 00 00 01 02 gives 258, an empty view 0.
uint64_t BigEndian(std::string_view b) {
  uint64_t u = 0;
  for (unsigned char c : b) u = (u << 8) | c;
  return u;
}

std::string Trimmed(const char* text) {
  std::string s = text != nullptr ? text : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// U+2400, which stands for a NUL byte of a text on the server.
constexpr std::string_view kNulSymbol = "\xE2\x90\x80";
constexpr Oid kTextOid = 25;

Status Lost(const std::string& detail) {
  return Status::Error(ErrorCode::kServerLost, std::string(kServerLostText) + ": " + detail);
}

}  // namespace

// ---- Params -------------------------------------------------------------------

void Params::resize(int count) {
  const auto n = static_cast<size_t>(count);
  // A parameter that is never bound stays a null pointer and goes out as NULL. Earlier bindings
  // are dropped because they may point into numbers_ and texts_, whose elements can move when
  // these grow.
  values_.assign(n, nullptr);
  lengths_.assign(n, 0);
  formats_.assign(n, 1);
  numbers_.resize(n);
  texts_.resize(n);
}

void Params::set(int index, const char* p, int n) {
  const auto i = static_cast<size_t>(index - 1);
  values_[i] = p;
  lengths_[i] = n;
}

namespace {

// A text's bytes with each NUL byte as U+2400.
void WithNulSymbols(std::string_view text, std::string& out) {
  out.clear();
  for (char c : text) {
    if (c == '\0')
      out += kNulSymbol;
    else
      out += c;
  }
}

}  // namespace

void Params::bind_text_static(int index, const char* p, int n) {
  std::string_view text(p ? p : "", static_cast<size_t>(n));
  // Without a NUL byte the caller's own bytes are sent. With one, a changed copy in texts_ is
  // sent, two bytes longer for each NUL: 3 bytes with one NUL go out as 5.
  if (text.find('\0') == std::string_view::npos) {
    set(index, p ? p : "", n);
    return;
  }
  std::string& t = texts_[static_cast<size_t>(index - 1)];
  WithNulSymbols(text, t);
  set(index, t.data(), static_cast<int>(t.size()));
}

void Params::bind_int(int index, int64_t v) {
  auto& b = numbers_[static_cast<size_t>(index - 1)];
  auto u = static_cast<uint64_t>(v);
  // Fills from the last byte back, so the result is big-endian whatever this machine's byte order:
  // 258 becomes 00 00 00 00 00 00 01 02.
  for (int i = 7; i >= 0; --i) {
    b[static_cast<size_t>(i)] = static_cast<char>(u & 0xFF);
    u >>= 8;
  }
  set(index, b.data(), 8);
}

void Params::bind_double(int index, double v) {
  int64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  bind_int(index, bits);
}

void Params::bind_text(int index, std::string_view s) {
  std::string& t = texts_[static_cast<size_t>(index - 1)];
  WithNulSymbols(s, t);
  set(index, t.data(), static_cast<int>(t.size()));
}

void Params::bind_blob(int index, std::string_view bytes) {
  std::string& t = texts_[static_cast<size_t>(index - 1)];
  t.assign(bytes);
  set(index, t.data(), static_cast<int>(t.size()));
}

// ---- Result -------------------------------------------------------------------

int64_t Result::integer(int row, int col) const {
  if (null(row, col)) return 0;
  std::string_view b = bytes(row, col);
  const uint64_t u = BigEndian(b);
  // Casting to the column's own width brings the sign back: a two-byte FF FE is 65534 as read and
  // becomes -2.
  switch (b.size()) {
    case 2: return static_cast<int16_t>(u);
    case 4: return static_cast<int32_t>(u);
    default: return static_cast<int64_t>(u);
  }
}

double Result::real(int row, int col) const {
  if (null(row, col)) return 0;
  std::string_view b = bytes(row, col);
  const uint64_t u = BigEndian(b);
  if (b.size() == 4) {
    auto bits = static_cast<uint32_t>(u);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  double d;
  std::memcpy(&d, &u, sizeof d);
  return d;
}

std::string_view Row::column_bytes(int col) const {
  std::string_view b = result_.bytes(row_, col);
  // Only text columns are changed back, since in a byte string these three bytes may be real data.
  // An unchanged view points into the result; a converted one points into text_ and lasts until
  // this Row converts again.
  if (PQftype(result_.get(), col) != kTextOid || b.find(kNulSymbol) == std::string_view::npos)
    return b;
  text_.clear();
  for (size_t i = 0; i < b.size();) {
    if (b.substr(i, kNulSymbol.size()) == kNulSymbol) {
      text_ += '\0';
      i += kNulSymbol.size();
    } else {
      text_ += b[i++];
    }
  }
  return text_;
}

// ---- Conn ---------------------------------------------------------------------

Status Conn::connect(const std::string& conninfo, int lock_timeout_ms) {
  const char* keys[] = {"dbname", "client_encoding", "application_name", nullptr};
  const char* values[] = {conninfo.c_str(), "UTF8", "dugout-keeper", nullptr};
  // The final 1 makes libpq expand dbname as a whole connection string. Keys listed after it win
  // over the same settings inside that string, so the encoding is UTF8 whatever the string says.
  conn_.reset(PQconnectdbParams(keys, values, 1));
  if (!conn_) return Lost("out of memory");
  if (PQstatus(get()) != CONNECTION_OK) {
    Status st = Lost(Trimmed(PQerrorMessage(get())));
    conn_.reset();
    return st;
  }
  // The server's notices (a shutdown's warning) are not for the screen.
  PQsetNoticeProcessor(get(), [](void*, const char*) {}, nullptr);
  // The server takes a lock_timeout of 0 as no limit, so a negative value maps to 0 and a
  // requested 0 becomes the shortest wait: -1 gives 0, 0 gives 1, 500 stays 500.
  Status st = exec("SET lock_timeout = " + std::to_string(lock_timeout_ms < 0 ? 0 : std::max(1, lock_timeout_ms)) +
                   "; SET client_min_messages = warning");
  if (!st.ok()) conn_.reset();
  return st;
}

Status Conn::check(PGresult* result) const {
  const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_COPY_IN)
    return Status::Ok();
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  std::string message =
      Trimmed(result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr);
  if (message.empty()) message = Trimmed(PQerrorMessage(get()));
  const std::string code = state != nullptr ? state : "";
  // An error without SQLSTATE comes from libpq itself, class 08 is a connection error, and 57P
  // codes come from a server that ends or refuses sessions.
  if (code.empty() || code.rfind("08", 0) == 0 || code.rfind("57P", 0) == 0 ||
      PQstatus(get()) != CONNECTION_OK)
    return Lost(message.empty() ? "the connection was closed" : message);
  auto with = [&](ErrorCode c) {
    return Status::Error(c, std::string(ErrorText(c)) + " (" + message + ")");
  };
  if (code == "23505") return Status::Error(ErrorCode::kDuplicateKey);
  if (code == "55P03" || code == "40P01") return Status::Error(ErrorCode::kLocked);
  if (code == "42501") return with(ErrorCode::kAccessDenied);
  if (code == "25006")
    return Status::Error(ErrorCode::kAccessDenied, std::string(kReadOnlyText) + " (" + message + ")");
  // Has to come after the 42501 test, which this prefix would match too. A missing table (42P01),
  // for one, ends up here.
  if (code.rfind("42", 0) == 0) return with(ErrorCode::kNotADataFile);
  return with(ErrorCode::kDiskError);
}

Status Conn::exec(const std::string& sql) {
  Result r(PQexec(get(), sql.c_str()));
  return check(r.get());
}

Status Conn::run(const std::string& sql, const Params& params, Result& out) {
  out = Result(PQexecParams(get(), sql.c_str(), params.count(), nullptr, params.values(),
                            params.lengths(), params.formats(), 1));
  return check(out.get());
}

Status Conn::prepare(const std::string& name, const std::string& sql) {
  Result r(PQprepare(get(), name.c_str(), sql.c_str(), 0, nullptr));
  return check(r.get());
}

Status Conn::run_prepared(const std::string& name, const Params& params, Result& out) {
  out = Result(PQexecPrepared(get(), name.c_str(), params.count(), params.values(),
                              params.lengths(), params.formats(), 1));
  return check(out.get());
}

Status Conn::query_int(const std::string& sql, const Params& params, int64_t& out) {
  Result r;
  if (Status st = run(sql, params, r); !st.ok()) return st;
  out = r.rows() > 0 ? r.integer(0, 0) : 0;
  return Status::Ok();
}

Status Conn::copy_in(const std::string& sql, const std::string& data) {
  Result r(PQexec(get(), sql.c_str()));
  if (Status st = check(r.get()); !st.ok()) return st;
  if (PQputCopyData(get(), data.data(), static_cast<int>(data.size())) != 1 ||
      PQputCopyEnd(get(), nullptr) != 1)
    return Lost(Trimmed(PQerrorMessage(get())));
  Status st;
  // PQgetResult must be called until it gives null, or the connection stays busy and refuses the
  // next statement. The first error is kept while the later results are still fetched and freed.
  while (PGresult* last = PQgetResult(get())) {
    Result done(last);
    if (st.ok()) st = check(done.get());
  }
  return st;
}

// ---- Names --------------------------------------------------------------------

std::string Literal(std::string_view text) {
  std::string q = "'";
  for (char c : text) {
    if (c == '\'') q += '\'';
    q += c;
  }
  q += '\'';
  return q;
}

}  // namespace dk::server
