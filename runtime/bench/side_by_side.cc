/*
 * Runs a piece of work and its baseline in pairs, measures wall time, CPU time and peak memory,
 * and reports the medians as benchmark counters. RunSideBySide drives the loop; work that needs
 * memory figures of its own goes through RunInChild and outside programs through RunProgram, both
 * of which read the child's usage from wait4. Collection supplies the data and remembers its
 * folders for the life of the process. NoteGrowth keeps state between cases too, so the small size
 * has to run before the large one.
 */
#include "runtime/bench/side_by_side.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

#include "runtime/testing/scratch_dir.h"

extern char** environ;

namespace dk::bench {
namespace {

// Sorts its own copy, so the caller's run order survives. The list must not be empty; with an even
// count the upper of the two middle values is taken: 4, 1, 3, 2 gives 3.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double SecondsSince(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

// Counts all threads of this process but not its children, whose time has to come from wait4.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// ru_maxrss is a high-water mark in kilobytes on Linux and does not fall when memory is freed, so
// one large step hides the later ones.
double ProcessMaxRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

bool RunInChild(const std::function<bool()>& work, double* cpu_seconds, double* max_rss_mb) {
  // Text still waiting in the stdio buffers would be copied into the child and could be printed
  // twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return false;
  // _exit keeps the child from running the exit handlers and static destructors it inherited, such
  // as that of the scratch folder in Collection.
  if (pid == 0) _exit(work() ? 0 : 1);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  *cpu_seconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  *max_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RunProgram(const std::vector<std::string>& argv, const std::string& dir,
                const std::string& out_path, double* cpu_seconds, double* max_rss_mb) {
  // The pointers borrow the strings of argv, which must hold at least the program's name, and the
  // list has to end in a null pointer.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the order they are added, so a relative out_path is opened from inside dir.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  if (!out_path.empty())
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  *cpu_seconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  if (max_rss_mb != nullptr) *max_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024;
  // A program ended by a signal has no exit status and counts as failed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RunSqliteShell(const std::string& dir, const std::string& db, const std::string& script,
                    bool read_only, double* cpu_seconds, double* max_rss_mb) {
  const std::string script_path = dir + "/baseline.sql";
  { std::ofstream(script_path) << script; }
  std::vector<std::string> argv = {"sqlite3", "-batch"};
  if (read_only) argv.push_back("-readonly");
  argv.push_back(db);
  argv.push_back(".read " + script_path);
  return RunProgram(argv, dir, dir + "/baseline.out", cpu_seconds, max_rss_mb);
}

bool LargeRun() {
  const char* large = std::getenv("DK_BENCH_LARGE");
  // An empty value counts as not set, but any other text, even 0, turns the large run on.
  return large != nullptr && *large != '\0';
}

void CollectionSizes(benchmark::internal::Benchmark* b) {
  b->Arg(kSmallCollection);
  if (LargeRun()) b->Arg(kLargeCollection);
}

const std::string& Collection(const std::string& name, int64_t n,
                              const std::function<bool(const std::string& dir)>& make) {
  // References to map elements stay valid as others are added, so callers may hold on to the
  // returned path.
  static std::map<std::string, std::string> made;
  static dk::testing::ScratchDir scratch;
  const std::string folder = name + "_" + std::to_string(n);
  if (auto it = made.find(folder); it != made.end()) return it->second;
  const char* kept = std::getenv("DK_BENCH_DIR");
  const std::string dir =
      (kept != nullptr && *kept != '\0' ? std::string(kept) : scratch.path()) + "/" + folder;
  const std::string mark = dir + "/MADE";
  // A folder without the mark was left half made, so it is emptied and built again from the start.
  if (!std::filesystem::exists(mark)) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::fprintf(stderr, "making the collection %s in %s\n", folder.c_str(), dir.c_str());
    double cpu = 0, rss = 0;
    // Since make runs in a fork, only what it writes to files reaches this process; variables it
    // changes do not.
    if (!RunInChild([&] { return make(dir); }, &cpu, &rss)) std::abort();
    std::ofstream(mark) << "made\n";
  }
  return made.emplace(folder, dir).first->second;
}

void NoteGrowth(benchmark::State& state, const std::string& name, int64_t n) {
  static std::map<std::string, std::pair<double, double>> small;
  // A case that ended in an error has no counters, so there is nothing to keep or compare.
  if (state.counters.find("ours_ms") == state.counters.end()) return;
  const std::pair<double, double> times{state.counters["ours_ms"], state.counters["base_ms"]};
  if (n == kSmallCollection) small[name] = times;
  auto it = small.find(name);
  if (n != kLargeCollection || it == small.end()) return;
  const double decades = std::log10(static_cast<double>(kLargeCollection) / kSmallCollection);
  // The slope on a log-log scale: 2 ms at the small size and 20 ms at the large one give log10(10)
  // / 1 = 1, linear growth; 200 ms would give 2.
  state.counters["growth_b"] = std::log10(times.first / it->second.first) / decades;
  if (times.second > 0 && it->second.second > 0)
    state.counters["base_growth_b"] = std::log10(times.second / it->second.second) / decades;
}

void RunSideBySide(benchmark::State& state, const SideBySide& pair) {
  std::vector<double> ours, base, ours_cpu, base_cpu;
  double ours_rss = 0, base_rss = 0;
  // Without a compare function the check counts as already done.
  bool compared = !pair.compare;
  for (auto _ : state) {
    if (pair.prepare && !pair.prepare()) {
      state.SkipWithError(pair.failure.c_str());
      return;
    }
    auto time_ours = [&] {
      const auto start = std::chrono::steady_clock::now();
      // The wall time here includes the fork and the wait, while the CPU time is the child's own.
      if (pair.ours_in_child) {
        double cpu = 0, rss = 0;
        const bool ok = RunInChild(pair.ours, &cpu, &rss);
        ours.push_back(SecondsSince(start));
        ours_cpu.push_back(cpu);
        ours_rss = std::max(ours_rss, rss);
        return ok;
      }
      const double cpu = ProcessCpuSeconds();
      const bool ok = pair.ours();
      ours.push_back(SecondsSince(start));
      ours_cpu.push_back(ProcessCpuSeconds() - cpu);
      return ok;
    };
    auto time_base = [&] {
      const auto start = std::chrono::steady_clock::now();
      double cpu = 0, rss = 0;
      const bool ok = pair.measured_baseline ? pair.measured_baseline(&cpu, &rss) : pair.baseline(&cpu);
      base_rss = std::max(base_rss, rss);
      base.push_back(SecondsSince(start));
      base_cpu.push_back(cpu);
      return ok;
    };
    // The number of finished pairs decides who starts: ours at 0, 2, 4, the baseline at 1, 3, 5.
    // When the first of a pair fails, the second is not run.
    const bool ok = ours.size() % 2 == 0 ? time_ours() && time_base() : time_base() && time_ours();
    if (!ok) {
      state.SkipWithError(pair.failure.c_str());
      return;
    }
    state.SetIterationTime(ours.back());
    if (!compared) {
      if (std::string differ = pair.compare(); !differ.empty()) {
        state.SkipWithError(differ.c_str());
        return;
      }
      compared = true;
    }
  }
  // No finished pair means no medians, and Median cannot take an empty list.
  if (ours.empty()) return;
  state.counters["ours_ms"] = Median(ours) * 1000;
  state.counters["base_ms"] = Median(base) * 1000;
  // A ratio of the two medians, not a median of the ratios of each pair; below 1 means ours was
  // faster.
  state.counters["ratio"] = Median(ours) / Median(base);
  state.counters["ours_cpu_ms"] = Median(ours_cpu) * 1000;
  state.counters["base_cpu_ms"] = Median(base_cpu) * 1000;
  state.counters["cpu_ratio"] = Median(ours_cpu) / Median(base_cpu);
  if (pair.ours_in_child) state.counters["ours_rss_mb"] = ours_rss;
  if (pair.measured_baseline) state.counters["base_rss_mb"] = base_rss;
}

}  // namespace dk::bench
