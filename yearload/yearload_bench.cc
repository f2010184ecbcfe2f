// Speed of the statistics update, each case side by side with the same
// merge written straight against SQLite (yearload/yearload_bench_baseline.h): a real
// season into an empty collection, into one of 150,000 season lines and
// into one that holds it already, and a synthetic diskette of 150,000
// lines into an empty collection. Each iteration times both, in turns, on
// copies of the same files; the figures are medians and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "runtime/bench/side_by_side.h"
#include "yearload/yearload_bench_baseline.h"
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

// The collection of 150,000 season lines (15,000 players, 10 seasons each),
// made once by a merge and copied for every run.
const std::string& LargeCollection() {
  static ScratchDir scratch;
  static const bool made = [] {
    DataDir dir(scratch.path());
    CreateCollection(dir);
    MergeCounts counts;
    return WriteDiskette(SyntheticDiskette(150000), scratch.path()).empty() && Merge(dir, &counts);
  }();
  if (!made) std::abort();
  return scratch.path();
}

void CopyFiles(const std::string& from, const std::string& to) {
  for (const auto& entry : std::filesystem::directory_iterator(from))
    std::filesystem::copy_file(entry.path(), to + "/" + entry.path().filename().string());
}

// Every row of PLAYER.DAT and STATS.DAT, to hold the baseline to the same
// result.
std::string Rows(const std::string& dir) {
  std::string rows;
  for (const char* file : {"/PLAYER.DAT", "/STATS.DAT", "/TEAMS.DAT", "/POSITION.DAT"}) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir + file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM records ORDER BY pointer", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        const unsigned char* t = sqlite3_column_text(stmt, c);
        rows += t ? reinterpret_cast<const char*>(t) : "NULL";
        rows += '|';
      }
      rows += '\n';
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
  return rows;
}

enum class Start { kEmpty, kLarge, kHoldingTheSeason };

struct MergeCase {
  Start start;
  bool real_season;          // else the synthetic diskette of 150,000 lines
  double share;              // DataDir::append_share for our merge
  bool baseline_bulk_load;   // the baseline drops its indexes and makes them at the end
};

// Each iteration prepares two copies of the same collection and diskette,
// then times our merge and the baseline on them, in turns (which goes
// first alternates). Time is ours; counters give both medians and the ratio.
void MergeSideBySide(benchmark::State& state, const MergeCase& c) {
  Diskette diskette;
  if (c.real_season) {
    auto imported = ImportSeasons(SharedMlb(), {1993});
    if (!imported.ok()) {
      state.SkipWithError(("season data not available: " + imported.error).c_str());
      return;
    }
    diskette = std::move(imported.diskette);
  } else {
    diskette = SyntheticDiskette(150000);
  }
  std::optional<ScratchDir> ours_dir, direct_dir;
  MergeCounts counts;
  auto prepare = [&] {
    ours_dir.emplace();
    direct_dir.emplace();
    for (const ScratchDir* s : {&*ours_dir, &*direct_dir}) {
      DataDir dir(s->path());
      if (c.start == Start::kLarge) {
        CopyFiles(LargeCollection(), s->path());
      } else {
        CreateCollection(dir);
        if (c.start == Start::kHoldingTheSeason &&
            (!WriteDiskette(diskette, s->path()).empty() || !Merge(dir, &counts)))
          return false;
      }
      if (!WriteDiskette(diskette, s->path()).empty()) return false;
    }
    return true;
  };
  auto ours = [&] {
    DataDir dir(ours_dir->path());
    dir.set_append_share(c.share);
    return Merge(dir, &counts);
  };
  // The baseline runs in this process: its CPU time is this process's.
  auto direct = [&](double* cpu_seconds) {
    const double cpu = bench::ProcessCpuSeconds();
    DirectMergeResult baseline = DirectMerge(direct_dir->path(), c.baseline_bulk_load);
    *cpu_seconds = bench::ProcessCpuSeconds() - cpu;
    if (!baseline.error.empty()) std::fprintf(stderr, "baseline: %s\n", baseline.error.c_str());
    return baseline.error.empty();
  };
  bench::RunSideBySide(state, {.prepare = prepare,
                               .ours = ours,
                               .baseline = direct,
                               .compare =
                                   [&]() -> std::string {
                                     if (Rows(ours_dir->path()) == Rows(direct_dir->path()))
                                       return "";
                                     return "the baseline did not store the same rows";
                                   },
                               .failure = "a merge failed"});
  state.counters["added"] = static_cast<double>(counts.lines_added);
}

constexpr double kDefaultShare = DataDir::kDefaultAppendShare;
constexpr double kIndexesAside = 0;   // set aside whatever the share appended
constexpr double kIndexesKept = -1;   // kept whatever the share appended

#define DK_MERGE_CASE(name, ...)                                                         \
  void BM_##name(benchmark::State& state) { MergeSideBySide(state, MergeCase{__VA_ARGS__}); } \
  BENCHMARK(BM_##name)->UseManualTime()->Unit(benchmark::kMillisecond)

DK_MERGE_CASE(RealSeasonIntoEmpty, Start::kEmpty, true, kDefaultShare, true)->Iterations(5);
DK_MERGE_CASE(RealSeasonAlreadyHeld, Start::kHoldingTheSeason, true, kDefaultShare, false)
    ->Iterations(5);
DK_MERGE_CASE(RealSeasonInto150k, Start::kLarge, true, kDefaultShare, false)->Iterations(5);
// The other side of the choice: the indexes set aside for a small append.
DK_MERGE_CASE(RealSeasonInto150kIndexesAside, Start::kLarge, true, kIndexesAside, false)
    ->Iterations(1);
DK_MERGE_CASE(Synthetic150kIntoEmpty, Start::kEmpty, false, kDefaultShare, true)->Iterations(3);
// The other side of the choice: the indexes kept for a large append.
DK_MERGE_CASE(Synthetic150kIntoEmptyIndexesKept, Start::kEmpty, false, kIndexesKept, true)
    ->Iterations(1);

}  // namespace
}  // namespace dk::yearload
