/*
 * Keeps a full-text table in step with the collection's record files and answers typed queries
 * from it. catch_up() compares each file's id and change count with those kept in the table seen,
 * takes in whole files or just changed records through write_entry(), and commits entries and
 * marks in one transaction. search() starts with catch_up(), so it takes in what has changed
 * before it answers. open_index() must come before any use of insert_, delete_ and mark_, which
 * belong to the connection db_.
 */
#include "data/search/search_index.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "data/for_each_record.h"
#include "data/search/search_text.h"
#include "runtime/record/field_types.h"
#include "runtime/record/pc_text.h"

namespace dk {

using sqlite::Scope;
using sqlite::Stmt;

namespace {

// A hit's row id: the kind's place in SearchKinds() above the record pointer.
constexpr int kPointerBits = 40;
// Kind 0 and pointer 5 give 2^40 + 5 = 1099511627781. Each kind so owns one unbroken range of row
// ids, which a single range delete can clear; a pointer must stay below 2^40 or it would run into
// the kind's bits.
constexpr int64_t RowId(size_t kind, Pointer pointer) {
  return (static_cast<int64_t>(kind + 1) << kPointerBits) | pointer;
}
constexpr int64_t kPointerMask = (int64_t{1} << kPointerBits) - 1;

// How many records a progress line waits for.
constexpr int64_t kProgressStep = 2000;

// The file id kept for a file that is missing: any file made later differs.
constexpr std::string_view kMissing = "missing";

// The rank of a hit, lower for a better one: for every word of the text
// that a phrase of the query matched, the weight of its column (names and
// shadow 10; other texts 1 over their length, so a word of a short text
// counts more than one of a long memo; the description is shown, never
// searched). A word typed whole matches both its phrases (the word and its
// start), so it counts twice. Equal ranks keep record order (players
// first). Unlike bm25 it needs no
// statistics of the whole index, which FTS5 would gather by reading every
// matching row.
void RankFunction(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* result, int,
                  sqlite3_value**) {
  // By column, in the order kCreateSchema declares them; a column added or moved there must be
  // moved here too.
  static constexpr double kWeights[] = {10.0, 1.0, 10.0, 0.0};
  int instances = 0;
  if (api->xInstCount(fts, &instances) != SQLITE_OK) {
    sqlite3_result_error(result, "no word positions", -1);
    return;
  }
  double score = 0;
  for (int i = 0; i < instances; ++i) {
    int phrase = 0, column = 0, offset = 0, size = 0;
    if (api->xInst(fts, i, &phrase, &column, &offset) != SQLITE_OK || column < 0 || column > 3)
      continue;
    if (column == 1 && api->xColumnSize(fts, column, &size) != SQLITE_OK) size = 0;
    // size stays 0 outside texts, so a match in names or shadow adds the full 10; in texts, one
    // among 10 words adds 1 / (1 + 1) = 0.5 and one among 90 words 0.1.
    score += kWeights[column] / (1.0 + 0.1 * size);
  }
  sqlite3_result_double(result, -score);
}

// Registers RankFunction as dk_rank() on the index's connection.
Status RegisterRank(sqlite3* db) {
  fts5_api* api = nullptr;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &stmt, nullptr) != SQLITE_OK)
    return sqlite::ToStatus(sqlite3_errcode(db), sqlite3_errmsg(db));
  // FTS5 hands out its function table by writing its address through a pointer bound under this
  // type name. The write happens in the step, whose result is not needed: api stays null when it
  // did not work.
  sqlite3_bind_pointer(stmt, 1, &api, "fts5_api_ptr", nullptr);
  (void)sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  if (api == nullptr || api->iVersion < 2)
    return Status::Error(ErrorCode::kNotADataFile, "this SQLite has no FTS5");
  int rc = api->xCreateFunction(api, "dk_rank", nullptr, RankFunction, nullptr);
  return rc == SQLITE_OK ? Status::Ok() : sqlite::ToStatus(rc, sqlite3_errmsg(db));
}

