// What a person at the keyboard waits for: the real veld program in a
// pseudo-terminal of 80x25, its player list over 1,000,000 players, and
// the time from a key written to the terminal until the screen shows the
// change (read back through a small terminal emulator fed with everything
// the program writes). Cases: PgDn, Down with the bar on the page's last
// row, and a typed locator letter; p50 and p99 over many keys. The same
// keys worked by the list engine in-process on the virtual terminal are
// lists_bench: the difference is the terminal round trip.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/players.h"
#include "data/testing/collection_records.h"
#include "runtime/record/record_file.h"
#include "runtime/testing/scratch_dir.h"
#include "veld/testing/bench_names.h"
#include "veld/testing/pty_program.h"

namespace dk::veld {
namespace {

constexpr int kPlayers = 1'000'000;
constexpr const char* kDownKeys = "\x1b[B";
constexpr const char* kPgDnKeys = "\x1b[6~";

// ---- The players --------------------------------------------------------------------

// PLAYER.DAT with kPlayers players of random eight-letter last names
// (unique first names), in a folder removed at the end of the run.
struct Players {
  Players();
  dk::testing::ScratchDir dir;
  std::vector<std::string> sorted_last;  // last names in the list's order
};

Players::Players() {
  if (dir.path().empty()) std::abort();
  DataDir data(dir.path());
  File<PlayerRecord> pla(data);
  if (!pla.create().ok() || !pla.begin_batch().ok()) std::abort();
  std::vector<std::pair<std::string, std::string>> names;
  uint32_t h = kBenchNameSeed;
  for (int n = 1; n <= kPlayers; ++n) {
    // The first name keeps the names unique.
    const std::string last = NextBenchLastName(h);
    std::string first = "F" + std::to_string(n);
    if (!Fill(pla, testing::Player{.NAMENUM = n, .LAST = last, .FIRST = first}).ok() ||
        !pla.append().ok())
      std::abort();
    first.resize(20, ' ');
    names.emplace_back(last, first);
  }
  if (!pla.end_batch().ok() || !pla.build().ok()) std::abort();
  std::sort(names.begin(), names.end());
  for (auto& [last, first] : names) sorted_last.push_back(last);
}

const Players& MakePlayers() {
  static const Players p;
  return p;
}

// The first and last index in the list's order of the players on screen,
// found around `near`; -1 when none is.
std::pair<int, int> Visible(const PtyScreen& s, const std::vector<std::string>& sorted, int near) {
  int first = -1, last = -1;
  const int from = std::max(0, near - 40);
  const int to = std::min(static_cast<int>(sorted.size()), near + 80);
  for (int k = from; k < to; ++k)
    if (s.shows(sorted[k])) {
      if (first < 0) first = k;
      last = k;
    }
  return {first, last};
}

enum class Case { kPgDn, kDownAtPageEnd, kLocatorLetter };

void Keystrokes(benchmark::State& state, Case c) {
  const Players& players = MakePlayers();
  const std::vector<std::string>& sorted = players.sorted_last;
  const std::string program = BuiltVeld();
  if (!std::filesystem::exists(program)) {
    state.SkipWithError(("veld not found at " + program).c_str());
    return;
  }
  PtyProgram veld(program, players.dir.path());
  if (!veld.started() ||
      !veld.until([](const PtyScreen& s) { return s.shows("GRANDSTAND SERIES"); })) {
    state.SkipWithError("veld did not show its main menu");
    return;
  }
  veld.send("\r");  // the Player Information menu
  if (!veld.until([](const PtyScreen& s) { return s.shows("PLAYER INFORMATION MENU"); })) {
    state.SkipWithError("no player menu");
    return;
  }
  veld.send("\r");  // the player list
  if (!veld.until([&](const PtyScreen& s) { return s.shows(sorted[0]) && s.shows(sorted[1]); })) {
    state.SkipWithError("the player list did not show its first page");
    return;
  }
  veld.drain(50);
  auto [first, last] = Visible(veld.screen(), sorted, 0);
  if (first != 0 || last <= 0) {
    state.SkipWithError("the first page is not the list's first players");
    return;
  }
  const int page = last - first + 1;
  int bar = 0;  // the bar's row on the page, from 0
  std::string locator;
  std::vector<double> waits;
  for (auto _ : state) {
    std::string key;
    std::function<bool(const PtyScreen&)> shown;
    switch (c) {
      case Case::kPgDn:
        key = kPgDnKeys;
        shown = [&, target = last + page / 2](const PtyScreen& s) { return s.shows(sorted[target]); };
        break;
      case Case::kDownAtPageEnd:
        while (bar < page - 1) {  // the bar to the last row, not timed
          veld.send(kDownKeys);
          veld.drain(20);
          ++bar;
        }
        key = kDownKeys;
        shown = [&, target = last + 1](const PtyScreen& s) { return s.shows(sorted[target]); };
        break;
      case Case::kLocatorLetter: {
        if (locator.size() == 4) {  // leave and open the list again, not timed
          veld.send("\x1b");
          veld.until([](const PtyScreen& s) { return s.shows("PLAYER INFORMATION MENU"); });
          veld.send("\r");
          veld.until([&](const PtyScreen& s) { return s.shows(sorted[0]); });
          veld.drain(50);
          locator.clear();
        }
        const char letter = static_cast<char>('A' + (waits.size() * 7 + 3) % 26);
        locator += letter;
        key = std::string(1, letter);
        const int target = static_cast<int>(
            std::lower_bound(sorted.begin(), sorted.end(), locator) - sorted.begin());
        shown = [&, target](const PtyScreen& s) {
          return target < static_cast<int>(sorted.size()) && s.shows(sorted[target]);
        };
        break;
      }
    }
    const auto t0 = std::chrono::steady_clock::now();
    if (!veld.send(key) || !veld.until(shown)) {
      state.SkipWithError("the screen did not show the change");
      return;
    }
    const double wait = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(wait);
    waits.push_back(wait);
    veld.drain(20);  // the rest of the update (the bar, the status line)
    const int near = c == Case::kLocatorLetter
                         ? static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), locator) -
                                            sorted.begin())
                         : last;
    std::tie(first, last) = Visible(veld.screen(), sorted, near);
    if (first < 0) {
      state.SkipWithError("no player of the list's order found on the screen");
      return;
    }
  }
  if (waits.empty()) return;
  state.counters["p50_ms"] = Percentile(waits, 0.5) * 1000;
  state.counters["p99_ms"] = Percentile(waits, 0.99) * 1000;
}

void BM_KeyPgDn(benchmark::State& s) { Keystrokes(s, Case::kPgDn); }
void BM_KeyDownAtPageEnd(benchmark::State& s) { Keystrokes(s, Case::kDownAtPageEnd); }
void BM_KeyLocatorLetter(benchmark::State& s) { Keystrokes(s, Case::kLocatorLetter); }

BENCHMARK(BM_KeyPgDn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_KeyDownAtPageEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_KeyLocatorLetter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace dk::veld
