// What a person at the keyboard waits for: the real veld program in a
// pseudo-terminal of 80x25, its player list over 1,000,000 players, and
// the time from a key written to the terminal until the screen shows the
// change (read back through a small terminal emulator fed with everything
// the program writes). Cases: PgDn, Down with the bar on the page's last
// row, and a typed locator letter; p50 and p99 over many keys. The same
// keys worked by the list engine in-process on the virtual terminal are
// lists_bench: the difference is the terminal round trip.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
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

namespace dk::veld {
namespace {

constexpr int kPlayers = 1'000'000;
constexpr int kRows = 25, kCols = 80;
constexpr auto kGiveUp = std::chrono::seconds(60);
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

// ---- A small terminal emulator --------------------------------------------------------
// Enough of what curses writes to an xterm to know the characters on the
// screen: text, cursor positioning and moves, erasing, repeating; colours,
// modes and character sets are read and passed over.

class Screen {
 public:
  Screen() { clear(); }
  void feed(const char* bytes, size_t n) {
    for (size_t k = 0; k < n; ++k) byte(static_cast<unsigned char>(bytes[k]));
  }
  bool shows(const std::string& text) const {
    for (const auto& row : rows_)
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
  const std::array<std::string, kRows>& rows() const { return rows_; }

 private:
  void clear() {
    for (auto& row : rows_) row.assign(kCols, ' ');
  }
  void put(char c) {
    if (col_ >= kCols) {
      col_ = 0;
      row_ = std::min(row_ + 1, kRows - 1);
    }
    rows_[row_][col_++] = c;
    last_ = c;
  }
  int param(size_t k, int fallback) const {
    return k < params_.size() && params_[k] > 0 ? params_[k] : fallback;
  }
  void csi(char final) {
    switch (final) {
      case 'H':
      case 'f':
        row_ = std::clamp(param(0, 1) - 1, 0, kRows - 1);
        col_ = std::clamp(param(1, 1) - 1, 0, kCols - 1);
        break;
      case 'A': row_ = std::max(0, row_ - param(0, 1)); break;
      case 'B': row_ = std::min(kRows - 1, row_ + param(0, 1)); break;
      case 'C': col_ = std::min(kCols - 1, col_ + param(0, 1)); break;
      case 'D': col_ = std::max(0, col_ - param(0, 1)); break;
      case 'G': col_ = std::clamp(param(0, 1) - 1, 0, kCols - 1); break;
      case 'd': row_ = std::clamp(param(0, 1) - 1, 0, kRows - 1); break;
      case 'X':
        for (int k = 0; k < param(0, 1) && col_ + k < kCols; ++k) rows_[row_][col_ + k] = ' ';
        break;
      case 'b':
        for (int k = 0; k < param(0, 1); ++k) put(last_);
        break;
      case 'K': {
        const int mode = params_.empty() ? 0 : params_[0];
        const int from = mode == 0 ? col_ : 0, to = mode == 1 ? col_ + 1 : kCols;
        for (int c = from; c < to && c < kCols; ++c) rows_[row_][c] = ' ';
        break;
      }
      case 'J':
        if (!params_.empty() && params_[0] == 2) clear();
        else
          for (int r = row_; r < kRows; ++r)
            for (int c = r == row_ ? col_ : 0; c < kCols; ++c) rows_[r][c] = ' ';
        break;
      default:
        break;
    }
  }
  void byte(unsigned char b) {
    switch (state_) {
      case State::kText:
        if (b == 0x1b) {
          state_ = State::kEscape;
        } else if (b == '\r') {
          col_ = 0;
        } else if (b == '\n') {
          row_ = std::min(row_ + 1, kRows - 1);
        } else if (b == '\b') {
          col_ = std::max(0, col_ - 1);
        } else if (b >= 0xC0) {
          continuation_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
          put('#');  // a character outside ASCII: frames and the like
        } else if (b >= 0x80) {
          if (continuation_ > 0) --continuation_;
        } else if (b >= 0x20 && b != 0x7f) {
          put(static_cast<char>(b));
        }
        break;
      case State::kEscape:
        if (b == '[') {
          state_ = State::kCsi;
          params_.assign(1, 0);
        } else if (b == ']') {
          state_ = State::kOsc;
        } else if (b == '(' || b == ')' || b == '*' || b == '+') {
          state_ = State::kCharset;
        } else {
          if (b == '7') saved_ = {row_, col_};
          if (b == '8') std::tie(row_, col_) = saved_;
          state_ = State::kText;
        }
        break;
      case State::kCharset:
        state_ = State::kText;
        break;
      case State::kCsi:
        if (b >= '0' && b <= '9') {
          params_.back() = params_.back() * 10 + (b - '0');
        } else if (b == ';' || b == ':') {
          params_.push_back(0);
        } else if (b >= 0x40 && b <= 0x7e) {
          csi(static_cast<char>(b));
          state_ = State::kText;
        }
        break;
      case State::kOsc:
        if (b == 0x07) state_ = State::kText;
        if (b == 0x1b) state_ = State::kEscape;  // the ST that ends it
        break;
    }
  }

  enum class State { kText, kEscape, kCsi, kOsc, kCharset };
  State state_ = State::kText;
  std::array<std::string, kRows> rows_;
  std::vector<int> params_;
  int row_ = 0, col_ = 0, continuation_ = 0;
  std::pair<int, int> saved_{0, 0};
  char last_ = ' ';
};

// ---- veld in a pseudo-terminal --------------------------------------------------------

class Veld {
 public:
  Veld(const std::string& program, const std::string& dir) {
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kCols;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      setenv("TERM", "xterm-256color", 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Veld() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0; }
  bool send(const std::string& keys) {
    return write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }
  // Reads what the program writes until `done` holds for the screen;
  // false when it did not within kGiveUp.
  template <class Done>
  bool until(Done done) {
    const auto give_up = std::chrono::steady_clock::now() + kGiveUp;
    while (!done(screen_)) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      if (!read_some(100)) continue;
    }
    return true;
  }
  // Takes in whatever more comes within `quiet_ms`.
  void drain(int quiet_ms) {
    while (read_some(quiet_ms)) {
    }
  }
  const Screen& screen() const { return screen_; }