constexpr const char* kRank = "dk_rank(search)";

// search and seen are dropped together: a mark outliving its rows would make catch_up() pass over
// their file.
constexpr const char* kCreateSchema =
    "DROP TABLE IF EXISTS search; DROP TABLE IF EXISTS seen;"
    "CREATE VIRTUAL TABLE search USING fts5(names, texts, shadow, description UNINDEXED, "
    "tokenize = 'unicode61 remove_diacritics 2', prefix = '1 2 3 4 5 6');"
    "CREATE TABLE seen(file TEXT PRIMARY KEY, file_id TEXT NOT NULL, changes INTEGER NOT NULL);";

// The text of a field of the buffer: a string without its padding, a
// whole number unless 0; "" for dates, amounts and groups.
std::string_view FieldText(const FieldDecl& f, std::span<const std::byte> record,
                           std::string& number) {
  // The view returned points into the record or into number, so it holds only until either is
  // overwritten; AppendFields() copies it before the next call.
  const auto* p = reinterpret_cast<const unsigned char*>(record.data()) + f.offset;
  switch (f.type) {
    case FieldType::kString: {
      size_t n = f.size;
      while (n > 0 && p[n - 1] == ' ') --n;
      return {reinterpret_cast<const char*>(p), n};
    }
    case FieldType::kLong:
    case FieldType::kShort:
    case FieldType::kByte: {
      // A date is held in a whole-number field too, so it has to be let out before the number is
      // read.
      if (f.date) return {};
      int64_t v = 0;
      if (f.type == FieldType::kByte) {
        v = p[0];
      } else if (f.type == FieldType::kShort) {
        int16_t s;
        std::memcpy(&s, p, sizeof s);
        v = s;
      } else {
        int32_t l;
        std::memcpy(&l, p, sizeof l);
        v = l;
      }
      if (v == 0) return {};
      number = std::to_string(v);
      return number;
    }
    default:
      return {};
  }
}

template <size_t N>
void AppendFields(const FileDecl& decl, const std::array<std::string_view, N>& names,
                  std::span<const std::byte> record, std::string& out, std::string_view sep) {
  std::string number;
  for (std::string_view name : names) {
    // Empty names are unused places of the fixed array. Every other name must be a field of decl,
    // since the result of field() is dereferenced as it comes.
    if (name.empty()) continue;
    std::string_view text = FieldText(*decl.field(name), record, number);
    if (text.empty()) continue;
    if (!out.empty()) out += sep;
    out += text;
  }
}

// The kinds that follow file `k` (their records show some of its).
std::vector<std::pair<size_t, KeyRef>> FollowersOf(size_t k) {
  // Turns the follows lists round: each pair is a kind that shows records of k and the key by
  // which catch_up() finds that kind's records. A kind following k by two keys comes up twice;
  // take_in() drops the repeated pointers.
  std::vector<std::pair<size_t, KeyRef>> out;
  const auto kinds = SearchKinds();
  for (size_t f = 0; f < kinds.size(); ++f)
    for (const SearchFollows& follows : kinds[f].follows)
      if (follows.file == kinds[k].file) out.emplace_back(f, follows.key);
  return out;
}

}  // namespace

SearchIndex::SearchIndex(std::string data_dir) : files_(std::move(data_dir)) {}

// The side files go too, because a write-ahead log left beside a new index of the same name would
// belong to another database. A file that is not there is no error.
Status SearchIndex::Discard(const std::string& data_dir) {
  const std::string path = DataDir(data_dir).file_path(kSearchIndexName);
  for (const char* side : {"", "-wal", "-shm", "-journal"}) ::unlink((path + side).c_str());
  return Status::Ok();
}

