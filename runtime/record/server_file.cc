// Opening, creating and closing record files on a database server, and
// their sequences and reads.
#include "runtime/record/server_file.h"

#include <algorithm>
#include <string>

#include "runtime/record/file_schema.h"
#include "runtime/record/server_schema.h"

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
using record_impl::kLiveCursor;
using record_impl::kNotLess;
using server::Params;
using server::Quote;
using server::Result;

namespace {

// Rows of a sequence's first page, and the most of one page: a list reads
// a screen's worth, a report goes on through pages that grow.
constexpr int kFirstPage = 32;
constexpr int kLargestPage = 2048;

}  // namespace

RecordFile::Server::Server(RecordFile& file)
    : file_(file), decl_(file.decl()), rows_(file.decl()) {
  // A bad declaration does not stop the constructor: the first error stays in layout_, and open,
  // create and create_missing return it before they touch the server.
  layout_ = schema::CheckNames(decl_);
  int offset = 0;
  codecs_.resize(decl_.keys.size());
  for (size_t k = 0; k < decl_.keys.size(); ++k) {
    if (layout_.ok()) layout_ = KeyCodec::Make(decl_, decl_.keys[k], codecs_[k]);
    key_offset_.push_back(offset);
    offset += codecs_[k].size();
  }
  // One buffer serves all keys, each with a slice of its own: values of 4 and 10 bytes get the
  // offsets 0 and 4 and a buffer of 15. The extra byte keeps the buffer from being empty when
  // there are no keys.
  key_scratch_.resize(static_cast<size_t>(offset) + 1);
  build_buffer_.resize(decl_.record_size + decl_.memo.size);
  got_.reset(key_count());
  table_ = server_schema::RecordsName(decl_);
  meta_ = server_schema::MetaName(decl_);
  aside_ = server_schema::AsideName(decl_);
  changed_ = server_schema::ChangedName(decl_);
}

// The returned pointer leads into the key's slice of key_scratch_ and holds its value until the
// next encode for the same key; encoding another key leaves it alone.
const unsigned char* RecordFile::Server::encode(int k, const std::byte* record) {
  unsigned char* out = key_scratch_.data() + key_offset_[k];
  codecs_[k].encode(record, out);
  return out;
}

std::string RecordFile::Server::key_column(int k) const {
  return server_schema::KeyColumn(decl_.keys[k]);
}

std::string RecordFile::Server::index_name(int k) const {
  return server_schema::KeyIndex(decl_, decl_.keys[k]);
}

// A unique kept key holds every value once, so its value alone orders it.
std::string RecordFile::Server::order(int k, bool forward) const {
  const KeyDecl& key = decl_.keys[k];
  const std::string dir = forward ? "" : " DESC";
  if (key.unique && key.kind == KeyKind::kKey) return " ORDER BY " + key_column(k) + dir;
  // The pointer breaks ties between equal key values and runs in the same direction as the key. A
  // walk back thus meets the records in exactly the reverse order, and a key value with a pointer
  // is enough to mark a position.
  return " ORDER BY " + key_column(k) + dir + ", pointer" + dir;
}

// ---- Connection ---------------------------------------------------------------

Status RecordFile::Server::connect() {
  if (!file_.dir().refusal().ok()) return file_.dir().refusal();
  if (conn_.valid() && !conn_.lost()) return Status::Ok();
  conn_.close();
  // Prepared statements live in the server's session, so their names are forgotten with the old
  // connection. Otherwise run_query would call statements that the new session does not have.
  prepared_.clear();
  return conn_.connect(file_.dir().database(), file_.dir().lock_timeout_ms());
}

Status RecordFile::Server::failed(Status st) {
  // Only a lost connection changes any state; other errors pass through. open_ is left set, and
  // from it ensure_open knows that it has to reconnect and carry the sequence over.
  if (st.is(ErrorCode::kServerLost) || conn_.lost()) {
    // The server ended the session: its transaction went with it.
    in_batch_ = stale_in_batch_ = false;
    in_reads_ = reads_grouped_ = false;
    got_.reset(key_count());
    drop_live();
    conn_.close();
    prepared_.clear();
  }
  return st;
}

