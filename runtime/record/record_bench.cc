// Record file services on CARD.DAT against the same work written directly
// against SQLite (same file, same schema, same durability settings).
//
// The files are made once under $DK_BENCH_DIR (default: the system's
// temporary folder, dk_record_bench/) and reused by later runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/cards.h"
#include "runtime/record/key_codec.h"
#include "runtime/record/record_file.h"

namespace dk {
namespace {

constexpr int kSmall = 100000;
constexpr int kLarge = 1000000;
constexpr int kPlayersPer = 20;  // cards per player, on average
// BM_Page_Plain writes this number out as LIMIT 21 in its SQL, so the two have to change together.
constexpr int kPage = 21;

using CardFile = File<CardRecord>;

// Each size gets a folder of its own, such as cards_100000, so the small and the large file can
// exist side by side. When DK_BENCH_DIR is set it replaces the whole root, without dk_record_bench
// added.
std::string BenchDir(int n) {
  const char* env = std::getenv("DK_BENCH_DIR");
  std::filesystem::path root =
      env ? std::filesystem::path(env) : std::filesystem::temp_directory_path() / "dk_record_bench";
  std::filesystem::path dir = root / ("cards_" + std::to_string(n));
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Card `i` of a file of n cards: about kPlayersPer cards per player, spread.
void FillCard(CardFile& f, int i, int n) {
  static constexpr const char* kTeams[] = {"YANKEES", "RED SOX", "Cubs",   "Dodgers",
                                           "GIANTS",  "Tigers",  "BRAVES", "Pirates"};
  f.clear();
  // Numbers run from 1 without gaps, so the lookups can draw any number from 1 to n and expect a
  // hit.
  f->UNIQUENUM = i;
  // The product is taken in 64 bits because 1000000 * 7919 exceeds 32. 7919 shares no factor with
  // the 5000 or 50000 players, so each run of that many cards visits every player once. Card 1 of
  // 100000 goes to 7919 % 5000 + 1 = 2920.
  f->NAMENUM = 1 + static_cast<int32_t>((static_cast<int64_t>(i) * 7919) % (n / kPlayersPer));
  f->YEAR = static_cast<int16_t>(1950 + i % 70);
  // A view of one letter inside the literal, so no terminator is needed.
  f->MANUFACTURER = std::string_view(&"BDFSTUO"[i % 7], 1);
  f->CARDNUMB = i % 800;
  f->TEAM = kTeams[i % 8];
  f->ABR = "AS";
  f->SET = "S" + std::to_string(i % 50);
  f->SUBSET = "";
  f->ROOKIE = (i % 11 == 0) ? "RC" : "";
  f->ACQUIRED = "CARD SHOW " + std::to_string(i % 97);
  f->DRAFTYN = "N";
  f->DRAFTDATE = 60000 + i % 1000;
  f->JERSEY.set_clamped(i % 99);
  // Copies the 22 characters of the text without its terminator.
  std::memcpy(f.memo().data(), "Led the league in hits", 22);
}

// Makes dir/CARD.DAT with n cards, unless a file of n cards is there.
void EnsureCards(int n) {
  DataDir dir(BenchDir(n));
  CardFile f(kCardDecl, dir);
  // The count is the only test of an existing file. A benchmark that leaves cards behind would
  // therefore cause the whole file to be made again on the next run.
  if (f.open().ok() && f.records() == n) return;
  // All cards go into one batch, and the build follows once that batch has ended. Any failure
  // aborts, since timings on a partial file would mean nothing.
  if (!f.create().ok() || !f.begin_batch().ok()) std::abort();
  for (int i = 1; i <= n; ++i) {
    FillCard(f, i, n);
    if (!f.append().ok()) std::abort();
  }
  if (!f.end_batch().ok() || !f.build().ok()) std::abort();
}

// ---- Plain SQLite ------------------------------------------------------------

class Plain {
 public:
  // The flags do not include creation, so EnsureCards has to make the file before a Plain is
  // constructed.
  explicit Plain(int n) {
    sqlite3_open_v2((BenchDir(n) + "/CARD.DAT").c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    // This setting belongs to the connection and not to the file, so it has to be given on every
    // open.
    sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    // Waits up to five seconds for a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(db_, 5000);
  }
  ~Plain() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (auto* s : stmts_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  // The returned statement belongs to this object, so callers reset it but must not finalize it.
  // The persistent flag tells SQLite that it will be kept and used many times.
  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) !=
        SQLITE_OK)
      std::abort();
    stmts_.push_back(s);
    return s;
  }
  void exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  }
  sqlite3* db() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> stmts_;
};

// A card as plain values, the way a program without our record layer would
// hold it.
struct PlainCard {
  // Column c of the query lands at index c - 1, in values or in text depending on its type. Column
  // 17 goes to memo instead.
  int64_t values[16];
  char text[16][32];
  char memo[61];
};

// ReadPlainRow goes by position: pointer is column 0 and is skipped, and HIGHLTS must stay at
// column 17. SET is quoted because it is an SQL keyword.
constexpr const char* kCardColumns =
    "pointer, UNIQUENUM, NAMENUM, YEAR, MANUFACTURER, CARDNUMB, TEAM, ABR, \"SET\", SUBSET, "
    "ROOKIE, ACQUIRED, DRAFTYN, DRAFTDATE, DRAFTBY, DRAFTROUND, JERSEY, HIGHLTS";

void ReadPlainRow(sqlite3_stmt* s, PlainCard& c) {
  for (int col = 1; col <= 17; ++col) {
    if (sqlite3_column_type(s, col) == SQLITE_TEXT) {
      // Limits the copy to one byte less than the buffer: 60 of the 61 bytes of memo, or 31 of the
      // 32 of a text.
      const int len = std::min(sqlite3_column_bytes(s, col), col == 17 ? 60 : 31);
      std::memcpy(col == 17 ? c.memo : c.text[col - 1], sqlite3_column_text(s, col),
                  static_cast<size_t>(len));
    } else if (col < 17) {
      c.values[col - 1] = sqlite3_column_int64(s, col);
    }
  }
}

// Must give the same bytes as KeyCodec gives for a long, as it is compared with stored keys. 1
// becomes 80 00 00 01 and -1 becomes 7F FF FF FF.
void BigEndianKey(int32_t v, unsigned char out[4]) {
  const auto u = static_cast<uint32_t>(v) ^ 0x80000000u;
  out[0] = static_cast<unsigned char>(u >> 24);
  out[1] = static_cast<unsigned char>(u >> 16);
  out[2] = static_cast<unsigned char>(u >> 8);
  out[3] = static_cast<unsigned char>(u);
}

// ---- Reads -------------------------------------------------------------------

// Opening and closing: the main program closes most files on every return
// to its menu and opens them again on first use.
void BM_OpenClose(benchmark::State& state) {
  // Work before the state loop is not timed, so making the file does not count.
  EnsureCards(kSmall);
  DataDir dir(BenchDir(kSmall));
  CardFile f(kCardDecl, dir);
  for (auto _ : state) {
    if (!f.open().ok()) std::abort();
    f.close();
  }
}


void BM_GetUnique(benchmark::State& state) {
  const int n = kSmall;
  EnsureCards(n);
  DataDir dir(BenchDir(n));
  CardFile f(kCardDecl, dir);
  if (!f.open().ok()) std::abort();
  // The plain variant uses the same seed and formula, so both look up the same sequence of cards.
  std::mt19937 rng(1);
  for (auto _ : state) {
    f->UNIQUENUM = 1 + static_cast<int32_t>(rng() % n);
    if (!f.get(CAR::CARD_UNIQUE).ok()) std::abort();
    // Uses a field of the record, so that the compiler cannot drop the read as having no effect.
    benchmark::DoNotOptimize(f->NAMENUM.get());
  }
}

void BM_GetUnique_Plain(benchmark::State& state) {
  const int n = kSmall;
  EnsureCards(n);
  Plain p(n);
  sqlite3_stmt* s =
      p.prepare(std::string("SELECT ") + kCardColumns + " FROM records WHERE key_CARD_UNIQUE = ?1");
  std::mt19937 rng(1);
  PlainCard card{};
  for (auto _ : state) {
    unsigned char key[4];
    BigEndianKey(1 + static_cast<int32_t>(rng() % n), key);
    // SQLITE_STATIC means SQLite does not copy the key, so the array has to live until the
    // statement has been stepped. The next pass binds a new one before stepping again.
    sqlite3_bind_blob(s, 1, key, 4, SQLITE_STATIC);
    if (sqlite3_step(s) != SQLITE_ROW) std::abort();
    ReadPlainRow(s, card);
    // Ends the read and makes the statement ready for the next key. Without it the read
    // transaction would stay open between lookups.
    sqlite3_reset(s);
    benchmark::DoNotOptimize(card.values[1]);
  }
}

// A page of kPage cards by CAR:PRTIND from a random player on.
void BM_Page(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EnsureCards(n);
  DataDir dir(BenchDir(n));
  CardFile f(kCardDecl, dir);
  if (!f.open().ok()) std::abort();
  std::mt19937 rng(2);
  for (auto _ : state) {
    // Removes what the previous page left in the record, so that only NAMENUM decides where the
    // page starts.
    f.clear();
    // Stops two players short of the last one. With 5000 players the start is at most 4998, which
    // leaves three players of 20 cards each, or 60 cards, more than enough for a full page.
    f->NAMENUM = 1 + static_cast<int32_t>(rng() % (n / kPlayersPer - 2));
    if (!f.set_from_buffer(CAR::PRTIND).ok()) std::abort();
    for (int i = 0; i < kPage; ++i)
      if (!f.next().ok()) std::abort();
    benchmark::DoNotOptimize(f->UNIQUENUM.get());
  }
}

void BM_Page_Plain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EnsureCards(n);
  Plain p(n);
  sqlite3_stmt* s =
      p.prepare(std::string("SELECT ") + kCardColumns +
                " FROM records WHERE key_PRTIND >= ?1 ORDER BY key_PRTIND, pointer LIMIT 21");
  std::mt19937 rng(2);
  PlainCard card{};
  for (auto _ : state) {
    // The player number fills the first 4 bytes and the other 7 stay zero, the lowest possible
    // ending. The search with >= therefore begins at that player's first card.
    unsigned char key[11] = {};
    BigEndianKey(1 + static_cast<int32_t>(rng() % (n / kPlayersPer - 2)), key);
    sqlite3_bind_blob(s, 1, key, 11, SQLITE_STATIC);
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      ReadPlainRow(s, card);
      ++rows;
    }
    sqlite3_reset(s);
    // A short page would mean less work was timed than in BM_Page.
    if (rows != kPage) std::abort();
    benchmark::DoNotOptimize(card.values[0]);
  }
}