// Opens read-only, so it never creates the index. A missing file, a missing table and another
// fingerprint all give false with an ok status.
Status SearchIndex::read_only_state(bool* current) {
  *current = false;
  const std::string path = files_.dir.file_path(kSearchIndexName);
  sqlite::Db db;
  if (!db.open(path, SQLITE_OPEN_READONLY).ok()) return Status::Ok();
  Stmt read;
  if (!db.prepare("SELECT value FROM search_meta WHERE name = 'kinds'", read).ok())
    return Status::Ok();
  *current = read.step() == SQLITE_ROW && read.column_bytes(0) == SearchKindsFingerprint();
  return Status::Ok();
}

// Does nothing once db_ is valid. A failure at any step clears the statements and closes db_, so
// after an ok return the layout is current and all three statements are prepared.
Status SearchIndex::open_index() {
  if (db_.valid()) return Status::Ok();
  const std::string path = files_.dir.file_path(kSearchIndexName);
  Status st = db_.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (st.ok()) sqlite3_busy_timeout(db_.get(), files_.dir.lock_timeout_ms());
  if (st.ok()) st = RegisterRank(db_.get());
  // The index is made again from the files whenever it is lost: a write
  // need not survive a crash of the machine.
  if (st.ok()) st = db_.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                             "CREATE TABLE IF NOT EXISTS search_meta(name TEXT PRIMARY KEY, value TEXT)");
  std::string fingerprint;
  if (st.ok()) {
    // The inner block ends this read before the tables are dropped below; SQLite refuses DROP
    // TABLE while a statement of the same connection is still reading.
    Stmt read;
    st = db_.prepare("SELECT value FROM search_meta WHERE name = 'kinds'", read);
    if (st.ok() && read.step() == SQLITE_ROW) fingerprint = std::string(read.column_bytes(0));
  }
  // An index of another layout, or one never finished, is made anew.
  if (st.ok() && fingerprint != SearchKindsFingerprint()) {
    // Schema and fingerprint are committed together: stopped halfway, the index keeps its old
    // fingerprint or none, and the next open comes here again.
    st = db_.exec("BEGIN IMMEDIATE");
    if (st.ok()) st = db_.exec(kCreateSchema);
    if (st.ok()) {
      Stmt mark;
      st = db_.prepare("INSERT OR REPLACE INTO search_meta VALUES ('kinds', ?1)", mark);
      if (st.ok()) {
        mark.bind_text(1, SearchKindsFingerprint());
        if (int rc = mark.step(); rc != SQLITE_DONE) st = sqlite::ToStatus(rc, db_.error_text());
      }
    }
    if (st.ok()) st = db_.exec("COMMIT");
    if (!st.ok()) (void)db_.exec("ROLLBACK");
  }
  if (st.ok())
    st = db_.prepare(
        "INSERT INTO search(rowid, names, texts, shadow, description) VALUES (?1, ?2, ?3, ?4, ?5)",
        insert_);
  if (st.ok()) st = db_.prepare("DELETE FROM search WHERE rowid BETWEEN ?1 AND ?2", delete_);
  if (st.ok()) st = db_.prepare("INSERT OR REPLACE INTO seen VALUES (?1, ?2, ?3)", mark_);
  if (!st.ok()) {
    insert_ = {};
    delete_ = {};
    mark_ = {};
    db_.close();
  }
  return st;
}

Status SearchIndex::seen(const SearchKind& kind, Seen* out) {
  Stmt read;
  if (Status st = db_.prepare("SELECT file_id, changes FROM seen WHERE file = ?1", read); !st.ok())
    return st;
  read.bind_text(1, kind.file->file_name);
  int rc = read.step();
  *out = {};
  if (rc == SQLITE_ROW) *out = {std::string(read.column_bytes(0)), read.column_int(1)};
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? Status::Ok() : sqlite::ToStatus(rc, db_.error_text());
}

// Runs inside catch_up()'s transaction. The count stored was read before the records were, so a
// record written in between is still newer than the mark and is taken in again next time.
Status SearchIndex::mark_seen(size_t k, const RecordFile::ChangesSince& changes) {
  Scope scope(mark_);
  mark_.bind_text(1, SearchKinds()[k].file->file_name);
  mark_.bind_text(2, changes.file_id);
  mark_.bind_int(3, changes.changes);
  int rc = mark_.step();
  return rc == SQLITE_DONE ? Status::Ok() : sqlite::ToStatus(rc, db_.error_text());
}

