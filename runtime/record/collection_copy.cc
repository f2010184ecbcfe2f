// Copies between a folder's files (file_schema.h) and a server's tables
// (server_schema.h): the same columns under other table names.
#include "runtime/record/collection_copy.h"

#include <filesystem>
#include <functional>
#include <string>

#include "runtime/record/file_schema.h"
#include "runtime/record/row_codec.h"
#include "runtime/record/server_db.h"
#include "runtime/record/server_schema.h"
#include "runtime/record/sqlite_db.h"

namespace dk {

namespace {

using server::Quote;

enum class Kind { kInt, kReal, kText, kBlob };

struct Column {
  std::string name;  // quoted
  Kind kind;
};

// Which member holds the value follows from the column's Kind, not from the Value: i for kInt, r
// for kReal, s for text and blobs alike. When `null` is set the others may still hold an earlier
// row's value, since the readers reuse one Row.
struct Value {
  bool null = false;
  int64_t i = 0;
  double r = 0;
  std::string s;
};
using Row = std::vector<Value>;
using EachRow = std::function<Status(const Row&)>;

// One table of a data file, as the folder and the server name it.
struct Table {
  std::string in_file;
  std::string on_server;
  std::vector<Column> columns;
  bool records = false;   // the records table: read in pages of pointers, and counted
  bool optional = false;  // a file may lack it
};

// A type that is none of the three named is carried as text.
Kind KindOf(std::string_view sql_type) {
  if (sql_type == "INTEGER") return Kind::kInt;
  if (sql_type == "REAL") return Kind::kReal;
  if (sql_type == "BLOB") return Kind::kBlob;
  return Kind::kText;
}

// The pointer must stay the first column: ReadServerTable takes row[0] as the place to go on from.
// Field columns follow, then the stored key values, which are copied as they are instead of being
// computed again.
std::vector<Column> RecordColumns(const FileDecl& decl) {
  RowCodec rows(decl);
  std::vector<Column> columns{{"pointer", Kind::kInt}};
  for (const auto& c : rows.columns()) columns.push_back({Quote(c.name), KindOf(c.sql_type)});
  for (const KeyDecl& key : decl.keys) columns.push_back({schema::KeyColumn(key), Kind::kBlob});
  return columns;
}

// Meta first: the records' copy checks nothing of it, the rest follows.
std::vector<Table> TablesOf(const FileDecl& decl) {
  const std::vector<Column> records = RecordColumns(decl);
  return {
      {.in_file = "dk_meta",
       .on_server = server_schema::MetaName(decl),
       .columns = {{"name", Kind::kText}, {"value", Kind::kText}}},
      {.in_file = "records",
       .on_server = server_schema::RecordsName(decl),
       .columns = records,
       .records = true},
      {.in_file = "dk_changed",
       .on_server = server_schema::ChangedName(decl),
       .columns = {{"pointer", Kind::kInt}, {"change", Kind::kInt}},
       .optional = true},
      {.in_file = "dk_set_aside",
       .on_server = server_schema::AsideName(decl),
       .columns = records,
       .optional = true},
  };
}

// Both sides select and insert with this one list, so position c in a Row means the same column
// everywhere.
std::string ColumnList(const Table& t) {
  std::string list;
  for (const Column& c : t.columns) list += (list.empty() ? "" : ", ") + c.name;
  return list;
}

// The server's meta table holds the format of its tables as well; a file
// keeps its format in its header.
bool IsServerOwn(const Table& t, const Row& row) {
  return t.in_file == "dk_meta" && row[0].s == "format";
}

// Keeps the error code, so callers can still test for it, and puts the file's name before the
// text.
Status Named(const FileDecl& decl, const Status& st) {
  return Status::Error(st.code(), std::string(decl.file_name) + ": " + st.text());
}

// ---- The folder's side ------------------------------------------------------------

Status SqliteHas(sqlite::Db& db, const std::string& table, bool& has) {
  sqlite::Stmt stmt;
  if (Status st = db.prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1", stmt);
      !st.ok())
    return st;
  stmt.bind_text(1, table);
  has = stmt.step() == SQLITE_ROW;
  return Status::Ok();
}

// Hands the rows to `each` one at a time, in one Row that is overwritten for the next, so `each`
// must copy what it keeps. An error from `each` ends the reading and is returned.
Status ReadFileTable(sqlite::Db& db, const Table& t, const EachRow& each) {
  sqlite::Stmt stmt;
  if (Status st = db.prepare("SELECT " + ColumnList(t) + " FROM " + t.in_file +
                                 (t.records ? " ORDER BY pointer" : ""),
                             stmt);
      !st.ok())
    return st;
  Row row(t.columns.size());
  int rc;
  while ((rc = stmt.step()) == SQLITE_ROW) {
    for (size_t c = 0; c < t.columns.size(); ++c) {
      Value& v = row[c];
      const int col = static_cast<int>(c);
      v.null = stmt.column_type(col) == SQLITE_NULL;
      if (v.null) continue;
      switch (t.columns[c].kind) {
        case Kind::kInt: v.i = stmt.column_int(col); break;
        case Kind::kReal: v.r = stmt.column_double(col); break;
        default: v.s.assign(stmt.column_bytes(col)); break;
      }
    }
    if (Status st = each(row); !st.ok()) return st;
  }
  // The loop ends on any code but SQLITE_ROW; only SQLITE_DONE means that the table was read to
  // its end.
  if (rc != SQLITE_DONE) return sqlite::ToStatus(rc, db.error_text());
  return Status::Ok();
}

// Prepares one INSERT in start() and runs it again for each row. start() must succeed before the
// first add(), and the Db must outlive the inserter, which keeps a pointer to it.
class FileInserter {
 public:
  Status start(sqlite::Db& db, const Table& t) {
    std::string params;
    // Numbers the parameters from 1, as SQLite does: three columns give "?1, ?2, ?3".
    for (size_t c = 0; c < t.columns.size(); ++c)
      params += (c ? ", ?" : "?") + std::to_string(c + 1);
    db_ = &db;
    return db.prepare("INSERT INTO " + t.in_file + "(" + ColumnList(t) + ") VALUES(" + params + ")",
                      stmt_);
  }
  Status add(const Table& t, const Row& row) {
    // SQLite refuses new bindings on a statement that was stepped and not reset, so each row must
    // leave it reset for the next.
    sqlite::Scope reset(stmt_);
    for (size_t c = 0; c < row.size(); ++c) {
      const int p = static_cast<int>(c + 1);
      const Value& v = row[c];
      if (v.null) {
        stmt_.bind_null(p);
        continue;
      }
      switch (t.columns[c].kind) {
        case Kind::kInt: stmt_.bind_int(p, v.i); break;
        case Kind::kReal: stmt_.bind_double(p, v.r); break;
        case Kind::kText: stmt_.bind_text(p, v.s); break;
        // The row outlives the step below, so its bytes stay in place while SQLite reads them.
        case Kind::kBlob: stmt_.bind_blob_static(p, v.s.data(), static_cast<int>(v.s.size())); break;
      }
    }
    if (int rc = stmt_.step(); rc != SQLITE_DONE) return sqlite::ToStatus(rc, db_->error_text());
    return Status::Ok();
  }

