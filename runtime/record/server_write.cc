// Writes, batches and builds of record files on a database server.
//
// A statement that fails inside a transaction spoils the whole transaction
// on the server, so the writes of a batch are written not to fail on a
// repeated key: an insert does nothing on a conflict, an update checks the
// unique keys first, and a write that did nothing tells 40 or 35.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "runtime/record/change_watch.h"
#include "runtime/record/field_types.h"
#include "runtime/record/file_schema.h"
#include "runtime/record/server_file.h"
#include "runtime/record/server_schema.h"

namespace dk {

using record_impl::ErrorWith;
using server::Params;
using server::Quote;
using server::Result;

namespace {

// Name of the meta entry that remembers the highest number handed out for a field. add_numbered()
// writes it and next_number() reads it, so both must build the name here.
std::string GivenName(const FieldDecl& field) { return "given " + std::string(field.name); }

// Rows a build reads at a time.
constexpr int kBuildChunk = 5000;

// Writes one bytea value as the server's hex form inside a line of COPY text. COPY takes a
// backslash as an escape, so two go out for the one the bytea input is to see: the bytes 41 0F
// become \\x410f in the line and \x410f at the column. Hex digits contain neither tab nor newline,
// so key bytes can't break the line apart.
void AppendHex(std::string& out, const unsigned char* p, int n) {
  static const char kHex[] = "0123456789abcdef";
  out += "\\\\x";
  for (int i = 0; i < n; ++i) {
    out += kHex[p[i] >> 4];
    out += kHex[p[i] & 15];
  }
}

}  // namespace

// ---- Statements -----------------------------------------------------------------

// Parameters of the row statements: the stored columns, then the kept keys.
Status RecordFile::Server::prepare_writes() {
  // The parameter numbers made here are a contract with bind_row(), row_params() and put(). With 3
  // stored columns and 2 kept keys, $1 to $3 are the columns, $4 and $5 the keys in declaration
  // order, and $6 the pointer of the update.
  const int ncols = static_cast<int>(rows_.columns().size());
  std::string names, params, sets;
  for (int c = 0; c < ncols; ++c) {
    const std::string name = Quote(rows_.columns()[c].name);
    const std::string param = "$" + std::to_string(c + 1);
    names += (c ? ", " : "") + name;
    params += (c ? ", " : "") + param;
    sets += (c ? ", " : "") + name + " = " + param;
  }
  std::string key_names, key_params, unique_taken;
  int param = ncols + 1;
  for (int k = 0; k < key_count(); ++k) {
    const KeyDecl& key = decl_.keys[k];
    // Only kept keys are written with the row. The columns of the other keys stay as they are,
    // NULL in a new row, until a build fills them.
    if (key.kind != KeyKind::kKey) continue;
    const std::string p = "$" + std::to_string(param++);
    key_names += ", " + key_column(k);
    key_params += ", " + p;
    sets += ", " + key_column(k) + " = " + p;
    // A repeated parameter such as $4 is one bound value used twice: once to set the key and once
    // to look for it in the other records.
    if (key.unique) unique_taken += (unique_taken.empty() ? "" : " OR ") + ("o." + key_column(k)) + " = " + p;
  }
  const std::string where = "$" + std::to_string(param);
  const std::string insert = "INSERT INTO " + table_ + "(" + names + key_names + ") VALUES(" +
                             params + key_params + ") ON CONFLICT DO NOTHING";
  std::string update = "UPDATE " + table_ + " SET " + sets + " WHERE pointer = " + where;
  // The check leaves out the record itself, so a put that doesn't change its unique key still goes
  // through. When another record holds the value the update touches no row instead of raising an
  // error, and the transaction of a batch stays usable.
  if (!unique_taken.empty())
    update += " AND NOT EXISTS (SELECT 1 FROM " + table_ + " o WHERE o.pointer <> " + where +
              " AND (" + unique_taken + "))";
  const std::string erase = "DELETE FROM " + table_ + " WHERE pointer = $1";
  // Names no key column, so the keys of an appended row are NULL. build_appended() finds the rows
  // it still has to index by that NULL, and a unique index does not take NULLs for repeats.
  const std::string append =
      "INSERT INTO " + table_ + "(" + names + ") VALUES(" + params + ")";
  Status st = prepared("insert", logged(false, insert));
  if (st.ok()) st = prepared("insert counted", logged(true, insert));
  if (st.ok()) st = prepared("update", logged(false, update));
  if (st.ok()) st = prepared("update counted", logged(true, update));
  if (st.ok()) st = prepared("erase", logged(false, erase));
  if (st.ok()) st = prepared("erase counted", logged(true, erase));
  if (st.ok()) st = prepared("append", logged(false, append));
  if (st.ok()) st = prepared("count", "SELECT count(*) FROM " + table_);
  if (st.ok())
    st = prepared("count change", "UPDATE " + meta_ +
                                      " SET value = (value::bigint + 1)::text WHERE name = 'changes'");
  // A statement of our own tables that does not prepare: the tables are not
  // what their meta table says.
  if (!st.ok() && !st.is(ErrorCode::kLocked) && !st.is(ErrorCode::kServerLost) &&
      !st.is(ErrorCode::kNotADataFile))
    st = ErrorWith(ErrorCode::kNotADataFile, st.text());
  return st;
}

// One statement that writes, logs the pointers it wrote with the file's
// count of changes (counting this change first when `count`), tells the
// stations that listen which file it wrote (change_watch.h), and returns
// those pointers: none when it wrote nothing.
std::string RecordFile::Server::logged(bool count, const std::string& write) const {
  // Inside a transaction that has counted its change already, the plain SELECT reads the count
  // that transaction set. The counting UPDATE runs to its end even when the write beside it does
  // nothing, so a refused insert or update may still raise the count.
  const std::string counted =
      count ? "UPDATE " + meta_ +
                  " SET value = (value::bigint + 1)::text WHERE name = 'changes' RETURNING "
                  "value::bigint AS change"
            : "SELECT value::bigint AS change FROM " + meta_ + " WHERE name = 'changes'";
  // The LEFT JOIN with coalesce logs the pointer with change 0 where the meta table has no
  // 'changes' entry, instead of losing it. A pointer written again moves to the newer change, so
  // the log has one row per pointer. The server runs a plain SELECT in a WITH only when something
  // reads it, so the EXISTS at the end is what makes pg_notify run; listeners get the message at
  // commit.
  return "WITH counted AS (" + counted + "), written AS (" + write +
         " RETURNING pointer), logged AS (INSERT INTO " + changed_ +
         " (pointer, change) SELECT w.pointer, coalesce(c.change, 0) FROM written w LEFT JOIN "
         "counted c ON true ON CONFLICT (pointer) DO UPDATE SET change = EXCLUDED.change "
         "RETURNING pointer), told AS (SELECT pg_notify(" + server::Literal(kChangesChannel) +
         ", " + server::Literal(decl_.file_name) + ")) SELECT pointer FROM logged WHERE EXISTS "
         "(SELECT 1 FROM told)";
}

// Every record of the file counts as changed: the log starts afresh at the
// next count.
Status RecordFile::Server::restart_change_log() {
  // The count must rise before it is noted as the start of the log. With changes at 41 it becomes
  // 42 and the log starts at 42, so a reader that last saw 41 is told its list is incomplete,
  // while one that starts from 42 can rely on the log.
  Status st = count_change();
  if (st.ok()) st = conn_.exec("DELETE FROM " + changed_);
  std::string changes;
  if (st.ok()) st = meta_value("changes", changes);
  if (st.ok()) st = set_meta("changes logged from", changes);
  return st;
}

// Tells which records were written after change `since`. The pointers include those of erased
// records, because an erase is logged like the other writes. `out` is set only on success.
Status RecordFile::Server::changes_since(int64_t since, ChangesSince* out) {
  if (Status st = ensure_open(); !st.ok()) return st;
  // One snapshot, so that the count and the log agree.
  const bool own = !in_batch_ && !in_reads_;
  // Inside a batch or grouped reads a transaction is open already and must not be ended here, so
  // the queries run in that one.
  if (own) {
    if (Status st = conn_.exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"); !st.ok())
      return failed(st);
  }
  ChangesSince result;
  std::string count, from;
  Status st = meta_value("changes", count);
  if (st.ok()) st = meta_value("changes logged from", from);
  if (st.ok()) st = meta_value("file id", result.file_id);
  result.changes = count.empty() ? 0 : std::stoll(count);
  // The log answers only for counts between its start and now. With a log from 10 and changes at
  // 15, since 12 gives the pointers of changes 13 to 15, since 15 gives a complete, empty list
  // without a query, and 9 or 16 give complete = false with no pointers. The caller must then take
  // the whole file as changed.
  result.complete = !from.empty() && since >= std::stoll(from) && since <= result.changes;
  if (st.ok() && result.complete && since < result.changes) {
    Params p(1);
    p.bind_int(1, since);
    Result r;
    st = conn_.run("SELECT pointer FROM " + changed_ + " WHERE change > $1", p, r);
    for (int i = 0; st.ok() && i < r.rows(); ++i) result.pointers.push_back(r.integer(i, 0));
  }
  // Runs after a failed query too: a COMMIT of a failed transaction ends it as a rollback, so the
  // connection is not left inside it.
  if (own) (void)conn_.exec("COMMIT");
  if (!st.ok()) return failed(st);
  *out = std::move(result);
  return Status::Ok();
}

// Must count exactly what bind_row() binds with keys; put() places the pointer in the parameter
// after these.
int RecordFile::Server::row_params() const {
  int n = static_cast<int>(rows_.columns().size());
  for (const auto& k : decl_.keys) n += k.kind == KeyKind::kKey;
  return n;
}

// Binds from the file's own record buffer and memo. Encoding the keys here also leaves them in
// key_scratch_, where position_at_written() picks them up after the write.
Status RecordFile::Server::bind_row(Params& p, int first, bool with_keys) {
  const std::byte* rec = file_.buffer_.data();
  rows_.bind(p, first, rec, file_.memo().data());
  if (!with_keys) return Status::Ok();
  int param = first + static_cast<int>(rows_.columns().size());
  for (int k = 0; k < key_count(); ++k) {
    if (decl_.keys[k].kind != KeyKind::kKey) continue;
    p.bind_blob_static(param++, encode(k, rec), codecs_[k].size());
  }
  return Status::Ok();
}

// A failed query reads as 0, the same as an empty file.
int64_t RecordFile::Server::count() {
  Result r;
  if (!conn_.run_prepared("count", Params(), r).ok()) return 0;
  return r.rows() > 0 ? r.integer(0, 0) : 0;
}

// The update locks the 'changes' row until the transaction ends, which is what makes writers of
// one file take turns. It therefore has to come before a transaction reads anything it bases its
// write on.
Status RecordFile::Server::count_change() {
  Result r;
  return conn_.run_prepared("count change", Params(), r);
}

// A write of several statements: outside a batch one transaction of its
// own that counts the change first (and so waits for the file's other
// writers); inside a batch part of the batch, which counted it already.
Status RecordFile::Server::begin_write() {
  if (in_batch_) return Status::Ok();
  Status st = conn_.exec("BEGIN");
  if (st.ok()) st = count_change();
  if (!st.ok()) {
    (void)conn_.exec("ROLLBACK");
    return failed(st);
  }
  return st;
}

// Ends what begin_write() began and takes the status of the work between them. Inside a batch
// nothing is committed or rolled back here, because end_batch() decides for the whole batch;
// outside, a failed COMMIT is rolled back and reported like a failed write.
Status RecordFile::Server::end_write(Status st) {
  if (in_batch_) return failed(st);
  if (st.ok()) st = conn_.exec("COMMIT");
  if (!st.ok()) (void)conn_.exec("ROLLBACK");
  return failed(st);
}

// Inserts the entry or replaces its value. It joins the transaction that is open, so the entry
// stands or falls with the writes around it.
Status RecordFile::Server::set_meta(const std::string& name, const std::string& value) {
  Params p(2);
  p.bind_text(1, name);
  p.bind_text(2, value);
  Result r;
  return conn_.run("INSERT INTO " + meta_ +
                       " VALUES ($1, $2) ON CONFLICT (name) DO UPDATE SET value = EXCLUDED.value",
                   p, r);
}

// A missing entry is no error: it gives an empty string and Ok. Callers test for empty where a
// missing entry matters.
Status RecordFile::Server::meta_value(const std::string& name, std::string& out) {
  Params p(1);
  p.bind_text(1, name);
  Result r;
  if (Status st = conn_.run("SELECT value FROM " + meta_ + " WHERE name = $1", p, r); !st.ok())
    return st;
  out = r.rows() > 0 ? std::string(r.bytes(0, 0)) : std::string();
  return Status::Ok();
}

// Puts the current sequence at the record just written. It reads the key out of key_scratch_, so
// it must follow a bind_row() with keys for that same record, with no other encoding in between.
void RecordFile::Server::position_at_written(int64_t pointer) {
  if (seq_ < 0) return;
  if (seq_ != record_order()) {
    // Writes do not compute the keys of this kind, so there is no new key to stand at and the
    // position stays where it was.
    if (decl_.keys[seq_].kind != KeyKind::kKey) return;
    const unsigned char* k = key_scratch_.data() + key_offset_[seq_];
    pos_key_.assign(k, k + codecs_[seq_].size());
  }
  at_start_ = false;
  pos_pointer_ = pointer;
  pos_inclusive_ = false;
}

// ---- Writes ---------------------------------------------------------------------

Status RecordFile::Server::insert(bool counted, Pointer& pointer) {
  Params p(row_params());
  (void)bind_row(p, 1, true);
  Result r;
  if (Status st = conn_.run_prepared(counted ? "insert counted" : "insert", p, r); !st.ok())
    return st;
  // The insert skips a row that conflicts, so no returned pointer means that a unique key was
  // taken. The statement itself succeeded, and a batch can go on.
  if (r.rows() == 0) return Status::Error(ErrorCode::kDuplicateKey);
  pointer = r.integer(0, 0);
  return Status::Ok();
}

Status RecordFile::Server::add() {
  if (Status st = refuse_in_reads(); !st.ok()) return st;
  Pointer written = 0;
  // Outside a batch the single statement is its own transaction and has to count its change; in a
  // batch begin_batch() did so. The file's pointer and position change only after success.
  if (Status st = insert(!in_batch_, written); !st.ok()) return failed(st);
  file_.pointer_ = written;
  position_at_written(written);
  return Status::Ok();
}

// Reads the stored column rather than a key, so appended records count before their keys are
// built. With no value in the column the answer is 0.
Status RecordFile::Server::highest(const FieldDecl& field, int64_t* highest) {
  int64_t value = 0;
  if (Status st = conn_.query_int("SELECT coalesce(max(" + Quote(field.name) + "), 0)::bigint FROM " +
                                      table_,
                                  Params(), value);
      !st.ok())
    return failed(st);
  *highest = value;
  return Status::Ok();
}

// The new number is one above the largest of three: the number in the file, the last one given
// out, and `above`. With 7 in the file, 9 given and above 5 it is 10; the given entry keeps 8 and
// 9 from being used again after their records were erased.
Status RecordFile::Server::next_number(int key, int32_t above, int64_t* number) {
  const KeyDecl& k = decl_.keys[key];
  const FieldDecl* field = decl_.field(k.components[0]);
  if (field == nullptr || k.kind != KeyKind::kKey)
    return ErrorWith(ErrorCode::kBadRequest, std::string(k.name) + " does not number records");
  const std::string column = key_column(key);
  int64_t in_file = 0, given = 0;
  // The last key in key order carries the highest value of its first component, so one step in the
  // index finds it. The server puts NULLs first in descending order, so without the IS NOT NULL an
  // appended row without keys would be the one found.
  Status st = conn_.query_int("SELECT coalesce((SELECT " + Quote(field->name) + " FROM " + table_ +
                                  " WHERE " + column + " IS NOT NULL ORDER BY " + column +
                                  " DESC LIMIT 1), 0)::bigint",
                              Params(), in_file);
  Params p(1);
  p.bind_text(1, GivenName(*field));
  if (st.ok())
    st = conn_.query_int("SELECT coalesce((SELECT value::bigint FROM " + meta_ +
                             " WHERE name = $1), 0)",
                         p, given);
  if (!st.ok()) return failed(st);
  const int64_t highest = std::max({in_file, given, static_cast<int64_t>(above)});
  // The result must fit the 32-bit field: 2147483646 still gives 2147483647, and after that
  // numbering ends with an error instead of wrapping around.
  if (highest >= std::numeric_limits<int32_t>::max())
    return Status::Error(ErrorCode::kDuplicateKey, "NO HIGHER NUMBER LEFT");
  *number = highest + 1;
  return Status::Ok();
}

// The count of the change comes first and holds every other writer of the
// file until the commit; the number read after it sees what they wrote.
Status RecordFile::Server::add_numbered(int key, int32_t above) {
  if (Status st = refuse_in_reads(); !st.ok()) return st;
  const FieldDecl* field = decl_.field(decl_.keys[key].components[0]);
  if (field == nullptr || field->type != FieldType::kLong)
    return ErrorWith(ErrorCode::kBadRequest,
                     std::string(decl_.keys[key].name) + " does not number records");
  std::byte* at = file_.buffer_.data() + field->offset;
  Long before;
  // The field's bytes are kept because the number has to be in the buffer before the row and its
  // keys are bound. If a later step fails they go back, and the caller's record is as it was.
  std::memcpy(before.bytes.data(), at, sizeof before.bytes);
  if (Status st = begin_write(); !st.ok()) return st;
  int64_t number = 0;
  Pointer written = 0;
  Status st = next_number(key, above, &number);
  if (st.ok()) {
    Long value;
    value.set(static_cast<int32_t>(number));
    std::memcpy(at, value.bytes.data(), sizeof value.bytes);
    // Uncounted, because begin_write() or begin_batch() has counted this change.
    st = insert(false, written);
  }
  // In the same transaction as the record: a rollback takes the number back together with the row,
  // and a committed row has its number noted.
  if (st.ok()) st = set_meta(GivenName(*field), std::to_string(number));
  st = end_write(st);
  if (!st.ok()) {
    std::memcpy(at, before.bytes.data(), sizeof before.bytes);
    return st;
  }
  file_.pointer_ = written;
  position_at_written(written);
  return Status::Ok();
}

// Rewrites the record at file_.pointer_ from the buffer; pointer 0 means no record is current. The
// buffer is not changed here, so after a failure the same call can be made again.
Status RecordFile::Server::put() {
  if (file_.pointer_ == 0) return Status::Error(ErrorCode::kNoRecord);
  if (Status st = refuse_in_reads(); !st.ok()) return st;
  const int used = row_params();
  Params p(used + 1);
  (void)bind_row(p, 1, true);
  p.bind_int(used + 1, file_.pointer_);
  Result r;
  if (Status st = conn_.run_prepared(in_batch_ ? "update" : "update counted", p, r); !st.ok())
    return failed(st);
  if (r.affected() == 0) {
    // Nothing written: the record is gone, or a unique key is taken.
    Params q(1);
    q.bind_int(1, file_.pointer_);
    int64_t present = 0;
    if (Status st = conn_.query_int("SELECT count(*) FROM " + table_ + " WHERE pointer = $1", q,
                                    present);
        !st.ok())
      return failed(st);
    return Status::Error(present ? ErrorCode::kDuplicateKey : ErrorCode::kNotFound);
  }
  position_at_written(file_.pointer_);
  return Status::Ok();
}

// Erases the record at file_.pointer_. The pointer then goes to 0, so a second erase() or a put()
// gets kNoRecord; the buffer keeps its contents.
Status RecordFile::Server::erase() {
  if (file_.pointer_ == 0) return Status::Error(ErrorCode::kNoRecord);
  if (Status st = refuse_in_reads(); !st.ok()) return st;
  Params p(1);
  p.bind_int(1, file_.pointer_);
  Result r;
  if (Status st = conn_.run_prepared(in_batch_ ? "erase" : "erase counted", p, r); !st.ok())
    return failed(st);
  if (r.affected() == 0) return Status::Error(ErrorCode::kNotFound);
  file_.pointer_ = 0;
  return Status::Ok();
}

// Adds the row without its keys, so repeated unique keys are not noticed here but at the next
// build. The sequence position is left alone.
Status RecordFile::Server::append() {
  if (Status st = refuse_in_reads(); !st.ok()) return st;
  // The mark is needed once, until a build clears it. It goes into the transaction of the first
  // append, so that rows without keys are not committed without the mark that tells of them.
  const bool mark = !stale_ && !stale_in_batch_;
  if (Status st = begin_write(); !st.ok()) return st;
  Status st;
  if (mark) st = set_meta("keys_stale", "1");
  if (st.ok()) st = maybe_set_indexes_aside();
  Result r;
  if (st.ok()) {
    Params p(static_cast<int>(rows_.columns().size()));
    (void)bind_row(p, 1, false);
    st = conn_.run_prepared("append", p, r);
  }
  if (Status end = end_write(st); !end.ok()) return end;
  // Inside a batch the mark is still uncommitted, so it is remembered apart: end_batch() turns it
  // into stale_ on commit and forgets it on failure.
  if (mark) {
    if (in_batch_)
      stale_in_batch_ = true;
    else
      stale_ = true;
  }
  ++appended_;
  file_.pointer_ = r.integer(0, 0);
  return Status::Ok();
}

// Drops the indexes of the keys that are not kept once the appends outgrow a share of what the
// file held before them. With 1000 records held and a share of 0.25 the indexes stay for 250
// appends and go at the 251st; in an empty file they go at the first. A negative share keeps them.
// The next build makes them again.
Status RecordFile::Server::maybe_set_indexes_aside() {
  if (indexes_aside_) return Status::Ok();
  if (appended_ == 0) held_before_appends_ = count();
  const double share = file_.dir().append_share();
  if (share < 0 || static_cast<double>(appended_ + 1) <=
                       share * static_cast<double>(held_before_appends_))
    return Status::Ok();
  std::vector<int> indexes;
  for (int k = 0; k < key_count(); ++k)
    if (decl_.keys[k].kind != KeyKind::kKey) indexes.push_back(k);
  if (Status st = drop_indexes(indexes); !st.ok()) return st;
  indexes_aside_ = true;
  return Status::Ok();
}

// The batch counts its change at once: from here on the file's other
// writers wait for its end, as they wait for a batch of a file.
Status RecordFile::Server::begin_batch() {
  if (Status st = refuse_in_reads(); !st.ok()) return st;
  if (in_batch_) return ErrorWith(ErrorCode::kOutOfOrder, "a batch is open already");
  if (Status st = begin_write(); !st.ok()) return st;
  // Set only after begin_write(), which would take the batch as open and begin no transaction if
  // the flag were set earlier.
  in_batch_ = true;
  return Status::Ok();
}

// The batch is over whether or not the commit succeeds, so a new one can begin after a failure.
Status RecordFile::Server::end_batch() {
  if (!in_batch_) return ErrorWith(ErrorCode::kOutOfOrder, "no batch is open");
  Status st = conn_.exec("COMMIT");
  if (!st.ok()) (void)conn_.exec("ROLLBACK");
  in_batch_ = false;
  if (st.ok() && stale_in_batch_) stale_ = true;
  // The rollback brings back indexes that were dropped during the batch. If they had been dropped
  // before it, the next append merely drops them again, which DROP INDEX IF EXISTS allows.
  if (!st.ok()) indexes_aside_ = false;
  stale_in_batch_ = false;
  return failed(st);
}

// Tells whether another record has the buffer's value of a unique kept key. The current record is
// left out by its pointer. The statement is prepared under a name of its own for each key, and a
// failed query answers false.
bool RecordFile::Server::duplicate(int key) {
  const KeyDecl& k = decl_.keys[key];
  if (!k.unique || k.kind != KeyKind::kKey) return false;
  const std::string name = "duplicate " + std::to_string(key);
  if (!prepared(name, "SELECT 1 FROM " + table_ + " WHERE " + key_column(key) +
                          " = $1 AND pointer <> $2 LIMIT 1")
           .ok())
    return false;
  Params p(2);
  p.bind_blob_static(1, encode(key, file_.buffer_.data()), codecs_[key].size());
  p.bind_int(2, file_.pointer_);
  Result r;
  return conn_.run_prepared(name, p, r).ok() && r.rows() > 0;
}

// ---- Builds -----------------------------------------------------------------------

std::vector<int> RecordFile::Server::all_keys() const { return record_impl::AllKeys(decl_); }

int RecordFile::Server::kept_key() const { return record_impl::KeptKey(decl_); }

// to_regclass gives NULL for an unknown name instead of an error, so asking does not spoil the
// build's transaction. The boolean comes back as one byte, 1 for true.
Status RecordFile::Server::index_present(int key, bool& present) {
  Params p(1);
  const std::string name = index_name(key);
  p.bind_text(1, name);
  Result r;
  if (Status st = conn_.run("SELECT to_regclass($1) IS NOT NULL", p, r); !st.ok()) return st;
  present = r.bytes(0, 0) == std::string_view("\1", 1);
  return Status::Ok();
}

Status RecordFile::Server::drop_indexes(const std::vector<int>& keys) {
  for (int k : keys)
    if (Status st = conn_.exec("DROP INDEX IF EXISTS " + index_name(k)); !st.ok()) return st;
  return Status::Ok();
}

// Reads the rows through a cursor, computes their key values here and
// writes them back in one statement from a scratch table filled by COPY.
Status RecordFile::Server::compute_keys(const std::vector<int>& keys, bool appended_only) {
  // Needs an open transaction, since the cursor lives only inside one and the scratch table is
  // dropped at its commit. begin_build() provides it.
  if (keys.empty()) return Status::Ok();
  std::string cols = "pointer";
  for (const auto& c : rows_.columns()) cols += ", " + Quote(c.name);
  std::string select = "SELECT " + cols + " FROM " + table_;
  // Rows that were added rather than appended have their kept keys, so a NULL in one kept key
  // picks out the appended ones.
  if (appended_only) select += " WHERE " + key_column(kept_key()) + " IS NULL";
  if (Status st = conn_.exec("DECLARE dk_scan NO SCROLL CURSOR FOR " + select); !st.ok()) return st;
  std::string lines;
  // The records are decoded into a buffer of the build's own, the memo behind the record, so the
  // caller's record buffer is left untouched.
  std::byte* rec = build_buffer_.data();
  char* memo = reinterpret_cast<char*>(rec + decl_.record_size);
  int64_t rows = 0;
  for (;;) {
    Result r;
    if (Status st = conn_.run("FETCH " + std::to_string(kBuildChunk) + " FROM dk_scan", Params(), r);
        !st.ok())
      return st;
    for (int i = 0; i < r.rows(); ++i) {
      // Column 0 is the pointer, so the stored columns start at 1, in the order of the column list
      // above.
      rows_.read(server::Row(r, i), 1, rec, memo);
      lines += std::to_string(r.integer(i, 0));
      for (int k : keys) {
        lines += '\t';
        AppendHex(lines, encode(k, rec), codecs_[k].size());
      }
      lines += '\n';
      ++rows;
    }
    // A short chunk is the end: 12000 rows come as 5000, 5000 and 2000. With exactly 10000 rows a
    // third, empty fetch ends the loop.
    if (r.rows() < kBuildChunk) break;
  }
  if (Status st = conn_.exec("CLOSE dk_scan"); !st.ok()) return st;
  if (rows == 0) return Status::Ok();
  std::string columns = "pointer bigint PRIMARY KEY", sets;
  for (size_t i = 0; i < keys.size(); ++i) {
    columns += ", k" + std::to_string(i) + " bytea";
    sets += (i ? ", " : "") + key_column(keys[i]) + " = s.k" + std::to_string(i);
  }
  Status st = conn_.exec("CREATE TEMP TABLE dk_keys (" + columns + ") ON COMMIT DROP");
  if (st.ok()) st = conn_.copy_in("COPY dk_keys FROM STDIN", lines);
  // Indexes that stay through the build meet a repeated value here; the
  // key is named before the update would fail on it.
  for (size_t i = 0; st.ok() && appended_only && i < keys.size(); ++i) {
    // The first half of the query finds a new value that another row of the file holds, the second
    // a value that occurs twice among the new rows. Indexes that are not unique can't fail and are
    // passed over.
    const KeyDecl& key = decl_.keys[keys[i]];
    if (!key.unique || key.kind != KeyKind::kKey) continue;
    const std::string ki = "s.k" + std::to_string(i);
    int64_t repeated = 0;
    st = conn_.query_int("SELECT count(*) FROM (SELECT 1 FROM dk_keys s JOIN " + table_ + " t ON t." +
                             key_column(keys[i]) + " = " + ki +
                             " AND t.pointer <> s.pointer UNION ALL SELECT 1 FROM dk_keys s GROUP BY " +
                             ki + " HAVING count(*) > 1) AS r",
                         Params(), repeated);
    if (st.ok() && repeated > 0)
      st = ErrorWith(ErrorCode::kDuplicateKey, std::string(decl_.prefix) + ":" + std::string(key.name));
  }
  Result r;
  if (st.ok())
    st = conn_.run("UPDATE " + table_ + " SET " + sets + " FROM dk_keys s WHERE " + table_ +
                       ".pointer = s.pointer",
                   Params(), r);
  // Dropped at once, not left to the commit, because a batch may run several builds in one
  // transaction and the next needs the name again.
  if (st.ok()) st = conn_.exec("DROP TABLE dk_keys");
  return st;
}

Status RecordFile::Server::make_indexes(const std::vector<int>& keys,
                                        std::vector<SetAsideRecord>* set_aside) {
  // Makes the missing indexes one after the other, so a key sees the table without the records
  // that an earlier key moved aside. Without a `set_aside` list a repeated value fails the build
  // with the key's name.
  for (int k : keys) {
    const KeyDecl& key = decl_.keys[k];
    bool present = false;
    if (Status st = index_present(k, present); !st.ok()) return st;
    if (present) continue;
    const bool unique = key.unique && key.kind == KeyKind::kKey;
    if (unique && set_aside != nullptr) {
      if (Status st = set_aside_repeats(k, *set_aside); !st.ok()) return st;
    }
    Status st = conn_.exec(server_schema::CreateKeyIndex(decl_, key));
    if (st.is(ErrorCode::kDuplicateKey))
      return ErrorWith(ErrorCode::kDuplicateKey,
                       std::string(decl_.prefix) + ":" + std::string(key.name));
    if (!st.ok()) return st;
  }
  return Status::Ok();
}

// Rebuilds one key, or all of them when only_key is negative. The indexes go first, so the update
// of the key columns neither maintains them nor fails on a repeated value.
Status RecordFile::Server::fill_keys(int only_key, std::vector<SetAsideRecord>* set_aside) {
  std::vector<int> keys = only_key < 0 ? all_keys() : std::vector<int>{only_key};
  Status st = drop_indexes(keys);
  if (st.ok()) st = compute_keys(keys, false);
  if (st.ok()) st = make_indexes(keys, set_aside);
  return st;
}

// The records after the first of each value of key `key`, in record order,
// move (whole rows) into the set-aside table and are read into `set_aside`.
Status RecordFile::Server::set_aside_repeats(int key, std::vector<SetAsideRecord>& set_aside) {
  const std::string kc = key_column(key);
  // row_number counts the records of a value by pointer: with pointers 3, 8 and 11 under one
  // value, 3 stays and 8 and 11 are listed. Rows without a key are not compared. The list is fixed
  // in a table because reading, copying and deleting must all work on the same records.
  Status st = conn_.exec(
      "CREATE TABLE IF NOT EXISTS " + aside_ + " (LIKE " + table_ + ");"
      "CREATE TEMP TABLE dk_repeats ON COMMIT DROP AS SELECT pointer FROM (SELECT pointer, "
      "row_number() OVER (PARTITION BY " + kc + " ORDER BY pointer) AS n FROM " + table_ +
      " WHERE " + kc + " IS NOT NULL) AS r WHERE n > 1");
  std::string cols = "pointer";
  for (const auto& c : rows_.columns()) cols += ", " + Quote(c.name);
  Result r;
  if (st.ok())
    st = conn_.run("SELECT " + cols + " FROM " + table_ +
                       " WHERE pointer IN (SELECT pointer FROM dk_repeats) ORDER BY pointer",
                   Params(), r);
  if (!st.ok()) return st;
  std::byte* rec = build_buffer_.data();
  char* memo = reinterpret_cast<char*>(rec + decl_.record_size);
  for (int i = 0; i < r.rows(); ++i) {
    rows_.read(server::Row(r, i), 1, rec, memo);
    // The caller's copy is the record_size bytes without the memo; the set-aside table receives
    // the whole row.
    set_aside.push_back({.key = key, .record = {rec, rec + decl_.record_size}});
  }
  // The rows are copied before they are deleted. The list is dropped so that the next key with
  // repeats can make its own in the same transaction.
  return conn_.exec("INSERT INTO " + aside_ + " SELECT * FROM " + table_ +
                    " WHERE pointer IN (SELECT pointer FROM dk_repeats);"
                    "DELETE FROM " + table_ + " WHERE pointer IN (SELECT pointer FROM dk_repeats);"
                    "DROP TABLE dk_repeats");
}

// A file whose changes were never counted starts counting here.
Status RecordFile::Server::mark_built(const std::vector<int>& keys) {
  if (Status st = conn_.exec("INSERT INTO " + meta_ + " VALUES ('changes', '0') ON CONFLICT DO NOTHING");
      !st.ok())
    return st;
  // The count stored with a key says at which state of the file its index was filled.
  // build_index() compares the two, so this must run after anything in the build that raises the
  // count.
  std::string changes;
  if (Status st = meta_value("changes", changes); !st.ok()) return st;
  for (int k : keys) {
    if (decl_.keys[k].kind == KeyKind::kKey) continue;
    if (Status st = set_meta("built " + std::string(decl_.keys[k].name), changes); !st.ok())
      return st;
  }
  return Status::Ok();
}

// Moves the rows into a table of the current declaration, keeping every
// column whose name is still declared (converted where its type changed).
Status RecordFile::Server::migrate() {
  // Replaces the table by a copy in the new layout. The key columns are not copied, so fill_keys()
  // has to follow in the same build.
  Params p(1);
  p.bind_text(1, decl_.file_name);
  Result info;
  if (Status st = conn_.run(
          "SELECT column_name::text FROM information_schema.columns WHERE table_schema = "
          "current_schema() AND table_name = $1",
          p, info);
      !st.ok())
    return st;
  std::string kept = "pointer", converted = "pointer";
  for (const auto& c : rows_.columns())
    for (int i = 0; i < info.rows(); ++i) {
      std::string_view old = info.bytes(i, 0);
      // Column names are matched without regard to case; the new table gets the declared spelling
      // and the old one is read by its own.
      if (old.size() != c.name.size() || strncasecmp(old.data(), c.name.data(), old.size()) != 0)
        continue;
      kept += ", " + Quote(c.name);
      converted += ", " + Quote(old);
    }
  const std::string renamed = Quote(std::string(decl_.file_name) + " new");
  std::string sql = server_schema::CreateRecordsTable(decl_, rows_, renamed);
  sql += "INSERT INTO " + renamed + "(" + kept + ") SELECT " + converted + " FROM " + table_ + ";\n";
  sql += "DROP TABLE " + table_ + ";\n";
  sql += "ALTER TABLE " + renamed + " RENAME TO " + table_ + ";\n";
  // The copied rows bring their pointers along, so the new table's sequence knows nothing of them
  // and would hand them out again. With a highest pointer of 41 it is set to 42, and the false
  // makes 42 itself the next one given.
  sql += "SELECT setval(pg_get_serial_sequence(" + server::Literal(table_) +
         ", 'pointer'), (SELECT coalesce(max(pointer), 0) + 1 FROM " + table_ + "), false);\n";
  if (Status st = conn_.exec(sql); !st.ok()) return st;
  return set_meta("fingerprint", schema::Fingerprint(decl_));
}

// A build is one transaction that holds the file's other writers (and
// builds) until its end; inside a batch a savepoint of it, so that a failed
// build leaves the batch's other writes as they were.
Status RecordFile::Server::begin_build() {
  Status st = conn_.exec(in_batch_ ? "SAVEPOINT dk_build" : "BEGIN");
  // Takes the lock on the row that writers update, without raising the count: a build by itself
  // changes no record.
  if (st.ok())
    st = conn_.exec("SELECT value FROM " + meta_ + " WHERE name = 'changes' FOR UPDATE");
  return st;
}

Status RecordFile::Server::end_build(Status st) {
  if (st.ok()) st = conn_.exec(in_batch_ ? "RELEASE dk_build" : "COMMIT");
  // ROLLBACK TO undoes the build but keeps the savepoint, so it is released as well and the batch
  // goes on without it.
  if (!st.ok()) (void)conn_.exec(in_batch_ ? "ROLLBACK TO dk_build; RELEASE dk_build" : "ROLLBACK");
  return failed(st);
}

Status RecordFile::Server::build_all(Repeats repeats, std::vector<SetAsideRecord>& set_aside) {
  if (Status st = refuse_in_reads(); !st.ok()) return st;
  // Collected apart and handed over after the commit, so a failed build does not report records as
  // moved that are still in the file.
  std::vector<SetAsideRecord> moved;
  Status st = begin_build();
  if (st.ok() && needs_migration_) st = migrate();
  if (st.ok()) st = fill_keys(-1, repeats == Repeats::kSetAside ? &moved : nullptr);
  // Records moved aside or columns dropped change what the file holds.
  if (st.ok() && (needs_migration_ || !moved.empty())) st = restart_change_log();
  if (st.ok()) st = set_meta("keys_stale", "0");
  if (st.ok()) st = mark_built(all_keys());
  if (st = end_build(st); !st.ok()) return st;
  set_aside = std::move(moved);
  if (needs_migration_) {
    needs_migration_ = false;
    // The prepared statements were made for the table that migrate() dropped. Both the server's
    // and our own list of them are cleared, or prepare_writes() could meet the old names.
    prepared_.clear();
    (void)conn_.exec("DEALLOCATE ALL");
    if (Status p = prepare_writes(); !p.ok()) return p;
  }
  stale_ = stale_in_batch_ = false;
  appended_ = 0;
  indexes_aside_ = false;
  return Status::Ok();
}

// Gives keys to the appended records alone. Without a kept key those records can't be told apart,
// and a table in an old layout must be moved first, so both cases take the full build.
Status RecordFile::Server::build_appended() {
  const int kept = kept_key();
  if (needs_migration_ || kept < 0) {
    std::vector<SetAsideRecord> none;
    return build_all(Repeats::kFail, none);
  }
  if (Status st = refuse_in_reads(); !st.ok()) return st;
  Status st = begin_build();
  int64_t appended = 0;
  if (st.ok())
    st = conn_.query_int("SELECT count(*) FROM " + table_ + " WHERE " + key_column(kept) + " IS NULL",
                         Params(), appended);
  // Of 1200 rows with 400 appended, 800 were held before. With a share of 0.25 the limit is 200,
  // so all indexes are dropped and made anew after the fill; up to 200 they stay and take the new
  // keys one by one. A negative share keeps them.
  const int64_t held = st.ok() ? count() - appended : 0;
  const double share = file_.dir().append_share();
  const std::vector<int> keys = all_keys();
  if (st.ok() && share >= 0 && static_cast<double>(appended) > share * static_cast<double>(held))
    st = drop_indexes(keys);
  if (st.ok()) st = compute_keys(keys, true);
  // Makes just the indexes that are missing, whether dropped above or by
  // maybe_set_indexes_aside(). No list is passed, so repeats fail the build and the rollback
  // leaves the rows as appended.
  if (st.ok()) st = make_indexes(keys, nullptr);
  if (st.ok()) st = set_meta("keys_stale", "0");
  if (st = end_build(st); !st.ok()) return st;
  stale_ = stale_in_batch_ = false;
  appended_ = 0;
  indexes_aside_ = false;
  return Status::Ok();
}

// Brings one key that writes do not keep up to date. It is rebuilt whole unless the count stored
// at its last build equals the file's count now: built at 12 and changes at 12 returns at once,
// changes at 13 rebuilds. A file without a count is rebuilt each time it gets here, and
// mark_built() then starts the count.
Status RecordFile::Server::build_index(int key) {
  if (decl_.keys[key].kind == KeyKind::kKey) return Status::Ok();
  if (Status st = refuse_in_reads(); !st.ok()) return st;
  std::string changes, built;
  Status st = meta_value("changes", changes);
  if (st.ok()) st = meta_value("built " + std::string(decl_.keys[key].name), built);
  if (!st.ok()) return failed(st);
  if (!changes.empty() && changes == built) return Status::Ok();
  st = begin_build();
  if (st.ok()) st = fill_keys(key, nullptr);
  if (st.ok()) st = mark_built({key});
  return end_build(st);
}

}  // namespace dk