Status RecordFile::Server::prepared(const std::string& name, const std::string& sql) {
  if (prepared_.count(name)) return Status::Ok();
  if (Status st = conn_.prepare(name, sql); !st.ok()) return st;
  prepared_.insert(name);
  return Status::Ok();
}

// ---- Opening ------------------------------------------------------------------

// Whether the file's records table exists; a records table without its
// meta table, or the reverse, is not one of ours.
Status RecordFile::Server::check_tables(bool& exists) {
  Params p(2);
  const std::string records = std::string(decl_.file_name), meta = records + " meta";
  const std::string t = Quote(records), m = Quote(meta);
  p.bind_text(1, t);
  p.bind_text(2, m);
  Result r;
  // to_regclass gives NULL for a missing table where a plain query would fail, and a failure would
  // abort the transaction that create_new runs this in. It parses its argument as an identifier,
  // so the names go in quoted: a bare PLAYER.DAT would mean table DAT of schema PLAYER.
  if (Status st = conn_.run("SELECT to_regclass($1) IS NOT NULL, to_regclass($2) IS NOT NULL", p, r);
      !st.ok())
    return st;
  const bool has_records = r.bytes(0, 0) == std::string_view("\1", 1);
  const bool has_meta = r.bytes(0, 1) == std::string_view("\1", 1);
  exists = has_records || has_meta;
  if (has_records && !has_meta)
    return ErrorWith(ErrorCode::kNotADataFile, "table " + records + " is not one of ours");
  if (has_meta && !has_records)
    return ErrorWith(ErrorCode::kNotADataFile, "table " + records + " is missing");
  return Status::Ok();
}

Status RecordFile::Server::read_meta() {
  Result r;
  Status st = conn_.run("SELECT name, value FROM " + meta_, Params(), r);
  // A lost server or a held lock says nothing about the tables and is reported as it is; any other
  // failure to read the meta table counts as a file that is not ours.
  if (!st.ok())
    return st.is(ErrorCode::kServerLost) || st.is(ErrorCode::kLocked)
               ? st
               : ErrorWith(ErrorCode::kNotADataFile, st.text());
  std::string file, prefix, fingerprint, format;
  bool stale = false;
  for (int i = 0; i < r.rows(); ++i) {
    std::string_view name = r.bytes(i, 0);
    std::string value(r.bytes(i, 1));
    if (name == "file") file = value;
    if (name == "prefix") prefix = value;
    if (name == "fingerprint") fingerprint = value;
    if (name == "format") format = value;
    if (name == "keys_stale") stale = value != "0";
  }
  if (file.empty()) return ErrorWith(ErrorCode::kNotADataFile, "no file name recorded");
  if (file != decl_.file_name || prefix != decl_.prefix)
    return ErrorWith(ErrorCode::kOtherLayout, "holds " + file);
  if (format != std::to_string(schema::kFormatVersion))
    return ErrorWith(ErrorCode::kOtherLayout,
                     "tables of another version (" + (format.empty() ? "none" : format) +
                         "); this program reads version " +
                         std::to_string(schema::kFormatVersion));
  // A different fingerprint is no error here, it only marks the file for migration. Both flags are
  // set after all checks have passed, so a refused file does not change them.
  needs_migration_ = fingerprint != schema::Fingerprint(decl_);
  stale_ = stale;
  return Status::Ok();
}

Status RecordFile::Server::open() {
  if (!layout_.ok()) return layout_;
  close();
  if (Status st = connect(); !st.ok()) return st;
  bool exists = false;
  Status st = check_tables(exists);
  if (st.ok() && !exists) st = Status::Error(ErrorCode::kFileNotFound);
  if (st.ok()) st = read_meta();
  if (st.ok() && !needs_migration_) st = prepare_writes();
  if (!st.ok()) {
    close();
    return st;
  }
  open_ = true;
  // Unlike the errors above, kRebuildKeys comes back with the file open and the connection kept.
  if (needs_migration_ || stale_) return Status::Error(ErrorCode::kRebuildKeys);
  return Status::Ok();
}