 private:
  sqlite::Db* db_ = nullptr;
  sqlite::Stmt stmt_;
};

// ---- The server's side --------------------------------------------------------------

Status ServerHas(server::Conn& conn, const std::string& table, bool& has) {
  server::Params p(1);
  p.bind_text(1, table);
  server::Result r;
  // to_regclass gives NULL for a name that does not exist. An error instead would abort the
  // transaction the callers have open.
  if (Status st = conn.run("SELECT to_regclass($1) IS NOT NULL", p, r); !st.ok()) return st;
  // In PostgreSQL's binary format a boolean is one byte, 1 for true.
  has = r.bytes(0, 0) == std::string_view("\1", 1);
  return Status::Ok();
}

// Bounds how many records one result holds in memory.
constexpr int kPageRows = 5000;

// Reads the records table page by page, each page starting after the last pointer seen, so no page
// has to skip over earlier rows. With 12000 records the pages hold 5000, 5000 and 2000 rows, and
// the short one ends the loop; with exactly 5000, a second, empty page does. Other tables come in
// a single query without parameters.
Status ReadServerTable(server::Conn& conn, const Table& t, const EachRow& each) {
  const std::string select = "SELECT " + ColumnList(t) + " FROM " + t.on_server;
  Row row(t.columns.size());
  // The first page asks for pointers above 0.
  int64_t after = 0;
  for (;;) {
    server::Params p(t.records ? 2 : 0);
    if (t.records) {
      p.bind_int(1, after);
      p.bind_int(2, kPageRows);
    }
    server::Result r;
    if (Status st = conn.run(
            t.records ? select + " WHERE pointer > $1 ORDER BY pointer LIMIT $2" : select, p, r);
        !st.ok())
      return st;
    for (int i = 0; i < r.rows(); ++i) {
      const server::Row columns(r, i);
      for (size_t c = 0; c < t.columns.size(); ++c) {
        Value& v = row[c];
        const int col = static_cast<int>(c);
        v.null = r.null(i, col);
        if (v.null) continue;
        switch (t.columns[c].kind) {
          case Kind::kInt: v.i = r.integer(i, col); break;
          case Kind::kReal: v.r = r.real(i, col); break;
          default: v.s.assign(columns.column_bytes(col)); break;
        }
      }
      if (Status st = each(row); !st.ok()) return st;
      // The rows come in pointer order, so the last one leaves the page's highest pointer here.
      if (t.records) after = row[0].i;
    }
    if (!t.records || r.rows() < kPageRows) return Status::Ok();
  }
}

// Rows gathered into statements of many rows each: one round trip per
// statement, not per row.
class ServerInserter {
 public:
  // PostgreSQL takes at most 65535 parameters in a statement, and each value is one. Aiming at
  // 20000 stays well below that: 8 columns give 2500 rows a statement. The connection and the
  // table are held by reference and must outlive the inserter.
  ServerInserter(server::Conn& conn, const Table& t)
      : conn_(conn), table_(t), per_statement_(std::max<int>(1, 20000 / static_cast<int>(t.columns.size()))) {}
  // Sends the rows only when a statement is full, so the caller must call flush() after the last
  // row or the remainder is lost. An error returned here may concern rows added earlier.
  Status add(const Row& row) {
    rows_.push_back(row);
    return static_cast<int>(rows_.size()) >= per_statement_ ? flush() : Status::Ok();
  }
  Status flush() {
    if (rows_.empty()) return Status::Ok();
    const int width = static_cast<int>(table_.columns.size());
    server::Params p(width * static_cast<int>(rows_.size()));
    std::string values;
    // Runs on across the rows, as each value has a parameter of its own: two rows of two columns
    // give "($1, $2), ($3, $4)".
    int n = 1;
    for (const Row& row : rows_) {
      values += values.empty() ? "(" : ", (";
      for (int c = 0; c < width; ++c, ++n) {
        values += (c ? ", $" : "$") + std::to_string(n);
        const Value& v = row[static_cast<size_t>(c)];
        if (v.null) {
          p.bind_null(n);
          continue;
        }
        switch (table_.columns[static_cast<size_t>(c)].kind) {
          case Kind::kInt: p.bind_int(n, v.i); break;
          case Kind::kReal: p.bind_double(n, v.r); break;
          case Kind::kText: p.bind_text(n, v.s); break;
          case Kind::kBlob: p.bind_blob(n, v.s); break;
        }
      }
      values += ")";
    }
    server::Result r;
    // Without OVERRIDING SYSTEM VALUE, PostgreSQL refuses given values for an identity column that
    // is always generated; the copy must keep each record's pointer.
    Status st = conn_.run("INSERT INTO " + table_.on_server + " (" + ColumnList(table_) +
                              ") OVERRIDING SYSTEM VALUE VALUES " + values,
                          p, r);
    // The rows are dropped even when the statement failed, so a second flush() does not send them
    // again.
    rows_.clear();
    return st;
  }