Status SearchIndex::remove_entry(size_t k, Pointer pointer) {
  Scope scope(delete_);
  // Pointer 0 stands for the whole kind: the range then runs from RowId(k, 0) to RowId(k,
  // kPointerMask). Another pointer gives equal ends and so one row at most.
  delete_.bind_int(1, RowId(k, pointer == 0 ? 0 : pointer));
  delete_.bind_int(2, pointer == 0 ? RowId(k, kPointerMask) : RowId(k, pointer));
  int rc = delete_.step();
  return rc == SQLITE_DONE ? Status::Ok() : sqlite::ToStatus(rc, db_.error_text());
}

// Works on the record in file k's buffer, so the caller must have just read it. An old row must be
// removed first, as take_in() and take_in_whole() do: inserting a row id that is still there
// fails.
Status SearchIndex::write_entry(size_t k, SearchLookup& lookup) {
  const SearchKind& kind = SearchKinds()[k];
  RecordFile& file = KindFile(files_, kind);
  const FileDecl& decl = *kind.file;
  SearchEntry entry;
  AppendFields(decl, kind.names, file.record(), entry.names, " ");
  AppendFields(decl, kind.texts, file.record(), entry.texts, " ");
  const std::span<char> memo = file.memo();
  if (!memo.empty()) {
    entry.texts += ' ';
    entry.texts.append(memo.data(), memo.size());
  }
  if (kind.add != nullptr) kind.add(lookup, file, entry);
  std::string description = entry.lead;
  std::string shown;
  AppendFields(decl, kind.shown, file.record(), shown, ", ");
  // A lead of TIGERS and a shown field of 1957 give TIGERS, two blanks, 1957; with no lead the
  // fields stand alone.
  if (!shown.empty()) description += (description.empty() ? "" : "  ") + shown;

  const std::string names = FoldPc(entry.names);
  const std::string texts = FoldPc(entry.texts);
  const std::string shadow = ApostropheShadow(names + " " + texts);
  const std::string shown_utf8 = PcToUtf8(description);
  Scope scope(insert_);
  insert_.bind_int(1, RowId(k, file.pointer()));
  insert_.bind_text_static(2, names.data(), static_cast<int>(names.size()));
  insert_.bind_text_static(3, texts.data(), static_cast<int>(texts.size()));
  insert_.bind_text_static(4, shadow.data(), static_cast<int>(shadow.size()));
  insert_.bind_text_static(5, shown_utf8.data(), static_cast<int>(shown_utf8.size()));
  int rc = insert_.step();
  return rc == SQLITE_DONE ? Status::Ok() : sqlite::ToStatus(rc, db_.error_text());
}

Status SearchIndex::take_in_whole(size_t k, SearchLookup& lookup, int64_t& done, int64_t total,
                                  const Progress& progress) {
  // The old rows go first, so entries of records deleted since do not stay and the inserts meet no
  // old row ids.
  if (Status st = remove_entry(k, 0); !st.ok()) return st;
  RecordFile& file = KindFile(files_, SearchKinds()[k]);
  Status written;
  Status read = ForEachRecord(file, [&] {
    // The callback returns nothing that could stop the walk, so after a failed write the remaining
    // records are passed over.
    if (!written.ok()) return;
    written = write_entry(k, lookup);
    if (progress && ++done % kProgressStep == 0) progress(done, total);
  });
  return read.ok() ? written : read;
}

