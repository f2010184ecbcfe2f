// Timing our work beside a baseline that does the same work, for the
// benchmarks that compare the two in the same run: each iteration times
// both, in turns (which goes first alternates, so neither always finds the
// caches warm), and the figures are medians. Wall times and CPU times are
// both kept: CPU times vary less on a shared machine.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dk::bench {

// Runs `argv` (its first word found on PATH) in the folder `dir`, its
// standard output into the file `out_path` when that is not empty. True
// when it ran and ended with status 0; *cpu_seconds is its user and system
// time, *max_rss_mb (when given) its peak resident memory.
bool RunProgram(const std::vector<std::string>& argv, const std::string& dir,
                const std::string& out_path, double* cpu_seconds, double* max_rss_mb = nullptr);

// Runs the stock sqlite3 shell (-batch, -readonly when `read_only`) on the
// database `db` of `dir` with `script` as its input read from a file; what
// it prints goes to the file baseline.out of `dir`.
bool RunSqliteShell(const std::string& dir, const std::string& db, const std::string& script,
                    bool read_only, double* cpu_seconds, double* max_rss_mb = nullptr);

// Runs `work` in a child process (a fork of this one) and waits for it:
// true when it returned true. *cpu_seconds is the child's user and system
// time, *max_rss_mb its peak resident memory, which starts at what this
// process holds at the fork (keep it small before forking).
bool RunInChild(const std::function<bool()>& work, double* cpu_seconds, double* max_rss_mb);

// Peak resident memory of this process so far, in MB.
double ProcessMaxRssMb();

// ---- Collections of two sizes -----------------------------------------------------
// The cases over a large collection run at 100,000 records; with the
// environment variable DK_BENCH_LARGE set (make bench-large) also at
// 1,000,000, and the large case gives the growth exponent b (time ~ n^b)
// from the small one of the same run.
inline constexpr int64_t kSmallCollection = 100000;
inline constexpr int64_t kLargeCollection = 1000000;
bool LargeRun();
// Benchmark::Apply: the case's argument is the collection's size.
void CollectionSizes(benchmark::internal::Benchmark* b);

// The folder of the collection `name` of size n, made by `make` (in a
// child process, so that this one stays small for the memory figures of
// the runs it starts) the first time it is asked for. Under $DK_BENCH_DIR
// the folder (name_n) is kept between runs and made again only when it is
// not complete (its file MADE is written last); otherwise it is a scratch
// folder of this run. Aborts when `make` fails.
const std::string& Collection(const std::string& name, int64_t n,
                              const std::function<bool(const std::string& dir)>& make);

// After RunSideBySide (or with the counters ours_ms and base_ms set): keeps
// the small size's medians of the case `name`, and at the large size sets
// growth_b and base_growth_b from them.
void NoteGrowth(benchmark::State& state, const std::string& name, int64_t n);

// One pair of timings per iteration. `ours` does our work in this process;
// `baseline` does the same work and gives its own CPU time (a child
// process's, or this process's for a baseline run in it). Either returning
// false ends the case with `failure`.
struct SideBySide {
  // Optional: run before each pair, outside the clock (fresh copies of the
  // files both sides change). False ends the case with `failure`.
  std::function<bool()> prepare;
  std::function<bool()> ours;
  // Runs `ours` in a child process each time, so that its peak memory is
  // its own: the counter ours_rss_mb is the largest of the runs.
  bool ours_in_child = false;
  std::function<bool(double* cpu_seconds)> baseline;
  // In place of `baseline`: one that also gives its peak memory (the
  // counter base_rss_mb is the largest of its runs).
  std::function<bool(double* cpu_seconds, double* max_rss_mb)> measured_baseline;
  // Called once, after the first pair: compares what the two made, and
  // gives "" or how they differ.
  std::function<std::string()> compare;
  std::string failure = "a run failed";
};

// Runs the case and sets the counters ours_ms, base_ms, ratio and their
// CPU forms; the iteration time is ours (use UseManualTime()).
void RunSideBySide(benchmark::State& state, const SideBySide& pair);

// The CPU time this process has used so far, in seconds.
double ProcessCpuSeconds();

}  // namespace dk::bench