Status RecordFile::Server::ensure_open(bool sequential) {
  // Any other operation may move the position away from the fetched page, so the page is given up
  // first.
  if (!sequential) drop_live();
  if (open_ && conn_.valid() && !conn_.lost())
    return needs_migration_ ? Status::Error(ErrorCode::kRebuildKeys) : Status::Ok();
  const bool grouped = reads_grouped_;
  // A connection lost since the last operation is made again; the file's
  // sequence is ours and goes on where it was.
  Position kept = position();
  // open begins with close, which clears the sequence, the record pointer and the grouping of
  // reads. They are saved before it and put back after it, even when reconnecting fails; lost_
  // then carries the fact over to the next try, when open_ is already false.
  const Pointer last_read = file_.pointer_;
  const bool reconnect = open_ || lost_;
  Status st = open();
  if (reconnect) {
    restore(std::move(kept));
    file_.pointer_ = last_read;
  }
  lost_ = reconnect && st.is(ErrorCode::kServerLost);
  if (!st.ok()) file_.dir().stop(decl_, st);
  reads_grouped_ = grouped;
  if (st.ok() && grouped && !start_reads().ok()) reads_grouped_ = false;
  return st;
}

void RecordFile::Server::close() {
  drop_live();
  if (in_batch_ && conn_.valid()) (void)conn_.exec("ROLLBACK");
  conn_.close();
  prepared_.clear();
  open_ = false;
  file_.pointer_ = 0;
  in_batch_ = stale_in_batch_ = false;
  reads_grouped_ = in_reads_ = false;
  got_.reset(key_count());
  appended_ = held_before_appends_ = 0;
  indexes_aside_ = false;
  needs_migration_ = false;
  seq_ = -1;
  at_start_ = true;
}

Status RecordFile::Server::create_tables() {
  return conn_.exec(server_schema::CreateAll(decl_, rows_));
}

Status RecordFile::Server::drop_tables() {
  return conn_.exec("DROP TABLE IF EXISTS " + table_ + ", " + meta_ + ", " + aside_ + ", " +
                    changed_);
}

Status RecordFile::Server::create() {
  if (!layout_.ok()) return layout_;
  close();
  if (Status st = connect(); !st.ok()) return st;
  bool exists = false;
  Status st = check_tables(exists);
  // A differing fingerprint only sets needs_migration_, so such a file goes on to be emptied. A
  // meta table that names another file or format version stops the work here, before anything is
  // dropped.
  if (st.ok() && exists) st = read_meta();
  // A file of ours is emptied whatever its declaration was.
  if (st.is(ErrorCode::kRebuildKeys)) st = Status::Ok();
  if (!st.ok()) {
    close();
    return st;
  }
  if (!exists) return create_new();
  // PostgreSQL can roll back DDL, so dropping and creating share one transaction: if the new
  // tables cannot be made, the old ones are still there with their records.
  st = conn_.exec("BEGIN");
  if (st.ok()) st = drop_tables();
  if (st.ok()) st = create_tables();
  if (st.ok()) st = conn_.exec("COMMIT");
  if (!st.ok()) {
    (void)conn_.exec("ROLLBACK");
    close();
    return st;
  }
  return opened_empty();
}

// The file was made empty, of this declaration, on this connection.
Status RecordFile::Server::opened_empty() {
  needs_migration_ = stale_ = false;
  Status st = prepare_writes();
  if (!st.ok()) {
    close();
    return st;
  }
  open_ = true;
  return Status::Ok();
}

Status RecordFile::Server::create_missing() {
  if (!layout_.ok()) return layout_;
  close();
  if (Status st = connect(); !st.ok()) return st;
  bool exists = false;
  if (Status st = check_tables(exists); !st.ok()) {
    close();
    return st;
  }
  return exists ? open() : create_new();
}