void BM_FullRead(benchmark::State& state) {
  const int n = kSmall;
  EnsureCards(n);
  DataDir dir(BenchDir(n));
  CardFile f(kCardDecl, dir);
  if (!f.open().ok()) std::abort();
  for (auto _ : state) {
    // Passing 1 resets the high-water mark to the memory in use now, so the reading below covers
    // this pass alone.
    sqlite3_memory_highwater(1);
    const int64_t before = sqlite3_memory_used();
    if (!f.set(CAR::PRTIND).ok()) std::abort();
    int rows = 0;
    while (f.next().ok()) ++rows;
    // Proves that the order by PRTIND reached every card, so both variants did the same amount of
    // work.
    if (rows != n) std::abort();
    // Peak growth of SQLite's heap during the pass, in units of 1024 bytes. Each pass overwrites
    // it, so the last one is reported.
    state.counters["sqlite_heap_growth_kb"] =
        static_cast<double>(sqlite3_memory_highwater(0) - before) / 1024;
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_FullRead_Plain(benchmark::State& state) {
  const int n = kSmall;
  EnsureCards(n);
  Plain p(n);
  // pointer breaks ties between equal keys, which makes the order definite. Rows with a null key
  // are left out.
  sqlite3_stmt* s = p.prepare(std::string("SELECT ") + kCardColumns +
                              " FROM records WHERE key_PRTIND IS NOT NULL"
                              " ORDER BY key_PRTIND, pointer");
  PlainCard card{};
  for (auto _ : state) {
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      ReadPlainRow(s, card);
      ++rows;
    }
    sqlite3_reset(s);
    // Also catches a scan that ended on an error, since the loop stops at anything other than a
    // row.
    if (rows != n) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// ---- Writes ------------------------------------------------------------------

// Adds `per_iteration` cards per iteration (one transaction each, or one
// batch), removing them again outside the timing.
void AddCards(benchmark::State& state, bool batch) {
  const int n = kSmall;
  EnsureCards(n);
  DataDir dir(BenchDir(n));
  CardFile f(kCardDecl, dir);
  if (!f.open().ok()) std::abort();
  const int per = batch ? 1000 : 1;
  // Numbers continue above those in the file and never repeat within a run, so the unique key
  // accepts them.
  int next = n + 1;
  std::vector<Pointer> added;
  for (auto _ : state) {
    if (batch && !f.begin_batch().ok()) std::abort();
    for (int i = 0; i < per; ++i) {
      FillCard(f, next++, n);
      if (!f.add().ok()) std::abort();
      // The pointers are remembered because the cards have to be found again for removal after the
      // timing.
      added.push_back(f.pointer());
    }
    if (batch && !f.end_batch().ok()) std::abort();
  }
  // Counts cards rather than iterations, so the rates of single and batched adds can be compared.
  state.SetItemsProcessed(state.iterations() * per);
  // The removal brings the file back to n cards. Otherwise EnsureCards would find a different
  // count and make the file again. It runs in one batch, after the timed loop.
  if (!f.begin_batch().ok()) std::abort();
  for (Pointer p : added)
    if (!f.get(p).ok() || !f.erase().ok()) std::abort();
  if (!f.end_batch().ok()) std::abort();
}

void AddCardsPlain(benchmark::State& state, bool batch) {
  const int n = kSmall;
  EnsureCards(n);
  Plain p(n);
  std::string sql =
      "INSERT INTO records(UNIQUENUM, NAMENUM, YEAR, MANUFACTURER, CARDNUMB, TEAM, ABR, \"SET\", "
      "SUBSET, ROOKIE, ACQUIRED, DRAFTYN, DRAFTDATE, DRAFTBY, DRAFTROUND, JERSEY, HIGHLTS, "
      "key_MANF, key_PRTIND, key_CARD_UNIQUE, key_NAME_KEY, key_YEAR_KEY) VALUES (";
  // Appends ?1 to ?22, one for each column above: 17 fields followed by 5 keys.
  for (int i = 1; i <= 22; ++i) sql += (i > 1 ? ",?" : "?") + std::to_string(i);
  sql += ")";
  sqlite3_stmt* s = p.prepare(sql);
  // The source of each card: the same typed record the other benchmark
  // fills; key values through the same encoding.
  DataDir dir(BenchDir(n));
  // Never opened: it only lends its record buffer to FillCard.
  CardFile source(kCardDecl, dir);
  // Holds a codec for every key of the file, so that the index of a key can be used directly.
  std::vector<KeyCodec> codecs(kCardDecl.keys.size());
  for (size_t k = 0; k < codecs.size(); ++k)
    if (!KeyCodec::Make(kCardDecl, kCardDecl.keys[k], codecs[k]).ok()) std::abort();
  // The order must match the five key columns at the end of the INSERT, as the position here
  // decides the parameter. TMYR_KEY is not among them, so this insert leaves that column unset.
  const int kept[] = {CAR::MANF.index, CAR::PRTIND.index, CAR::CARD_UNIQUE.index,
                      CAR::NAME_KEY.index, CAR::YEAR_KEY.index};
  // Trailing blanks are cut before binding, so a field of blanks only is stored as an empty text.
  // The bound view points into the source record, which must not change before the step.
  auto text = [&](int col, std::string_view v) {
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    sqlite3_bind_text(s, col, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
  };
  const int per = batch ? 1000 : 1;
  int next = n + 1;
  // Row ids start above 0 here, so 0 marks that nothing has been inserted yet.
  int64_t first = 0;
  // Stays outside the loop because the key blobs are bound without a copy. An encoding of any of
  // the five keys must fit in 16 bytes.
  unsigned char keys[5][16];
  for (auto _ : state) {
    // Without a batch, each INSERT is a transaction of its own and pays for its own commit.
    if (batch) p.exec("BEGIN IMMEDIATE");
    for (int i = 0; i < per; ++i) {
      FillCard(source, next++, n);
      const CardRecord& c = source.rec();
      sqlite3_bind_int64(s, 1, c.UNIQUENUM);
      sqlite3_bind_int64(s, 2, c.NAMENUM);
      sqlite3_bind_int64(s, 3, c.YEAR);
      text(4, c.MANUFACTURER.raw());
      sqlite3_bind_int64(s, 5, c.CARDNUMB);
      text(6, c.TEAM.raw());
      text(7, c.ABR.raw());
      text(8, c.SET.raw());
      text(9, c.SUBSET.raw());
      text(10, c.ROOKIE.raw());
      text(11, c.ACQUIRED.raw());
      text(12, c.DRAFTYN.raw());
      sqlite3_bind_int64(s, 13, c.DRAFTDATE);
      text(14, c.DRAFTBY.raw());
      text(15, c.DRAFTROUND.raw());
      // The decimal is stored as its scaled integer, not as a floating-point number.
      sqlite3_bind_int64(s, 16, c.JERSEY.scaled());
      text(17, std::string_view(source.memo().data(), source.memo().size()));
      for (int k = 0; k < 5; ++k) {
        codecs[kept[k]].encode(source.record().data(), keys[k]);
        // The keys follow the 17 fields, so k from 0 to 4 gives parameters 18 to 22.
        sqlite3_bind_blob(s, 18 + k, keys[k], codecs[kept[k]].size(), SQLITE_STATIC);
      }
      if (sqlite3_step(s) != SQLITE_DONE) std::abort();
      sqlite3_reset(s);
      // Only the first row id is kept, because the DELETE after the timing removes everything from
      // there on.
      if (first == 0) first = sqlite3_last_insert_rowid(p.db());
    }
    if (batch) p.exec("COMMIT");
  }
  state.SetItemsProcessed(state.iterations() * per);
  p.exec(("DELETE FROM records WHERE pointer >= " + std::to_string(first)).c_str());
}

void BM_AddOne(benchmark::State& state) { AddCards(state, false); }
void BM_AddOne_Plain(benchmark::State& state) { AddCardsPlain(state, false); }
void BM_AddBatch1000(benchmark::State& state) { AddCards(state, true); }
void BM_AddBatch1000_Plain(benchmark::State& state) { AddCardsPlain(state, true); }

// ---- Builds ------------------------------------------------------------------

void BM_BuildIndex(benchmark::State& state) {
  EnsureCards(kSmall);
  DataDir dir(BenchDir(kSmall));
  CardFile f(kCardDecl, dir);
  if (!f.open().ok()) std::abort();
  for (auto _ : state) {
    // A change (a card written back as it was), so that the build has
    // something to do.
    state.PauseTiming();
    // Writes the first card back unchanged while the clock is stopped, so the timing covers the
    // build alone.
    if (!f.set_record_order().ok() || !f.next().ok() || !f.put().ok()) std::abort();
    state.ResumeTiming();
    if (!f.build(CAR::TMYR_KEY).ok()) std::abort();
  }
}

// The build of an index when nothing changed since its last build.
void BM_BuildIndexUnchanged(benchmark::State& state) {
  EnsureCards(kSmall);
  DataDir dir(BenchDir(kSmall));
  CardFile f(kCardDecl, dir);
  // The first build runs before the timing, so the loop measures only calls that find nothing to
  // do.
  if (!f.open().ok() || !f.build(CAR::TMYR_KEY).ok()) std::abort();
  for (auto _ : state)
    if (!f.build(CAR::TMYR_KEY).ok()) std::abort();
}

void BM_BuildAll(benchmark::State& state) {
  EnsureCards(kSmall);
  DataDir dir(BenchDir(kSmall));
  CardFile f(kCardDecl, dir);
  if (!f.open().ok()) std::abort();
  for (auto _ : state)
    if (!f.build().ok()) std::abort();
}

// The same rebuild by hand: drop the indexes, recompute the key columns
// row by row, make the indexes again, in one transaction.
void BuildPlain(benchmark::State& state, std::vector<int> keys) {
  EnsureCards(kSmall);
  Plain p(kSmall);
  DataDir dir(BenchDir(kSmall));
  // Not opened: the file itself is reached through p, and a second connection is not needed for
  // decoding.
  CardFile scratch(kCardDecl, dir);  // a buffer to decode rows into
  std::vector<KeyCodec> codecs(kCardDecl.keys.size());
  for (size_t k = 0; k < codecs.size(); ++k)
    if (!KeyCodec::Make(kCardDecl, kCardDecl.keys[k], codecs[k]).ok()) std::abort();
  // For two keys this gives "key_A = ?1, key_B = ?2", which leaves the parameter after the last
  // key for the pointer in the WHERE clause.
  std::string sets;
  for (size_t i = 0; i < keys.size(); ++i)
    sets += (i ? ", key_" : "key_") + std::string(kCardDecl.keys[keys[i]].name) + " = ?" +
            std::to_string(i + 1);
  // Reads just the fields that the keys are encoded from, plus the pointer. A key over any other
  // field would need that field added here and in the loop below.
  sqlite3_stmt* scan = p.prepare(
      "SELECT pointer, UNIQUENUM, NAMENUM, YEAR, MANUFACTURER, CARDNUMB, TEAM, ABR, \"SET\", "
      "SUBSET, ROOKIE FROM records");
  sqlite3_stmt* update = p.prepare("UPDATE records SET " + sets + " WHERE pointer = ?" +
                                   std::to_string(keys.size() + 1));
  // The field is a template parameter because String fields of different lengths are different
  // types.
  auto text = [](sqlite3_stmt* s, int col, auto& field) {
    field = std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(s, col)),
                             static_cast<size_t>(sqlite3_column_bytes(s, col)));
  };
  // Key i owns the 32 bytes from i * 32. The blobs are bound without a copy, so each key needs a
  // slot of its own until the update has run.
  std::vector<unsigned char> blobs(keys.size() * 32);
  for (auto _ : state) {
    p.exec("BEGIN IMMEDIATE");
    // Dropped first, so that the updates do not have to maintain an index for every row. The
    // transaction keeps other connections from seeing the file without them.
    for (int k : keys) p.exec(("DROP INDEX index_" + std::string(kCardDecl.keys[k].name)).c_str());
    while (sqlite3_step(scan) == SQLITE_ROW) {
      CardRecord& c = scratch.rec();
      c.UNIQUENUM = static_cast<int32_t>(sqlite3_column_int(scan, 1));
      c.NAMENUM = static_cast<int32_t>(sqlite3_column_int(scan, 2));
      c.YEAR = static_cast<int16_t>(sqlite3_column_int(scan, 3));
      text(scan, 4, c.MANUFACTURER);
      c.CARDNUMB = static_cast<int32_t>(sqlite3_column_int(scan, 5));
      text(scan, 6, c.TEAM);
      text(scan, 7, c.ABR);
      text(scan, 8, c.SET);
      text(scan, 9, c.SUBSET);
      text(scan, 10, c.ROOKIE);
      for (size_t i = 0; i < keys.size(); ++i) {
        codecs[keys[i]].encode(scratch.record().data(), &blobs[i * 32]);
        sqlite3_bind_blob(update, static_cast<int>(i + 1), &blobs[i * 32], codecs[keys[i]].size(),
                          SQLITE_STATIC);
      }
      // The update touches only the row the scan has just returned and leaves its pointer alone,
      // so rows keep their place in the scan.
      sqlite3_bind_int64(update, static_cast<int>(keys.size() + 1), sqlite3_column_int64(scan, 0));
      if (sqlite3_step(update) != SQLITE_DONE) std::abort();
      sqlite3_reset(update);
    }
    // Rewinds the finished scan, so the next iteration starts again at the first row.
    sqlite3_reset(scan);
    for (int k : keys) {
      // An index is unique only when the declaration is both marked unique and of kind kKey; every
      // other kind allows duplicates.
      const KeyDecl& key = kCardDecl.keys[k];
      std::string sql =
          std::string("CREATE ") + (key.unique && key.kind == KeyKind::kKey ? "UNIQUE " : "") +
          "INDEX index_" + std::string(key.name) + " ON records(key_" + std::string(key.name) + ")";
      p.exec(sql.c_str());
    }
    p.exec("COMMIT");
  }
}

void BM_BuildIndex_Plain(benchmark::State& state) { BuildPlain(state, {CAR::TMYR_KEY.index}); }
void BM_BuildAll_Plain(benchmark::State& state) {
  std::vector<int> all;
  // Takes the keys from the declaration, so a key added there is rebuilt here too.
  for (int k = 0; k < static_cast<int>(kCardDecl.keys.size()); ++k) all.push_back(k);
  BuildPlain(state, all);
}

BENCHMARK(BM_OpenClose)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetUnique);
BENCHMARK(BM_GetUnique_Plain);
// The argument reaches the benchmark as state.range(0), so the same page is timed on 100000 and on
// 1000000 cards.
BENCHMARK(BM_Page)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_Page_Plain)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_FullRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRead_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddOne)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddOne_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddBatch1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddBatch1000_Plain)->Unit(benchmark::kMillisecond);
// A fixed number of iterations replaces the library's own search for one, which would repeat a
// rebuild of 100000 cards more often.
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuildIndex_Plain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuildIndexUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildAll)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BuildAll_Plain)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace dk
