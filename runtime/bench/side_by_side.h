// Timing our work beside a baseline that does the same work, for the
// benchmarks that compare the two in the same run: each iteration times
// both, in turns (which goes first alternates, so neither always finds the
// caches warm), and the figures are medians. Wall times and CPU times are
// both kept: CPU times vary less on a shared machine.
#pragma once

#include <benchmark/benchmark.h>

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