// Two programs making the same file at once take turns on a lock of the
// file's name; the second finds the tables made and opens them.
// The lock is taken before the transaction begins: a transaction sees the
// tables that others made only as they were at its start.
Status RecordFile::Server::create_new() {
  Params p(1);
  p.bind_text(1, decl_.file_name);
  Result r;
  Status st = conn_.run("SELECT pg_advisory_lock(hashtext($1))", p, r);
  if (st.ok()) st = conn_.exec("BEGIN");
  bool exists = false;
  if (st.ok()) st = check_tables(exists);
  if (st.ok() && !exists) st = create_tables();
  if (st.ok()) st = conn_.exec("COMMIT");
  if (!st.ok()) (void)conn_.exec("ROLLBACK");
  // A session's advisory lock outlives COMMIT and ROLLBACK, so it is released by hand, and only
  // after the commit: released earlier, the waiting program could look before the new tables are
  // visible. An unlock error is reported only when everything before it went well.
  if (Status unlock = conn_.run("SELECT pg_advisory_unlock(hashtext($1))", p, r);
      st.ok() && !unlock.ok())
    st = unlock;
  if (!st.ok()) {
    close();
    return failed(st);
  }
  // Another program made the tables while this one waited for the lock, so they are opened and
  // their meta table checked like any existing file.
  if (exists) return open();
  return opened_empty();
}

Status RecordFile::Server::remove() {
  close();
  if (Status st = connect(); !st.ok()) return st;
  bool exists = false;
  Status st = check_tables(exists);
  // A records table without its meta table is removed as well.
  if (st.is(ErrorCode::kNotADataFile)) {
    st = Status::Ok();
    exists = true;
  }
  if (st.ok() && !exists) st = Status::Error(ErrorCode::kFileNotFound);
  if (st.ok()) st = drop_tables();
  close();
  return st;
}

// ---- Sequences ----------------------------------------------------------------

std::string RecordFile::Server::query_sql(int seq, Query q) const {
  // The pointer is column 0, the record's columns follow from 1, and a key's column comes last.
  // take_row and get_by_pointer find the values by this order.
  std::string cols = "pointer";
  for (const auto& c : rows_.columns()) cols += ", " + Quote(c.name);
  if (seq == record_order()) {
    const std::string sel = "SELECT " + cols + " FROM " + table_;
    switch (q) {
      case kFirst: return sel + " ORDER BY pointer LIMIT $1";
      case kLast: return sel + " ORDER BY pointer DESC LIMIT $1";
      case kEqAfter: return sel + " WHERE pointer > $1 ORDER BY pointer LIMIT $2";
      case kEqBefore: return sel + " WHERE pointer < $1 ORDER BY pointer DESC LIMIT $2";
      case kByPointer: return sel + " WHERE pointer = $1";
      default: return "";
    }
  }
  const std::string kc = key_column(seq);
  const std::string sel = "SELECT " + cols + ", " + kc + " FROM " + table_ + " WHERE ";
  switch (q) {
    // Records whose key column is NULL are not part of the key's sequence. Only the first and last
    // pages have to say so, because a comparison with NULL is never true.
    case kFirst: return sel + kc + " IS NOT NULL" + order(seq, true) + " LIMIT $1";
    case kLast: return sel + kc + " IS NOT NULL" + order(seq, false) + " LIMIT $1";
    case kEqAfter: return sel + kc + " = $1 AND pointer > $2 ORDER BY pointer LIMIT $3";
    case kEqBefore: return sel + kc + " = $1 AND pointer < $2 ORDER BY pointer DESC LIMIT $3";
    case kGreater: return sel + kc + " > $1" + order(seq, true) + " LIMIT $2";
    case kLess: return sel + kc + " < $1" + order(seq, false) + " LIMIT $2";
    case kNotLess: return sel + kc + " >= $1" + order(seq, true) + " LIMIT $2";
    case kByPointer: return sel + "pointer = $1";
    default: return "";
  }
}