Status SearchIndex::take_in(size_t k, SearchLookup& lookup, std::vector<Pointer> pointers) {
  std::sort(pointers.begin(), pointers.end());
  pointers.erase(std::unique(pointers.begin(), pointers.end()), pointers.end());
  RecordFile& file = KindFile(files_, SearchKinds()[k]);
  for (Pointer p : pointers) {
    // Removed before the read, so a deleted record loses its entry even though there is nothing to
    // write in its place.
    if (Status st = remove_entry(k, p); !st.ok()) return st;
    Status got = file.get(p);
    if (got.is(ErrorCode::kNotFound)) continue;  // deleted: no longer found
    if (!got.ok()) return got;
    if (Status st = write_entry(k, lookup); !st.ok()) return st;
  }
  return Status::Ok();
}

// The first part only finds out what each file needs and returns if that is nothing; the second
// does the work in one transaction, file by file in the order of SearchKinds().
Status SearchIndex::catch_up(const Progress& progress) {
  if (Status st = open_index(); !st.ok()) return st;
  const auto kinds = SearchKinds();
  std::vector<RecordFile::ChangesSince> changes(kinds.size());
  std::vector<bool> whole(kinds.size()), missing(kinds.size());
  int64_t total = 0;
  for (size_t k = 0; k < kinds.size(); ++k) {
    RecordFile& file = KindFile(files_, kinds[k]);
    Seen was;
    if (Status st = seen(kinds[k], &was); !st.ok()) return st;
    Status opened = file.is_open() ? Status::Ok() : file.open();
    // A missing file needs work once, to remove its entries; the mark kMissing then keeps later
    // calls from doing it again.
    if (opened.is(ErrorCode::kFileNotFound)) {
      missing[k] = true;
      whole[k] = was.file_id != kMissing;
      changes[k].file_id = kMissing;
      continue;
    }
    if (!opened.ok() && !opened.is(ErrorCode::kRebuildKeys)) return opened;
    if (Status st = file.changes_since(std::max<int64_t>(was.changes, 0), &changes[k]); !st.ok())
      return st;
    // Whole when there is no mark, when another file has taken its place, or when the list of
    // changes since the mark is not complete.
    whole[k] = was.changes < 0 || was.file_id != changes[k].file_id || !changes[k].complete;
    if (!whole[k] && changes[k].changes == was.changes) changes[k].pointers.clear();
  }
  // A file taken in whole takes in whole the files that show its records.
  for (size_t k = 0; k < kinds.size(); ++k)
    if (whole[k])
      for (auto [f, key] : FollowersOf(k)) whole[f] = true;
  bool work = false;
  for (size_t k = 0; k < kinds.size(); ++k) {
    work = work || whole[k] || !changes[k].pointers.empty();
    if (whole[k] && !missing[k] && progress) total += KindFile(files_, kinds[k]).records();
  }
  if (!work) return Status::Ok();

  if (Status st = db_.exec("BEGIN IMMEDIATE"); !st.ok()) return st;
  // The records are only read: one read transaction per file for all of
  // them (not one per look-up), and repeated look-ups answered from memory.
  GroupedReads reads(files_.collection_files());
  SearchLookup lookup(files_);
  // Per kind, the pointers of records that show a changed record of another file. They are
  // gathered while the followed file is handled and used at the follower's turn, so a follower
  // must stand after the files it follows in SearchKinds().
  std::vector<std::vector<Pointer>> more(kinds.size());
  int64_t done = 0;
  Status st;
  for (size_t k = 0; k < kinds.size() && st.ok(); ++k) {
    RecordFile& file = KindFile(files_, kinds[k]);
    if (missing[k]) {
      if (whole[k]) st = remove_entry(k, 0);
    } else if (whole[k]) {
      st = take_in_whole(k, lookup, done, total, progress);
    } else {
      // The followers' records that show a changed record of this file.
      for (auto [f, key] : FollowersOf(k)) {
        if (whole[f] || !st.ok()) continue;
        RecordFile& follower = KindFile(files_, kinds[f]);
        // The first component of the follower's key is matched by name with a field of this file.
        // Its bytes are copied as they are, so pairs of different size are passed over.
        const FieldDecl& to = *kinds[f].file->field(key.decl().components[0]);
        const FieldDecl* from = kinds[k].file->field(to.name);
        if (from == nullptr || from->size != to.size) continue;
        for (Pointer p : changes[k].pointers) {
          Status got = file.get(p);
          if (got.is(ErrorCode::kNotFound)) continue;
          if (!(st = got).ok()) break;
          follower.clear();
          std::memcpy(follower.record().data() + to.offset, file.record().data() + from->offset,
                      to.size);
          std::vector<std::byte> value(follower.record().begin() + to.offset,
                                       follower.record().begin() + to.offset + to.size);
          for (Status r = follower.get(key); r.ok(); r = follower.next()) {
            // Equal values lie together in the key: for value 7, records with 7, 7 and 9 give the
            // first two and end the walk.
            if (!std::equal(value.begin(), value.end(), follower.record().begin() + to.offset))
              break;
            more[f].push_back(follower.pointer());
          }
        }
      }
      std::vector<Pointer> pointers = std::move(changes[k].pointers);
      pointers.insert(pointers.end(), more[k].begin(), more[k].end());
      if (st.ok()) st = take_in(k, lookup, std::move(pointers));
    }
    // Marked in the transaction that holds the entries, so neither is stored without the other; a
    // rollback leaves the old mark and the next call does the work again.
    if (st.ok()) st = mark_seen(k, changes[k]);
  }
  if (st.ok()) st = db_.exec("COMMIT");
  if (!st.ok()) (void)db_.exec("ROLLBACK");
  if (st.ok() && progress && total > 0) progress(total, total);
  return st;
}

