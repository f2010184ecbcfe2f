// Speed of the statistics update: a real season merged into an empty
// collection and into one that holds it already, and a large synthetic
// diskette, beside the same lines loaded straight into an SQLite table.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "yearload/diskette_writer.h"
#include "yearload/open_files.h"
#include "yearload/stat_merge.h"
#include "yearload/test_files.h"

namespace dk::yearload {
namespace {

std::string SharedMlb() {
  const char* env = std::getenv("DK_SHARED_DATA");
  return (env ? std::string(env) : std::string(DK_DEFAULT_SHARED_DATA)) + "/mlb";
}

void CreateCollection(DataDir& dir) {
  UpdateFiles f(dir);
  for (RecordFile* file : {static_cast<RecordFile*>(&f.PLA), static_cast<RecordFile*>(&f.POS),
                           static_cast<RecordFile*>(&f.STA), static_cast<RecordFile*>(&f.TEA)})
    if (!file->create().ok()) std::abort();
}

// Opens and merges as the program does; false on any failure.
bool Merge(DataDir& dir, MergeCounts* counts) {
  UpdateFiles f(dir);
  if (OpenFiles(f).outcome != OpenOutcome::kOpened) return false;
  if (OpenYrstats(f).outcome != OpenOutcome::kOpened) return false;
  MergeResult r = MergeDiskette(f);
  *counts = r.counts;
  return r.status.ok();
}

Diskette SyntheticDiskette(int lines) {
  Diskette d;
  d.teams = {{"YANKEES", "New York Yankees", true}, {"TIGERS", "Detroit Tigers", true}};
  const int years = 10;
  for (int k = 0; k < lines; ++k) {
    int player = k / years;
    DisketteLine l;
    l.last = "PLAYER" + std::to_string(100000 + player);
    l.first = "SYNTH";
    l.year = 1980 + k % years;
    l.team = player % 2 ? "YANKEES" : "TIGERS";
    l.pitcher = player % 3 == 0;
    for (int s = 0; s < 11; ++s) l.sb[s] = (k + s) % 200;
    l.avg_scaled = k % 400;
    d.lines.push_back(std::move(l));
  }
  return d;
}

void MergeRealSeason(benchmark::State& state, bool already_held) {
  auto imported = ImportSeasons(SharedMlb(), {1993});
  if (!imported.ok()) {
    state.SkipWithError(("season data not available: " + imported.error).c_str());
    return;
  }
  MergeCounts counts;
  for (auto _ : state) {
    state.PauseTiming();
    ScratchDir scratch;
    DataDir dir(scratch.path());
    CreateCollection(dir);
    if (already_held) {
      if (!WriteDiskette(imported.diskette, scratch.path()).empty() || !Merge(dir, &counts))
        std::abort();
    }
    if (!WriteDiskette(imported.diskette, scratch.path()).empty()) std::abort();
    state.ResumeTiming();
    if (!Merge(dir, &counts)) state.SkipWithError("merge failed");
  }
  state.counters["lines"] = static_cast<double>(imported.diskette.lines.size());
  state.counters["added"] = static_cast<double>(counts.lines_added);
}

void BM_MergeRealSeasonIntoEmpty(benchmark::State& state) { MergeRealSeason(state, false); }
void BM_MergeRealSeasonAlreadyHeld(benchmark::State& state) { MergeRealSeason(state, true); }

void BM_MergeSynthetic(benchmark::State& state) {
  Diskette d = SyntheticDiskette(static_cast<int>(state.range(0)));
  MergeCounts counts;
  for (auto _ : state) {
    state.PauseTiming();
    ScratchDir scratch;
    DataDir dir(scratch.path());
    CreateCollection(dir);
    if (!WriteDiskette(d, scratch.path()).empty()) std::abort();
    state.ResumeTiming();
    if (!Merge(dir, &counts)) state.SkipWithError("merge failed");
  }
  state.counters["lines"] = static_cast<double>(counts.lines_added);
  state.counters["players"] = static_cast<double>(counts.players_added);
}

// The same lines straight into one SQLite table with the unique key of
// STATS.DAT, in one transaction: what the bare database costs.
void BM_SqliteDirect(benchmark::State& state) {
  Diskette d = SyntheticDiskette(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    ScratchDir scratch;
    sqlite3* db = nullptr;
    sqlite3_open((scratch.path() + "/direct.db").c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE stats(namenum INTEGER, year INTEGER, team TEXT, sb1 INTEGER, "
                 "sb2 INTEGER, sb3 INTEGER, sb4 INTEGER, sb5 INTEGER, sb6 INTEGER, sb7 INTEGER, "
                 "sb8 INTEGER, sb9 INTEGER, sb10 INTEGER, sb11 INTEGER, sp1 REAL, sp2 INTEGER, "
                 "sp3 INTEGER, sp4 INTEGER, sn1 REAL, sn2 REAL);"
                 "CREATE UNIQUE INDEX stats_unique ON stats(namenum, year, team);"
                 "CREATE INDEX stats_name ON stats(namenum);",
                 nullptr, nullptr, nullptr);
    state.ResumeTiming();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO stats VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1,
                       &insert, nullptr);
    for (size_t k = 0; k < d.lines.size(); ++k) {
      const auto& l = d.lines[k];
      sqlite3_bind_int64(insert, 1, static_cast<int64_t>(k / 10 + 1));
      sqlite3_bind_int(insert, 2, l.year);
      sqlite3_bind_text(insert, 3, l.team.c_str(), -1, SQLITE_STATIC);
      for (int s = 0; s < 11; ++s) sqlite3_bind_int(insert, 4 + s, l.sb[s]);
      sqlite3_bind_double(insert, 15, static_cast<double>(l.era_scaled) / 100);
      sqlite3_bind_int(insert, 16, l.innings);
      sqlite3_bind_int(insert, 17, l.games_started);
      sqlite3_bind_int(insert, 18, l.outs);
      sqlite3_bind_double(insert, 19, static_cast<double>(l.avg_scaled) / 1000);
      sqlite3_bind_double(insert, 20, static_cast<double>(l.slg_scaled) / 1000);
      if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
}

BENCHMARK(BM_MergeRealSeasonIntoEmpty)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MergeRealSeasonAlreadyHeld)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MergeSynthetic)->Arg(150000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SqliteDirect)->Arg(150000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace dk::yearload

BENCHMARK_MAIN();