 private:
  bool read_some(int timeout_ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    char buf[65536];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    screen_.feed(buf, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  Screen screen_;
};

std::string VeldProgram() {
  if (const char* bin = std::getenv("DK_BIN")) return std::string(bin) + "/veld";
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "veld").string();
}

// The first and last index in the list's order of the players on screen,
// found around `near`; -1 when none is.
std::pair<int, int> Visible(const Screen& s, const std::vector<std::string>& sorted, int near) {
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

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

enum class Case { kPgDn, kDownAtPageEnd, kLocatorLetter };

void Keystrokes(benchmark::State& state, Case c) {
  const Players& players = MakePlayers();
  const std::vector<std::string>& sorted = players.sorted_last;
  const std::string program = VeldProgram();
  if (!std::filesystem::exists(program)) {
    state.SkipWithError(("veld not found at " + program).c_str());
    return;
  }
  Veld veld(program, players.dir.path());
  if (!veld.started() ||
      !veld.until([](const Screen& s) { return s.shows("GRANDSTAND SERIES"); })) {
    state.SkipWithError("veld did not show its main menu");
    return;
  }
  veld.send("\r");  // the Player Information menu
  if (!veld.until([](const Screen& s) { return s.shows("PLAYER INFORMATION MENU"); })) {
    state.SkipWithError("no player menu");
    return;
  }
  veld.send("\r");  // the player list
  if (!veld.until([&](const Screen& s) { return s.shows(sorted[0]) && s.shows(sorted[1]); })) {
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
    std::function<bool(const Screen&)> shown;
    switch (c) {
      case Case::kPgDn:
        key = kPgDnKeys;
        shown = [&, target = last + page / 2](const Screen& s) { return s.shows(sorted[target]); };
        break;
      case Case::kDownAtPageEnd:
        while (bar < page - 1) {  // the bar to the last row, not timed
          veld.send(kDownKeys);
          veld.drain(20);
          ++bar;
        }
        key = kDownKeys;
        shown = [&, target = last + 1](const Screen& s) { return s.shows(sorted[target]); };
        break;
      case Case::kLocatorLetter: {
        if (locator.size() == 4) {  // leave and open the list again, not timed
          veld.send("\x1b");
          veld.until([](const Screen& s) { return s.shows("PLAYER INFORMATION MENU"); });
          veld.send("\r");
          veld.until([&](const Screen& s) { return s.shows(sorted[0]); });
          veld.drain(50);
          locator.clear();
        }
        const char letter = static_cast<char>('A' + (waits.size() * 7 + 3) % 26);
        locator += letter;
        key = std::string(1, letter);
        const int target = static_cast<int>(
            std::lower_bound(sorted.begin(), sorted.end(), locator) - sorted.begin());
        shown = [&, target](const Screen& s) {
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