Status SearchIndex::rebuild(const Progress& progress) {
  // Closed before the files are deleted: a connection left open would go on using the deleted
  // file. catch_up() then makes an empty index and fills it.
  db_.close();
  insert_ = {};
  delete_ = {};
  mark_ = {};
  if (Status st = Discard(files_.dir.path()); !st.ok()) return st;
  return catch_up(progress);
}

Status SearchIndex::needs_whole_files(bool* whole) {
  if (Status st = open_index(); !st.ok()) return st;
  *whole = false;
  for (const SearchKind& kind : SearchKinds()) {
    Seen was;
    if (Status st = seen(kind, &was); !st.ok()) return st;
    if (was.changes < 0) *whole = true;
  }
  return Status::Ok();
}

Status SearchIndex::behind(std::vector<std::string>* files) {
  files->clear();
  bool current = false;
  if (Status st = read_only_state(&current); !st.ok()) return st;
  // Without a usable index every file is behind, and the answer is given before open_index() could
  // create one.
  if (!current) {
    for (const SearchKind& kind : SearchKinds()) files->emplace_back(kind.file->file_name);
    return Status::Ok();
  }
  if (Status st = open_index(); !st.ok()) return st;
  for (const SearchKind& kind : SearchKinds()) {
    RecordFile& file = KindFile(files_, kind);
    Seen was;
    if (Status st = seen(kind, &was); !st.ok()) return st;
    Status opened = file.is_open() ? Status::Ok() : file.open();
    bool late;
    if (opened.is(ErrorCode::kFileNotFound)) {
      late = was.file_id != kMissing;
    } else if (!opened.ok() && !opened.is(ErrorCode::kRebuildKeys)) {
      return opened;
    } else {
      RecordFile::ChangesSince now;
      if (Status st = file.changes_since(std::max<int64_t>(was.changes, 0), &now); !st.ok())
        return st;
      late = was.changes != now.changes || was.file_id != now.file_id;
    }
    if (late) files->emplace_back(kind.file->file_name);
  }
  return Status::Ok();
}