// The parameters in the order query_sql numbers them: the key value, the
// pointer, the limit, each where the query has it.
Status RecordFile::Server::run_query(int seq, Query q, int limit, Result& out) {
  const std::string name = "q" + std::to_string(seq) + "_" + std::to_string(static_cast<int>(q));
  if (Status st = prepared(name, query_sql(seq, q)); !st.ok()) return st;
  const bool is_key = seq != record_order();
  // On a key, kEqAfter binds the key as $1, the pointer as $2 and the limit as $3; in record order
  // the pointer is $1 and the limit $2. kGreater binds a key and a limit, kFirst only the limit. A
  // change here needs the same change in query_sql.
  const bool with_key = is_key && q != kFirst && q != kLast && q != kByPointer;
  const bool with_pointer = q == kEqAfter || q == kEqBefore || q == kByPointer;
  const bool with_limit = q != kByPointer;
  Params p(int{with_key} + int{with_pointer} + int{with_limit});
  int n = 1;
  if (q == kByPointer) {
    p.bind_int(n++, pos_pointer_);
  } else {
    if (with_key) p.bind_blob_static(n++, pos_key_.data(), static_cast<int>(pos_key_.size()));
    if (with_pointer) {
      int64_t bound = pos_pointer_;
      // An inclusive position counts its own record as still ahead. Lowering the bound by one
      // turns the query's > into >=: from position 7 it asks for pointer > 6. kBeforeAll is passed
      // on unchanged.
      if (q == kEqAfter && pos_inclusive_ && bound != kBeforeAll) --bound;
      p.bind_int(n++, bound);
    }
    p.bind_int(n++, limit);
  }
  return conn_.run_prepared(name, p, out);
}

// Moves the position onto the row; only with `read` does it also fill the record and memo buffers
// and set the file's pointer. The position is no longer inclusive afterwards, so the next step
// goes beyond this record.
void RecordFile::Server::take_row(const Result& r, int row, int seq, bool read) {
  const int64_t pointer = r.integer(row, 0);
  if (read) {
    rows_.read(server::Row(r, row), 1, file_.buffer_.data(), file_.memo().data());
    file_.pointer_ = pointer;
  }
  seq_ = seq;
  at_start_ = false;
  pos_pointer_ = pointer;
  pos_inclusive_ = false;
  if (seq != record_order()) {
    std::string_view k = r.bytes(row, 1 + static_cast<int>(rows_.columns().size()));
    pos_key_.assign(k.begin(), k.end());
  }
}

void RecordFile::Server::drop_live() {
  live_ = false;
  page_ = Result();
  next_limit_ = kFirstPage;
}

// Returns 1 when a row was taken, 0 when the query has none, -1 on an error.
int RecordFile::Server::start(Query q, bool forward, bool read, Status& error) {
  const int limit = std::max(next_limit_, kFirstPage);
  Result r;
  if (error = run_query(seq_, q, limit, r); !error.ok()) return -1;
  // The position is untouched when there is no row, so move can try a second query from the same
  // place.
  if (r.rows() == 0) {
    live_ = false;
    return 0;
  }
  take_row(r, 0, seq_, read);
  page_ = std::move(r);
  page_row_ = 0;
  page_limit_ = limit;
  // Pages double while the walk goes on, 32, 64, 128 and so on up to 2048, until drop_live goes
  // back to 32.
  next_limit_ = std::min(limit * 2, kLargestPage);
  live_ = true;
  live_forward_ = forward;
  live_same_key_ = q == kEqAfter || q == kEqBefore;
  live_since_ = std::chrono::steady_clock::now();
  return 1;
}

void RecordFile::Server::set_sequence(int seq) {
  seq_ = seq;
  at_start_ = true;
}

Status RecordFile::Server::set_bound(int seq, const unsigned char* key, int64_t pointer) {
  seq_ = seq;
  at_start_ = false;
  // A null key leaves the old value in pos_key_, which does no harm in record order, where the
  // queries use the pointer alone.
  if (key) pos_key_.assign(key, key + codecs_[seq].size());
  pos_pointer_ = pointer;
  pos_inclusive_ = true;
  return Status::Ok();
}

