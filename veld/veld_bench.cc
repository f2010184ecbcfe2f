// Figures of the housekeeping procedures on a large collection: rebuilding
// every file when the cards and their copies number 100,000 each (and
// 1,000,000 in make bench-large) beside the sqlite3 shell rewriting the
// same keys, the first start after an import, and the cascading delete of
// a player who has 1,000 cards.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/testing/bench_names.h"
#include "data/testing/collection_records.h"
#include "runtime/bench/side_by_side.h"
#include "runtime/screen/virtual_terminal.h"
#include "runtime/testing/scratch_dir.h"
#include "veld/context.h"
#include "veld/housekeeping.h"
#include "veld/members/delete_passes.h"
#include "veld/startup.h"

namespace dk::veld {
namespace {

void CreateAll(VeldContext& ctx) {
  for (RecordFile* file : ctx.files()) {
    (void)file->create();
    file->close();
  }
}

// Adds `count` cards of `player`, numbered from `first`, each with one
// inventory item of the same number, in one transaction per file.
void AddCardsWithItems(VeldContext& ctx, int player, int first, int count) {
  (void)ctx.CAR.begin_batch();
  for (int n = first; n < first + count; ++n) {
    (void)Fill(ctx.CAR, testing::Card{.UNIQUENUM = n,
                                      .NAMENUM = player,
                                      .YEAR = static_cast<int16_t>(1950 + n % 50),
                                      .CARDNUMB = n % 800,
                                      .TEAM = n % 2 == 0 ? "NEW YORK" : "BOSTON"});
    (void)ctx.CAR.add();
  }
  (void)ctx.CAR.end_batch();
  (void)ctx.INV.begin_batch();
  for (int n = first; n < first + count; ++n) {
    (void)Fill(
        ctx.INV,
        testing::Item{.NAMENUM = player, .UNIQUENUM = n, .INVUNIQUE = n, .QUANTITY = 1 + n % 3});
    (void)ctx.INV.add();
  }
  (void)ctx.INV.end_batch();
}

// A collection of size n for Rebuild Files: n cards of 0.15 n players,
// each card with one inventory item of the same number, the other files
// empty; made by appends and a build. With `players`, PLAYER.DAT holds
// the players the cards name (an import checks that they are there).
bool MakeRebuildCollection(const std::string& dir, int64_t n, bool with_players) {
  VirtualTerminal term;
  VeldContext ctx(dir, term);
  CreateAll(ctx);
  const int players = static_cast<int>(n * 15 / 100);
  const auto teams = dk::testing::BenchTeams();
  if (with_players) {
    if (!ctx.PLA.begin_batch().ok()) return false;
    for (int p = 1; p <= players; ++p) {
      const std::string last = dk::testing::BenchLastName(p),
                        middle = dk::testing::BenchMiddleName(p);
      if (!Fill(ctx.PLA, testing::Player{.NAMENUM = p,
                                         .LAST = last,
                                         .FIRST = dk::testing::BenchFirstName(p),
                                         .MIDDLE = middle})
               .ok() ||
          !ctx.PLA.append().ok())
        return false;
    }
    if (!ctx.PLA.end_batch().ok() || !ctx.PLA.build().ok()) return false;
  }
  if (!ctx.CAR.begin_batch().ok() || !ctx.INV.begin_batch().ok()) return false;
  for (int u = 1; u <= n; ++u) {
    if (!Fill(ctx.CAR, testing::Card{.UNIQUENUM = u,
                                     .NAMENUM = u % players + 1,
                                     .YEAR = static_cast<int16_t>(1950 + u % 50),
                                     .CARDNUMB = u % 800,
                                     .TEAM = teams[static_cast<size_t>(u) % teams.size()]})
             .ok() ||
        !ctx.CAR.append().ok() ||
        !Fill(ctx.INV, testing::Item{.NAMENUM = u % players + 1,
                                     .UNIQUENUM = u,
                                     .INVUNIQUE = u,
                                     .QUANTITY = 1 + u % 3})
             .ok() ||
        !ctx.INV.append().ok())
      return false;
  }
  const bool ok = ctx.CAR.end_batch().ok() && ctx.INV.end_batch().ok() && ctx.CAR.build().ok() &&
                  ctx.INV.build().ok();
  ctx.close_all();
  return ok;
}

const std::string& RebuildCollection(int64_t n) {
  return bench::Collection(
      "rebuild", n, [n](const std::string& dir) { return MakeRebuildCollection(dir, n, false); });
}

// The rows of a query on a data file, its first column as text.
std::vector<std::string> Column(const std::string& path, const std::string& sql) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
    while (sqlite3_step(stmt) == SQLITE_ROW)
      out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

// The shell's rewrite of the keys of CARD.DAT and INVENTR.DAT, one durable
// transaction per file as the build: every index dropped, every key value
// written again (the same values: the shell cannot compute them) and every
// index made anew.
std::string RewriteKeysScript(const std::string& dir) {
  std::string script = "ATTACH 'INVENTR.DAT' AS i;\nPRAGMA main.synchronous=FULL;\n"
                       "PRAGMA i.synchronous=FULL;\n";
  for (const auto& [schema, file] : {std::pair{"main", "CARD.DAT"}, {"i", "INVENTR.DAT"}}) {
    const std::string path = dir + "/" + file;
    std::string sets;
    for (const std::string& c :
         Column(path, "SELECT name FROM pragma_table_info('records') WHERE name LIKE 'key_%'"))
      sets += (sets.empty() ? "" : ", ") + ("\"" + c + "\" = \"" + c + "\"");
    script += "BEGIN;\n";
    const std::vector<std::string> names =
        Column(path, "SELECT name FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL");
    for (const std::string& name : names)
      script += "DROP INDEX " + std::string(schema) + ".\"" + name + "\";\n";
    script += "UPDATE " + std::string(schema) + ".records SET " + sets + ";\n";
    for (const std::string& sql :
         Column(path, "SELECT sql FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL")) {
      // "CREATE [UNIQUE] INDEX name ON ..." into the attached file.
      const size_t at = sql.find("INDEX ") + 6;
      script += sql.substr(0, at) + schema + "." + sql.substr(at) + ";\n";
    }
    script += "COMMIT;\n";
  }
  return script;
}

void BM_RebuildFiles(benchmark::State& state) {
  const std::string& dir = RebuildCollection(state.range(0));
  const std::string script = RewriteKeysScript(dir);
  bench::RunSideBySide(
      state, {.ours =
                  [&] {
                    VirtualTerminal term;
                    VeldContext ctx(dir, term);
                    int files = 0;
                    RebuildFiles(ctx, [&](int n) { files = n; });
                    return files == 30;
                  },
              .ours_in_child = true,
              .measured_baseline =
                  [&](double* cpu, double* rss) {
                    return bench::RunSqliteShell(dir, "CARD.DAT", script, false, cpu, rss);
                  },
              .failure = "a rebuild failed (is the sqlite3 shell installed?)"});
  bench::NoteGrowth(state, "rebuild", state.range(0));
}
BENCHMARK(BM_RebuildFiles)
    ->Apply(bench::CollectionSizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The folder of the build's programs: this benchmark's own.
std::string ProgramFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// The first start of veld on a folder made by `dk import` (the rebuild
// collection with its players, exported and imported by the real dk):
// what veld does before its menu (every file opened, made or repaired as
// needed), on a fresh copy of the imported folder each time, beside a
// later start on the same copy.
void BM_FirstStartAfterImport(benchmark::State& state) {
  const int64_t n = state.range(0);
  const std::string& source = bench::Collection(
      "import_source", n, [n](const std::string& dir) { return MakeRebuildCollection(dir, n, true); });
  const std::string& dir = bench::Collection("imported", n, [&](const std::string& to) {
    const std::string dk = ProgramFolder() + "/dk", csv = to + "/csv";
    std::filesystem::create_directories(to + "/data");
    double cpu = 0;
    return bench::RunProgram({dk, "--data", source, "export", "--to", csv}, to, "/dev/null",
                             &cpu) &&
           bench::RunProgram({dk, "--data", to + "/data", "import", "--from", csv}, to,
                             "/dev/null", &cpu);
  });
  const std::string fresh = dir + "/fresh";
  auto start = [&] {
    VirtualTerminal term;
    VeldContext ctx(fresh, term);
    return GOpenFiles(ctx);
  };
  std::vector<double> first, later;
  double first_rss = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(fresh);
    std::filesystem::copy(dir + "/data", fresh, std::filesystem::copy_options::recursive);
    for (std::vector<double>* times : {&first, &later}) {
      const auto t0 = std::chrono::steady_clock::now();
      double cpu = 0, rss = 0;
      if (!bench::RunInChild(start, &cpu, &rss)) {
        state.SkipWithError("the start failed");
        return;
      }
      times->push_back(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
      if (times == &first) first_rss = std::max(first_rss, rss);
    }
    state.SetIterationTime(first.back());
  }
  std::sort(first.begin(), first.end());
  std::sort(later.begin(), later.end());
  state.counters["first_ms"] = first[first.size() / 2] * 1000;
  state.counters["later_ms"] = later[later.size() / 2] * 1000;
  state.counters["first_rss_mb"] = first_rss;
  std::filesystem::remove_all(fresh);
}
BENCHMARK(BM_FirstStartAfterImport)
    ->Apply(bench::CollectionSizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_DelProc_PlayerWith1000Cards(benchmark::State& state) {
  dk::testing::ScratchDir folder;
  VirtualTerminal term;
  VeldContext ctx(folder.path(), term);
  CreateAll(ctx);
  // Others' cards on both sides of the player's in key order.
  AddCardsWithItems(ctx, 6, 1, 2000);
  AddCardsWithItems(ctx, 8, 2001, 2000);
  int next = 10000;
  for (auto _ : state) {
    state.PauseTiming();
    AddCardsWithItems(ctx, 7, next, 1000);
    next += 1000;
    ctx.close_all();
    ctx.PLA->NAMENUM = 7;
    ctx.delete_scope = kScopePlayer;
    state.ResumeTiming();
    DelProc(ctx);
  }
  state.counters["cards_left"] = static_cast<double>(ctx.CAR.records());
}
BENCHMARK(BM_DelProc_PlayerWith1000Cards)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace dk::veld