// Splits the hits in two: the first ranked_ in row order are sorted by rank, the rest follow in
// row order. offset must not be negative, and ranked_ must be at least 1, since the rest begins
// after the last ranked row.
Status SearchIndex::search(std::string_view pc_query, int64_t offset, int limit,
                           SearchPage* page) {
  if (Status st = catch_up(); !st.ok()) return st;
  SearchPage result;
  const std::string expr = MatchExpression(pc_query);
  if (expr.empty()) {
    *page = std::move(result);
    return Status::Ok();
  }
  // The first ranked_ + 1 hits in row order, with their rank: FTS5 gives
  // them without reading the rest of a long list.
  Stmt first, rest, shown;
  Status st = db_.prepare(std::string("SELECT rowid, ") + kRank +
                              " FROM search WHERE search MATCH ?1 LIMIT ?2",
                          first);
  if (st.ok())
    st = db_.prepare(
        "SELECT rowid FROM search WHERE search MATCH ?1 AND rowid > ?2 ORDER BY rowid LIMIT ?3 "
        "OFFSET ?4",
        rest);
  if (st.ok()) st = db_.prepare("SELECT description FROM search WHERE rowid = ?1", shown);
  if (!st.ok()) return st;
  first.bind_text(1, expr);
  // The one row extra tells whether there are more than ranked_ hits without counting them.
  first.bind_int(2, ranked_ + 1);
  std::vector<std::pair<double, int64_t>> ranked;
  int rc;
  while ((rc = first.step()) == SQLITE_ROW)
    ranked.emplace_back(first.column_double(1), first.column_int(0));
  if (rc != SQLITE_DONE) return sqlite::ToStatus(rc, db_.error_text());
  std::vector<int64_t> rows;
  if (static_cast<int64_t>(ranked.size()) <= ranked_) {
    result.total = static_cast<int64_t>(ranked.size());
  } else {
    // Past them the hits follow in row order: counting them all would read
    // the whole list, so the total is only known to be larger.
    ranked.pop_back();
    result.total = ranked_ + 1;
    result.more = true;
    if (offset + limit > ranked_) {
      rest.bind_text(1, expr);
      // Read before the sort below, while the last pair still has the highest row id; the extra
      // row taken off above then comes first in the rest.
      rest.bind_int(2, ranked.back().second);
      // With ranked_ at 500, offset 490 and limit 20 this asks for 510 - 500 = 10 rows from the
      // start of the rest, and the other 10 come from ranked; offset 520 asks for 20 rows after
      // skipping 20.
      rest.bind_int(3, offset + limit - std::max<int64_t>(offset, ranked_));
      rest.bind_int(4, std::max<int64_t>(0, offset - ranked_));
      while ((rc = rest.step()) == SQLITE_ROW) rows.push_back(rest.column_int(0));
      if (rc != SQLITE_DONE) return sqlite::ToStatus(rc, db_.error_text());
    }
  }
  // A lower rank is a better hit.
  std::sort(ranked.begin(), ranked.end());
  std::vector<int64_t> page_rows;
  for (int64_t i = offset; i < offset + limit && i < static_cast<int64_t>(ranked.size()); ++i)
    page_rows.push_back(ranked[static_cast<size_t>(i)].second);
  page_rows.insert(page_rows.end(), rows.begin(), rows.end());
  const auto kinds = SearchKinds();
  for (int64_t rowid : page_rows) {
    // Undoes RowId(): 1099511627781 >> 40 is 1, so kind 0, and the mask gives pointer 5. A row id
    // below 2^40 wraps round to a huge k and is skipped.
    const size_t k = static_cast<size_t>(rowid >> kPointerBits) - 1;
    if (k >= kinds.size()) continue;
    SearchHit hit{.kind = &kinds[k], .pointer = rowid & kPointerMask, .description = {}};
    Scope scope(shown);
    shown.bind_int(1, rowid);
    if ((rc = shown.step()) != SQLITE_ROW) return sqlite::ToStatus(rc, db_.error_text());
    (void)AppendUtf8AsPc(hit.description, shown.column_bytes(0));
    result.hits.push_back(std::move(hit));
  }
  // The total is raised to what this page reached: with ranked_ at 500, offset 520 and 20 hits
  // make it 540 instead of 501.
  if (result.more)
    result.total = std::max(result.total, offset + static_cast<int64_t>(result.hits.size()));
  *page = std::move(result);
  return Status::Ok();
}

}  // namespace dk
