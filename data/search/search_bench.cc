// The search index against plain SQLite doing the same work in the same
// run: queries as typed key by key, the index made whole, and what keeping
// it current costs the writes (the change log beside each write).
//
// The collections are made once under $DK_BENCH_DIR (default: the system's
// temporary folder, dk_search_bench/) and reused by later runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/collection_files.h"
#include "data/search/search_bench_collection.h"
#include "data/search/search_index.h"
#include "data/search/search_text.h"

namespace dk {
namespace {

constexpr int kSmall = 100000;
constexpr int kLarge = 1000000;

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// The queries of a user typing, one per key.
const std::vector<std::string>& Keystrokes() {
  static const std::vector<std::string> k = [] {
    std::vector<std::string> out;
    for (std::string word : {"griffey", "tigers 1989", "led the league", "pe\xA4" "a"})
      for (size_t i = 1; i <= word.size(); ++i) out.push_back(word.substr(0, i));
    return out;
  }();
  return k;
}

// ---- Queries --------------------------------------------------------------------------

// Ours: each key's search as the program makes it (the files' change logs
// looked at, the count of hits, a page of 20 with descriptions).
void BM_Keystroke(benchmark::State& state) {
  const std::string dir = EnsureSearchIndexed(static_cast<int>(state.range(0)));
  SearchIndex index(dir);
  std::vector<double> times;
  for (auto _ : state)
    for (const std::string& q : Keystrokes()) {
      const auto t0 = std::chrono::steady_clock::now();
      SearchPage page;
      CheckBench(index.search(q, 0, 20, &page));
      times.push_back(Ms(std::chrono::steady_clock::now() - t0));
      benchmark::DoNotOptimize(page);
    }
  state.counters["p50_ms"] = Percentile(times, 0.5);
  state.counters["p99_ms"] = Percentile(times, 0.99);
  state.counters["max_ms"] = Percentile(times, 1.0);
}

// Plain FTS5 on the same index file: the same MATCH texts, the count and
// a page of 20 in the same order.
void BM_Keystroke_Plain(benchmark::State& state) {
  const std::string dir = EnsureSearchIndexed(static_cast<int>(state.range(0)));
  sqlite3* db = nullptr;
  sqlite3_open_v2((dir + "/SEARCH.IDX").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt *count = nullptr, *page = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM search WHERE search MATCH ?1", -1, &count, nullptr);
  sqlite3_prepare_v2(db,
                     "SELECT rowid, description FROM search WHERE search MATCH ?1 ORDER BY "
                     "bm25(search, 10.0, 1.0, 10.0, 0.0), rowid LIMIT 20",
                     -1, &page, nullptr);
  std::vector<std::string> exprs;
  for (const std::string& q : Keystrokes()) exprs.push_back(MatchExpression(q));
  std::vector<double> times;
  for (auto _ : state)
    for (const std::string& e : exprs) {
      const auto t0 = std::chrono::steady_clock::now();
      for (sqlite3_stmt* s : {count, page}) {
        sqlite3_bind_text(s, 1, e.data(), static_cast<int>(e.size()), SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
        sqlite3_reset(s);
      }
      times.push_back(Ms(std::chrono::steady_clock::now() - t0));
    }
  sqlite3_finalize(count);
  sqlite3_finalize(page);
  sqlite3_close(db);
  state.counters["p50_ms"] = Percentile(times, 0.5);
  state.counters["p99_ms"] = Percentile(times, 0.99);
  state.counters["max_ms"] = Percentile(times, 1.0);
}

// ---- The whole index -------------------------------------------------------------------

void BM_BuildWhole(benchmark::State& state) {
  const std::string dir = EnsureSearchCollection(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    SearchIndex index(dir);
    CheckBench(index.rebuild());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Plain FTS5: a table of the same options filled by one INSERT ... SELECT
// of the very texts our index holds (read from its content table).
void BM_BuildWhole_Plain(benchmark::State& state) {
  const std::string dir = EnsureSearchIndexed(static_cast<int>(state.range(0)));
  const std::string path = dir + "/PLAIN.IDX";
  for (auto _ : state) {
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    const std::string sql =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
        "ATTACH '" + dir + "/SEARCH.IDX' AS s;"
        "CREATE VIRTUAL TABLE search USING fts5(names, texts, shadow, description UNINDEXED, "
        "tokenize = 'unicode61 remove_diacritics 2', prefix = '1 2 3 4 5 6');"
        "BEGIN;"
        "INSERT INTO search(rowid, names, texts, shadow, description) "
        "SELECT id, c0, c1, c2, c3 FROM s.search_content;"
        "COMMIT;";
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::fprintf(stderr, "%s\n", error);
      std::abort();
    }
    sqlite3_close(db);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// ---- Keeping it current: the writes with and without the change log --------------------

// A CARD.DAT of its own, and the statements a write runs: the change
// count, the row, and (logged) the change log's row.
class Writes {
 public:
  explicit Writes(const std::string& name) {
    const std::string dir = SearchBenchDir(name);
    DataDir data(dir);
    File<CardRecord> card(data);
    CheckBench(card.create());
    card.close();
    sqlite3_open_v2((dir + "/CARD.DAT").c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    exec("PRAGMA synchronous=FULL");
    prepare("UPDATE dk_meta SET value = value + 1 WHERE name = 'changes'", &count_);
    prepare("INSERT INTO records(UNIQUENUM, NAMENUM, YEAR, TEAM, HIGHLTS) VALUES (?1, ?2, ?3, "
            "'TIGERS', 'LED THE LEAGUE IN HITS')",
            &insert_);
    prepare("INSERT OR REPLACE INTO dk_changed VALUES (?1, (SELECT CAST(value AS INTEGER) FROM "
            "dk_meta WHERE name = 'changes'))",
            &log_);
  }
  ~Writes() {
    for (sqlite3_stmt* s : {count_, insert_, log_}) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  void exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  }
  void prepare(const char* sql, sqlite3_stmt** out) {
    if (sqlite3_prepare_v2(db_, sql, -1, out, nullptr) != SQLITE_OK) std::abort();
  }
  void step(sqlite3_stmt* s) {
    if (sqlite3_step(s) != SQLITE_DONE) std::abort();
    sqlite3_reset(s);
  }
  void count() { step(count_); }
  void insert(int i, bool logged) {
    sqlite3_bind_int(insert_, 1, i);
    sqlite3_bind_int(insert_, 2, i % 5000);
    sqlite3_bind_int(insert_, 3, 1950 + i % 70);
    step(insert_);
    if (!logged) return;
    sqlite3_bind_int64(log_, 1, sqlite3_last_insert_rowid(db_));
    step(log_);
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt *count_ = nullptr, *insert_ = nullptr, *log_ = nullptr;
};

// One add, durable, in a transaction of its own.
void SingleAdds(benchmark::State& state, bool logged) {
  Writes w(logged ? "single_logged" : "single_plain");
  int i = 0;
  for (auto _ : state) {
    w.exec("BEGIN IMMEDIATE");
    w.count();
    w.insert(++i, logged);
    w.exec("COMMIT");
  }
}
void BM_AddOne_Logged(benchmark::State& state) { SingleAdds(state, true); }
void BM_AddOne_Plain(benchmark::State& state) { SingleAdds(state, false); }

// A bulk load: 150,000 rows in one transaction, as a season merge or an
// import writes them.
void BulkLoad(benchmark::State& state, bool logged) {
  constexpr int kRows = 150000;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Writes w(logged ? "bulk_logged" : "bulk_plain");
    state.ResumeTiming();
    w.exec("BEGIN IMMEDIATE");
    w.count();
    for (int k = 0; k < kRows; ++k) w.insert(++i, logged);
    w.exec("COMMIT");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
void BM_Bulk150k_Logged(benchmark::State& state) { BulkLoad(state, true); }
void BM_Bulk150k_Plain(benchmark::State& state) { BulkLoad(state, false); }

// One add through the record layer (change count, row, keys and log), and
// the search after it that takes the add in.
void BM_AddOneThenSearch(benchmark::State& state) {
  const std::string dir = EnsureSearchIndexed(kSmall);
  CollectionFiles files(dir);
  SearchIndex index(dir);
  std::vector<Pointer> added;
  int next = 2 * kLarge;
  for (auto _ : state) {
    files.CAR.clear();
    files.CAR->UNIQUENUM = ++next;
    files.CAR->NAMENUM = 1;
    files.CAR->TEAM = "EXPOS";
    CheckBench(files.CAR.add());
    added.push_back(files.CAR.pointer());
    SearchPage page;
    CheckBench(index.search("expos", 0, 20, &page));
  }
  for (Pointer p : added) {
    CheckBench(files.CAR.get(p));
    CheckBench(files.CAR.erase());
  }
  SearchPage page;
  CheckBench(index.search("expos", 0, 20, &page));
}

BENCHMARK(BM_Keystroke)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Keystroke_Plain)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BuildWhole)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildWhole_Plain)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AddOne_Logged)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_AddOne_Plain)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_Bulk150k_Logged)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Bulk150k_Plain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AddOneThenSearch)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace dk