 private:
  server::Conn& conn_;
  const Table& table_;
  const int per_statement_;
  std::vector<Row> rows_;
};

Status Connect(DataDir& dir, server::Conn& conn) {
  if (!dir.refusal().ok()) return dir.refusal();
  return conn.connect(dir.database(), dir.lock_timeout_ms());
}

// The files of `files` that `from` holds, each checked as a program opens it.
Status Sources(DataDir& from, std::span<const FileDecl* const> files,
               std::vector<const FileDecl*>& sources) {
  // Opening is the check: it brings out a wrong declaration or stale keys. The file is closed
  // again at once, since the copy opens it in its own way later. A file that `from` lacks is
  // passed over and is no error.
  for (const FileDecl* decl : files) {
    RecordFile file(*decl, from);
    Status st = file.open();
    file.close();
    if (st.is(ErrorCode::kFileNotFound)) continue;
    if (st.is(ErrorCode::kRebuildKeys))
      return Status::Error(ErrorCode::kRebuildKeys,
                           std::string(decl->file_name) +
                               ": its keys must be rebuilt first (Rebuild Files in veld's set-up "
                               "menu)");
    if (!st.ok()) return Named(*decl, st);
    sources.push_back(decl);
  }
  return Status::Ok();
}

// Compares addresses, not file names: the caller must name a file by the same FileDecl object in
// every list.
bool Listed(const std::vector<const FileDecl*>& list, const FileDecl* decl) {
  return std::find(list.begin(), list.end(), decl) != list.end();
}

// Removes a file's tables as `replace` allows, refusing (40) what it does not.
Status ClearOnServer(server::Conn& conn, const FileDecl& decl, CollectionCopy::Replace replace) {
  // REQUIRES: a transaction open on `conn`. LOCK TABLE works only inside one and holds until its
  // end, and a rollback must be able to bring the dropped tables back.
  bool has_records = false, has_meta = false;
  const std::string records = server_schema::RecordsName(decl);
  if (Status st = ServerHas(conn, records, has_records); !st.ok()) return st;
  if (Status st = ServerHas(conn, server_schema::MetaName(decl), has_meta); !st.ok()) return st;
  if (!has_records && !has_meta) return Status::Ok();
  const Status refused = Status::Error(
      ErrorCode::kDuplicateKey, "the database holds a collection (table " + records + ")");
  if (replace == CollectionCopy::Replace::kNone) return refused;
  // A meta table without a records table has no records to count, so kEmpty drops it as kAll does.
  if (replace == CollectionCopy::Replace::kEmpty && has_records) {
    // Locked first: no station adds a record between the look and the drop.
    int64_t held = 0;
    Status st = conn.exec("LOCK TABLE " + records + " IN ACCESS EXCLUSIVE MODE");
    if (st.ok()) st = conn.query_int("SELECT count(*) FROM " + records, server::Params(), held);
    if (!st.ok()) return st;
    if (held > 0)
      return Status::Error(ErrorCode::kDuplicateKey,
                           "the database holds " + std::to_string(held) +
                               (held == 1 ? " record" : " records") + " of it");
  }
  // One of the two main tables may be missing, and the change log and the set-aside table are
  // optional, hence IF EXISTS.
  return conn.exec("DROP TABLE IF EXISTS " + records + ", " + server_schema::MetaName(decl) +
                   ", " + server_schema::ChangedName(decl) + ", " +
                   server_schema::AsideName(decl));
}

// Copies one file inside the caller's transaction: makes the tables, fills them in the order of
// TablesOf, then sets the pointer sequence. REQUIRES: the file's old tables are gone from the
// server.
Status FileOntoServer(DataDir& from, const FileDecl& decl, server::Conn& conn, int64_t* records) {
  sqlite::Db db;
  if (Status st = db.open(from.file_path(decl.file_name), SQLITE_OPEN_READONLY, from.sqlite_vfs());
      !st.ok())
    return st;
  sqlite3_busy_timeout(db.get(), from.lock_timeout_ms());
  // One read transaction over all tables: another program writing in between cannot make the meta
  // entries disagree with the records.
  if (Status st = db.exec("BEGIN"); !st.ok()) return st;
  if (Status st = conn.exec(server_schema::CreateAll(decl, RowCodec(decl))); !st.ok()) return st;
  for (const Table& t : TablesOf(decl)) {
    bool has = true;
    if (t.optional) {
      if (Status st = SqliteHas(db, t.in_file, has); !st.ok()) return st;
      if (!has) continue;
    }
    if (t.in_file == "dk_set_aside") {
      // Plain LIKE takes over column names, types and NOT NULL, but no identity, index or key, so
      // the set-aside rows bring their own pointers.
      if (Status st = conn.exec("CREATE TABLE " + t.on_server + " (LIKE " +
                                server_schema::RecordsName(decl) + ")");
          !st.ok())
        return st;
    }
    if (t.in_file == "dk_meta") {
      // Rows that the new meta table starts with give way to the file's own entries. The format
      // row stays, because it describes the server's tables and not the file.
      if (Status st = conn.exec("DELETE FROM " + t.on_server + " WHERE name <> 'format'"); !st.ok())
        return st;
    }
    ServerInserter into(conn, t);
    Status st = ReadFileTable(db, t, [&](const Row& row) {
      if (t.records) ++*records;
      return into.add(row);
    });
    // Sends the last rows, which did not fill a statement.
    if (st.ok()) st = into.flush();
    if (!st.ok()) return st;
  }
  // New records are numbered on from the highest pointer copied.
  const std::string table = server_schema::RecordsName(decl);
  // The false makes the next number exactly the one set, not the one after it: a highest pointer
  // of 7 gives 8 to the next record, and an empty table starts at 1.
  return conn.exec("SELECT setval(pg_get_serial_sequence(" + server::Literal(table) +
                   ", 'pointer'), (SELECT coalesce(max(pointer), 0) + 1 FROM " + table +
                   "), false)");
}

Status OntoServer(DataDir& from, DataDir& to, const std::vector<const FileDecl*>& sources,
                  const CollectionCopy& how, std::vector<CopiedFile>* copied) {
  server::Conn conn;
  if (Status st = Connect(to, conn); !st.ok()) return st;
  // From here `st` carries the first failure, and each later step runs only while it is ok. Tables
  // dropped and made before COMMIT all come back or vanish with ROLLBACK.
  Status st = conn.exec("BEGIN");
  // Files to be removed that are also copied are left to the loop below, which clears them with
  // kAll whatever how.replace says.
  for (const FileDecl* decl : how.remove)
    if (st.ok() && !Listed(sources, decl))
      st = ClearOnServer(conn, *decl, CollectionCopy::Replace::kAll);
  std::vector<CopiedFile> done;
  for (const FileDecl* decl : sources) {
    if (!st.ok()) break;
    st = ClearOnServer(conn, *decl,
                       Listed(how.remove, decl) ? CollectionCopy::Replace::kAll : how.replace);
    int64_t records = 0;
    if (st.ok()) st = FileOntoServer(from, *decl, conn, &records);
    if (!st.ok()) st = Named(*decl, st);
    // A failed file is listed too, but `done` reaches the caller only after COMMIT succeeded.
    done.push_back({decl, records});
  }
  if (st.ok()) st = conn.exec("COMMIT");
  if (!st.ok()) {
    (void)conn.exec("ROLLBACK");
    return st;
  }
  *copied = std::move(done);
  return Status::Ok();
}

// Lets RecordFile make an empty file of the right layout, then fills its tables directly through
// SQLite. On failure a partly filled file may remain, which FromServer removes.
Status FileFromServer(server::Conn& conn, const FileDecl& decl, DataDir& to, int64_t* records) {
  {
    // The block ends this RecordFile before the same path is opened below.
    RecordFile made(decl, to);
    if (Status st = made.create(); !st.ok()) return st;
  }
  sqlite::Db db;
  if (Status st = db.open(to.file_path(decl.file_name), SQLITE_OPEN_READWRITE, to.sqlite_vfs());
      !st.ok())
    return st;
  // The new file's own meta entries go, since the server's copy brings the original ones, such as
  // the file id. The single transaction also spares a commit for every row.
  if (Status st = db.exec("BEGIN IMMEDIATE; DELETE FROM dk_meta"); !st.ok()) return st;
  for (const Table& t : TablesOf(decl)) {
    if (t.optional) {
      bool has = false;
      if (Status st = ServerHas(conn, t.on_server, has); !st.ok()) return st;
      if (!has) continue;
    }
    if (t.in_file == "dk_set_aside") {
      // WHERE 0 takes the columns of `records` but none of its rows.
      if (Status st = db.exec("CREATE TABLE IF NOT EXISTS dk_set_aside AS SELECT * FROM records WHERE 0");
          !st.ok())
        return st;
    }
    FileInserter into;
    if (Status st = into.start(db, t); !st.ok()) return st;
    if (Status st = ReadServerTable(conn, t,
                                    [&](const Row& row) {
                                      // Left out of the file and, as it belongs to the meta table,
                                      // out of no count.
                                      if (IsServerOwn(t, row)) return Status::Ok();
                                      if (t.records) ++*records;
                                      return into.add(t, row);
                                    });
        !st.ok())
      return st;
  }
  return db.exec("COMMIT");
}

Status FromServer(DataDir& from, DataDir& to, const std::vector<const FileDecl*>& sources,
                  std::vector<CopiedFile>* copied) {
  // Checked for every source before the first is made: the clean-up below deletes what `done`
  // lists, which must not take in a file that was there before.
  for (const FileDecl* decl : sources)
    if (std::filesystem::exists(to.file_path(decl->file_name)))
      return Status::Error(ErrorCode::kDuplicateKey,
                           to.file_path(decl->file_name) + " is there already");
  server::Conn conn;
  if (Status st = Connect(from, conn); !st.ok()) return st;
  // PostgreSQL fixes the snapshot of a REPEATABLE READ transaction at its first query, not at
  // BEGIN. The SELECT 1 takes it here, so all files are read as of this moment.
  Status st = conn.exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY; SELECT 1");
  std::vector<CopiedFile> done;
  for (const FileDecl* decl : sources) {
    if (!st.ok()) break;
    int64_t records = 0;
    st = FileFromServer(conn, *decl, to, &records);
    // Listed before the status is looked at, so that a file that failed halfway is removed as
    // well.
    done.push_back({decl, records});
    if (!st.ok()) st = Named(*decl, st);
  }
  (void)conn.exec(st.ok() ? "COMMIT" : "ROLLBACK");
  if (!st.ok()) {
    for (const CopiedFile& made : done) {
      RecordFile file(*made.decl, to);
      (void)file.remove();
    }
    return st;
  }
  *copied = std::move(done);
  return Status::Ok();
}

}  // namespace

Status HeldFiles(DataDir& dir, std::span<const FileDecl* const> files,
                 std::vector<const FileDecl*>* held) {
  // Emptied first, so names from an earlier call do not stay in the list.
  held->clear();
  if (dir.database().empty()) {
    for (const FileDecl* decl : files)
      if (std::filesystem::exists(dir.file_path(decl->file_name))) held->push_back(decl);
    return Status::Ok();
  }
  server::Conn conn;
  if (Status st = Connect(dir, conn); !st.ok()) return st;
  for (const FileDecl* decl : files) {
    bool has_records = false, has_meta = false;
    if (Status st = ServerHas(conn, server_schema::RecordsName(*decl), has_records); !st.ok())
      return st;
    if (Status st = ServerHas(conn, server_schema::MetaName(*decl), has_meta); !st.ok()) return st;
    // Either table is enough, the same test by which ClearOnServer decides that something is
    // there.
    if (has_records || has_meta) held->push_back(decl);
  }
  return Status::Ok();
}

Status CopyCollection(DataDir& from, DataDir& to, std::span<const FileDecl* const> files,
                      const CollectionCopy& how, std::vector<CopiedFile>* copied) {
  // A directory with a refusal counts as a server even when its database name is empty, so it is
  // not taken for a plain folder. For `to`, Connect then returns the refusal itself.
  const bool onto_server = !to.database().empty() || !to.refusal().ok();
  const bool from_server = !from.database().empty() || !from.refusal().ok();
  // Equal means two folders or two servers.
  if (onto_server == from_server)
    return Status::Error(ErrorCode::kBadRequest,
                         "a copy goes between a folder's files and a database server");
  std::vector<const FileDecl*> sources;
  // Every source is checked before either direction writes anything, so a bad last file does not
  // cost a copy of the others.
  if (Status st = Sources(from, files, sources); !st.ok()) return st;
  if (onto_server) return OntoServer(from, to, sources, how, copied);
  return FromServer(from, to, sources, copied);
}

}  // namespace dk
