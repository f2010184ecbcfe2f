// The search window's keys as a person at the keyboard waits for them: the
// real veld in a pseudo-terminal of 80x25 over a collection of 1,000,000
// cards with memos, F3 pressed, then the queries typed key by key. Each
// figure runs from the key written to the terminal to the last byte of
// the screen's change (the query line shows the key, the hits under it,
// then nothing more comes for a while).
//
// The baselines are a small program on the same pseudo-terminal that does
// the window's work with plain FTS5 on the same index file: at each key
// the same MATCH text, the count of hits and the first 15 with their
// descriptions, drawn through the same screen services and curses
// terminal. One ranks by FTS5's bm25, the other lists the hits in record
// order and counts at most 2,001 of them (what ours does past its ranked
// hits). Peak memory is each program's own.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/search/search_bench_collection.h"
#include "data/search/search_index.h"
#include "data/search/search_text.h"
#include "runtime/record/pc_text.h"
#include "runtime/screen/curses_terminal.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/screens.h"
#include "veld/testing/pty_program.h"

namespace dk::veld {
namespace {

constexpr int kCards = 1'000'000;
constexpr int kPageHits = 15;
constexpr int64_t kCountedAtMost = 2001;
constexpr int kQuietMs = 20;
constexpr const char* kF3 = "\x1bOR";
constexpr const char* kBackspace = "\x7f";
constexpr const char* kWindowOpen = "Type a word";

// What a user types, one query per key.
const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = {"griffey", "tigers 1989", "led the league",
                                                 "pena"};
  return words;
}

// The query line as the window shows it after `typed`.
std::string QueryLine(const std::string& typed) { return "Find: " + typed + " "; }

// A PC text as the emulated screen shows it: ASCII as it is, the rest '#'.
std::string AsEmulated(const std::string& pc) {
  std::string out;
  for (char c : pc) out += static_cast<unsigned char>(c) < 0x80 ? c : '#';
  return out;
}

// The first hit of every query as the window shows it (its kind and the
// start of its description), found before the clock starts.
std::vector<std::vector<std::string>> FirstHits(const std::string& dir) {
  SearchIndex index(dir);
  std::vector<std::vector<std::string>> firsts;
  for (const std::string& word : Words()) {
    firsts.emplace_back();
    for (size_t n = 1; n <= word.size(); ++n) {
      SearchPage page;
      CheckBench(index.search(word.substr(0, n), 0, kPageHits, &page));
      std::string shown;
      if (!page.hits.empty()) {
        shown = std::string(page.hits[0].kind->kind);
        shown.resize(12, ' ');
        shown += AsEmulated(page.hits[0].description).substr(0, 40);
      }
      firsts.back().push_back(shown);
    }
  }
  return firsts;
}

// ---- The baseline: plain FTS5 drawn on the same terminal ----------------------------------

enum class PlainOrder { kBm25, kRecordOrder };

// Runs in the child on the pseudo-terminal until Esc.
void PlainWindow(const std::string& dir, PlainOrder order) {
  std::unique_ptr<Terminal> term = OpenCursesTerminal();
  if (term == nullptr) return;
  Screens screens(*term);
  sqlite3* db = nullptr;
  sqlite3_open_v2((dir + "/SEARCH.IDX").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  const char* count_sql =
      order == PlainOrder::kBm25
          ? "SELECT count(*) FROM search WHERE search MATCH ?1"
          : "SELECT count(*) FROM (SELECT 1 FROM search WHERE search MATCH ?1 LIMIT 2001)";
  const char* page_sql =
      order == PlainOrder::kBm25
          ? "SELECT rowid, description FROM search WHERE search MATCH ?1 ORDER BY "
            "bm25(search, 10.0, 1.0, 10.0, 0.0), rowid LIMIT 15"
          : "SELECT rowid, description FROM search WHERE search MATCH ?1 ORDER BY rowid LIMIT 15";
  sqlite3_stmt *count = nullptr, *page = nullptr;
  sqlite3_prepare_v2(db, count_sql, -1, &count, nullptr);
  sqlite3_prepare_v2(db, page_sql, -1, &page, nullptr);
  std::string query;
  std::string count_line = kWindowOpen;
  std::vector<std::string> rows(kPageHits);
  for (;;) {
    std::string line = "Find: " + query;
    line.resize(72, ' ');
    screens.text(3, 4, line);
    count_line.resize(72, ' ');
    screens.text(4, 4, count_line);
    for (int r = 0; r < kPageHits; ++r) {
      rows[r].resize(72, ' ');
      screens.text(6 + r, 4, rows[r]);
    }
    screens.set_cursor(3, 10 + static_cast<int>(query.size()));
    screens.refresh();
    const int k = term->read_key();
    if (k == key::kEsc) break;
    if (k == key::kBackspace && !query.empty()) query.pop_back();
    if (key::IsPrintable(k)) query += static_cast<char>(k);
    rows.assign(kPageHits, "");
    const std::string expr = MatchExpression(query);
    if (expr.empty()) {
      count_line = kWindowOpen;
      continue;
    }
    sqlite3_bind_text(count, 1, expr.data(), static_cast<int>(expr.size()), SQLITE_STATIC);
    int64_t total = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : 0;
    sqlite3_reset(count);
    count_line = (total >= kCountedAtMost ? "At least " : "") + std::to_string(total) + " hits";
    sqlite3_bind_text(page, 1, expr.data(), static_cast<int>(expr.size()), SQLITE_STATIC);
    for (int r = 0; r < kPageHits && sqlite3_step(page) == SQLITE_ROW; ++r) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(page, 1));
      std::string shown;
      (void)AppendUtf8AsPc(shown, text != nullptr ? text : "");
      rows[r] = shown;
    }
    sqlite3_reset(page);
  }
  sqlite3_finalize(count);
  sqlite3_finalize(page);
  sqlite3_close(db);
}