Status RecordFile::Server::move(bool forward, bool read) {
  if (seq_ < 0) return ErrorWith(ErrorCode::kOutOfOrder, "no sequence was set");
  const bool is_key = seq_ != record_order();
  Status error;
  int got;
  // A page serves only the direction it was fetched in and, outside grouped reads, only for the
  // time of kLiveCursor, since other sessions may change the rows meanwhile. Grouped reads see one
  // snapshot, in which a page cannot grow old.
  if (live_ && live_forward_ == forward &&
      (in_reads_ || std::chrono::steady_clock::now() - live_since_ < kLiveCursor)) {
    if (page_row_ + 1 < page_.rows()) {
      take_row(page_, ++page_row_, seq_, read);
      return Status::Ok();
    }
    // A full page may have cut the query short, a shorter one cannot: 32 rows at a limit of 32
    // mean asking again, 20 rows mean the query is done.
    const bool more = page_.rows() >= page_limit_;
    const bool was_same_key = live_same_key_;
    const int limit = next_limit_;
    live_ = false;
    page_ = Result();
    next_limit_ = limit;
    if (more) {
      // The page ended before the query: the next page from the position.
      got = start(forward ? kEqAfter : kEqBefore, forward, read, error);
      // The cut may fall among records with equal keys. The rest of these is asked for first and
      // the next key value only when none is left; going straight to it would leave them out.
      if (got == 0 && is_key) got = start(forward ? kGreater : kLess, forward, read, error);
    } else {
      // A short page of equal keys ends only that key value, so the walk goes on with the next
      // one. Any other short page ended the sequence itself.
      got = was_same_key && is_key ? start(forward ? kGreater : kLess, forward, read, error) : 0;
    }
  } else {
    drop_live();
    if (at_start_) {
      got = start(forward ? kFirst : kLast, forward, read, error);
    } else if (is_key && pos_pointer_ == kBeforeAll) {
      // kBeforeAll with a key places the position before all records of that value: going forward
      // starts with the value itself (>=), going back only with lesser ones.
      got = start(forward ? kNotLess : kLess, forward, read, error);
    } else {
      got = start(forward ? kEqAfter : kEqBefore, forward, read, error);
      if (got == 0 && is_key) got = start(forward ? kGreater : kLess, forward, read, error);
    }
  }
  if (got > 0) return Status::Ok();
  if (got == 0) return Status::Error(ErrorCode::kNotAvailable);
  return failed(error);
}

void RecordFile::Server::restore(Position p) {
  drop_live();
  seq_ = p.seq;
  at_start_ = p.at_start;
  pos_key_ = std::move(p.key);
  pos_pointer_ = p.pointer;
  pos_inclusive_ = p.inclusive;
}

Status RecordFile::Server::skip(int n) {
  Position saved = position();
  for (int i = 0; i < (n < 0 ? -n : n); ++i) {
    // The skip is all or nothing: if the fourth of five steps fails, the position returns to where
    // it stood before the first. The record buffer is not touched by any step.
    if (Status st = move(n > 0, false); !st.ok()) {
      restore(std::move(saved));
      return st;
    }
  }
  return Status::Ok();
}

bool RecordFile::Server::at_end(bool forward) {
  // The step is really taken, without reading the record, and then undone. restore also drops the
  // page it fetched, so the next move queries the server again.
  Position saved = position();
  Status st = move(forward, false);
  restore(std::move(saved));
  return !st.ok();
}