// ---- The keys ---------------------------------------------------------------------------

enum class Side { kOurs, kPlainBm25, kPlainRecordOrder };

void SearchKeys(benchmark::State& state, Side side) {
  const std::string dir = EnsureSearchIndexed(kCards);
  const std::vector<std::vector<std::string>> firsts =
      side == Side::kOurs ? FirstHits(dir) : std::vector<std::vector<std::string>>{};
  std::unique_ptr<PtyProgram> program;
  if (side == Side::kOurs) {
    const std::string veld = BuiltVeld();
    if (!std::filesystem::exists(veld)) {
      state.SkipWithError(("veld not found at " + veld).c_str());
      return;
    }
    program = std::make_unique<PtyProgram>(veld, dir);
    if (!program->until([](const PtyScreen& s) { return s.shows("GRANDSTAND SERIES"); })) {
      state.SkipWithError("veld did not show its main menu");
      return;
    }
    program->drain(kQuietMs);
    program->send(kF3);
  } else {
    const PlainOrder order =
        side == Side::kPlainBm25 ? PlainOrder::kBm25 : PlainOrder::kRecordOrder;
    program = std::make_unique<PtyProgram>([&dir, order] { PlainWindow(dir, order); });
  }
  if (!program->until([](const PtyScreen& s) { return s.shows(kWindowOpen); })) {
    state.SkipWithError("the search window did not open");
    return;
  }
  program->drain(kQuietMs);
  std::vector<double> waits;
  for (auto _ : state) {
    double round = 0;
    for (size_t w = 0; w < Words().size(); ++w) {
      const std::string& word = Words()[w];
      for (size_t n = 1; n <= word.size(); ++n) {
        const std::string typed = word.substr(0, n);
        const auto t0 = PtyProgram::Clock::now();
        // A blank typed changes only where the cursor stands: the change
        // is in once the program wrote anything after the key.
        if (!program->send(word.substr(n - 1, 1)) || !program->until([&](const PtyScreen& s) {
              return program->last_output() > t0 && s.shows(QueryLine(typed));
            })) {
          state.SkipWithError(("the screen did not show the query " + typed).c_str());
          return;
        }
        program->drain(kQuietMs);
        const double wait =
            std::chrono::duration<double>(program->last_output() - t0).count();
        waits.push_back(wait);
        round += wait;
        if (!firsts.empty() && !program->screen().shows(firsts[w][n - 1])) {
          state.SkipWithError(("the first hit of " + typed + " is not " + firsts[w][n - 1]).c_str());
          return;
        }
      }
      // The query taken back for the next word, not timed.
      for (size_t n = 0; n < word.size(); ++n) program->send(kBackspace);
      program->until([](const PtyScreen& s) { return s.shows(kWindowOpen); });
      program->drain(kQuietMs);
    }
    state.SetIterationTime(round);
  }
  if (waits.empty()) return;
  state.counters["p50_ms"] = Percentile(waits, 0.5) * 1000;
  state.counters["p99_ms"] = Percentile(waits, 0.99) * 1000;
  state.counters["max_ms"] = Percentile(waits, 1.0) * 1000;
  state.counters["keys"] = static_cast<double>(waits.size());
  state.counters["rss_mb"] = program->peak_rss_mb();
  state.counters["load1"] = LoadAverage();
}

void BM_SearchKey(benchmark::State& s) { SearchKeys(s, Side::kOurs); }
void BM_SearchKey_PlainRecordOrder(benchmark::State& s) {
  SearchKeys(s, Side::kPlainRecordOrder);
}
void BM_SearchKey_PlainBm25(benchmark::State& s) { SearchKeys(s, Side::kPlainBm25); }

// 36 keys a round; bm25 takes about a second a key at this size.
BENCHMARK(BM_SearchKey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_SearchKey_PlainRecordOrder)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);
BENCHMARK(BM_SearchKey_PlainBm25)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace dk::veld