Status RecordFile::Server::get_by_key(int key) {
  const unsigned char* value = encode(key, file_.buffer_.data());
  const int size = codecs_[key].size();
  // The view leads into key_scratch_ and not into the record buffer, so it still holds the sought
  // value for got_.keep after take_row has overwritten the buffer.
  const std::string_view v(reinterpret_cast<const char*>(value), static_cast<size_t>(size));
  if (in_reads_) {
    // Within grouped reads the snapshot cannot change, so a value looked up before is answered
    // without the server. Misses are kept too, marked by pointer 0.
    if (const record_impl::GotMemo::Entry* got = got_.find(key, v)) {
      if (got->pointer == 0) return Status::Error(ErrorCode::kNotFound);
      std::copy(got->buffer.begin(), got->buffer.end(), file_.buffer_.begin());
      file_.pointer_ = got->pointer;
      seq_ = key;
      at_start_ = false;
      pos_pointer_ = got->pointer;
      pos_inclusive_ = false;
      pos_key_.assign(value, value + size);
      return Status::Ok();
    }
  }
  Position saved = position();
  seq_ = key;
  pos_key_.assign(value, value + size);
  // Starting before all pointers with a limit of 1 finds the lowest pointer among the records with
  // this key value, and the sequence can then go on through its equals.
  pos_pointer_ = kBeforeAll;
  pos_inclusive_ = false;
  Result r;
  Status st = run_query(key, kEqAfter, 1, r);
  if (!st.ok()) {
    restore(std::move(saved));
    return failed(st);
  }
  const bool found = r.rows() > 0;
  if (found)
    take_row(r, 0, key, true);
  else
    restore(std::move(saved));
  if (in_reads_) {
    if (found)
      got_.keep(key, v, file_.pointer_, file_.buffer_);
    else
      got_.keep(key, v, 0, {});
  }
  return found ? Status::Ok() : Status::Error(ErrorCode::kNotFound);
}

Status RecordFile::Server::get_by_pointer(Pointer pointer) {
  const int seq = seq_ < 0 ? record_order() : seq_;
  Position saved = position();
  // run_query takes the pointer from the position, so the position is borrowed for one query and
  // put back before the outcome is looked at. A miss or an error therefore leaves the sequence
  // where it was.
  pos_pointer_ = pointer;
  Result r;
  Status st = run_query(seq, kByPointer, 0, r);
  restore(std::move(saved));
  if (!st.ok()) return failed(st);
  if (r.rows() == 0) return Status::Error(ErrorCode::kNotFound);
  rows_.read(server::Row(r, 0), 1, file_.buffer_.data(), file_.memo().data());
  file_.pointer_ = pointer;
  const int key_col = 1 + static_cast<int>(rows_.columns().size());
  // A record whose current key is NULL has no place in that key's sequence: it is read, but the
  // position stays. Otherwise the sequence goes on from this record.
  if (seq == record_order() || !r.null(0, key_col)) take_row(r, 0, seq, false);
  return Status::Ok();
}

// ---- Grouped reads -------------------------------------------------------------

Status RecordFile::Server::begin_reads() {
  if (reads_grouped_) return ErrorWith(ErrorCode::kOutOfOrder, "the reads are grouped already");
  if (in_batch_) return ErrorWith(ErrorCode::kOutOfOrder, "a batch is open");
  // reads_grouped_ says that grouping is wanted, in_reads_ that its transaction is running. For a
  // file not yet open only the first is set, and ensure_open starts the transaction once the file
  // is open.
  reads_grouped_ = true;
  if (!open_) return Status::Ok();
  Status st = start_reads();
  if (!st.ok()) reads_grouped_ = false;
  return st;
}

// The snapshot is taken by the transaction's first statement, made at once.
Status RecordFile::Server::start_reads() {
  Status st = conn_.exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY; SELECT 1");
  if (!st.ok()) {
    (void)conn_.exec("ROLLBACK");
    return failed(st);
  }
  in_reads_ = true;
  return Status::Ok();
}

void RecordFile::Server::end_reads() {
  drop_live();
  if (in_reads_ && conn_.valid()) (void)conn_.exec("COMMIT");
  in_reads_ = reads_grouped_ = false;
  // The remembered lookups hold only for the snapshot that ended with the COMMIT; kept longer,
  // they could hide what other sessions have written since.
  got_.reset(key_count());
}

Status RecordFile::Server::refuse_in_reads() const {
  if (!in_reads_) return Status::Ok();
  return ErrorWith(ErrorCode::kOutOfOrder, "the file's reads are grouped");
}

}  // namespace dk
