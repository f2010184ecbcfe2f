// What redrawing the 80x25 screen costs: the curses terminal writing into a
// pseudo-terminal (drained by a thread, as a terminal emulator would), for a
// screen that changed entirely and for one changed row, and the virtual
// terminal for comparison.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "runtime/screen/curses_terminal.h"
#include "runtime/screen/virtual_terminal.h"

namespace dk {
namespace {

// A pseudo-terminal of 80x25 whose output is read and thrown away.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    winsize size{.ws_row = kScreenRows, .ws_col = kScreenCols, .ws_xpixel = 0, .ws_ypixel = 0};
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
    in_ = fdopen(dup(slave_), "r");
    out_ = fdopen(dup(slave_), "w");
    drain_ = std::thread([this] {
      char buffer[4096];
      while (!stop_) {
        pollfd p{.fd = master_, .events = POLLIN, .revents = 0};
        if (poll(&p, 1, 20) > 0 && ::read(master_, buffer, sizeof buffer) <= 0) return;
      }
    });
  }
  ~PseudoTerminal() {
    stop_ = true;
    if (drain_.joinable()) drain_.join();
    if (in_ != nullptr) fclose(in_);
    if (out_ != nullptr) fclose(out_);
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  CursesOptions options() const { return {.in = in_, .out = out_, .term = "xterm-256color"}; }
  bool ok() const { return out_ != nullptr; }

 private:
  int master_ = -1;
  int slave_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  std::atomic<bool> stop_ = false;
  std::thread drain_;
};

// Fills rows first..last with a pattern that differs on every call.
void Paint(Terminal& t, int first, int last, int round) {
  for (int r = first; r <= last; ++r) {
    for (int c = 1; c <= kScreenCols; ++c) {
      char32_t ch = static_cast<char32_t>('A' + (r + c + round) % 26);
      t.put(r, c, ch, static_cast<Attr>(0x10 + (round + c / 10) % 16));
    }
  }
}

void RunRefresh(benchmark::State& state, Terminal& t, int first, int last) {
  int round = 0;
  for (auto _ : state) {
    Paint(t, first, last, ++round);
    t.refresh();
  }
}

void BM_CursesFullScreen(benchmark::State& state) {
  PseudoTerminal pty;
  std::string error;
  auto t = pty.ok() ? OpenCursesTerminal(pty.options(), &error) : nullptr;
  if (t == nullptr) {
    state.SkipWithError(("no pseudo-terminal: " + error).c_str());
    return;
  }
  RunRefresh(state, *t, 1, kScreenRows);
}
BENCHMARK(BM_CursesFullScreen);

void BM_CursesOneRow(benchmark::State& state) {
  PseudoTerminal pty;
  std::string error;
  auto t = pty.ok() ? OpenCursesTerminal(pty.options(), &error) : nullptr;
  if (t == nullptr) {
    state.SkipWithError(("no pseudo-terminal: " + error).c_str());
    return;
  }
  RunRefresh(state, *t, 12, 12);
}
BENCHMARK(BM_CursesOneRow);

void BM_CursesUnchanged(benchmark::State& state) {
  PseudoTerminal pty;
  std::string error;
  auto t = pty.ok() ? OpenCursesTerminal(pty.options(), &error) : nullptr;
  if (t == nullptr) {
    state.SkipWithError(("no pseudo-terminal: " + error).c_str());
    return;
  }
  Paint(*t, 1, kScreenRows, 0);
  for (auto _ : state) t->refresh();
}
BENCHMARK(BM_CursesUnchanged);

// The same full change with the output thrown away by /dev/null: the cost of
// curses alone, without the pseudo-terminal. /dev/null has no window size,
// so curses takes it from LINES and COLUMNS.
void BM_CursesFullScreenToDevNull(benchmark::State& state) {
  setenv("LINES", "25", 1);
  setenv("COLUMNS", "80", 1);
  FILE* null_out = fopen("/dev/null", "w");
  FILE* null_in = fopen("/dev/null", "r");
  std::string error;
  auto t = OpenCursesTerminal({.in = null_in, .out = null_out, .term = "xterm-256color"}, &error);
  if (t == nullptr) {
    state.SkipWithError(("cannot open the terminal: " + error).c_str());
  } else {
    RunRefresh(state, *t, 1, kScreenRows);
    t.reset();
  }
  fclose(null_out);
  fclose(null_in);
  unsetenv("LINES");
  unsetenv("COLUMNS");
}
BENCHMARK(BM_CursesFullScreenToDevNull);

void BM_VirtualFullScreen(benchmark::State& state) {
  VirtualTerminal t;
  RunRefresh(state, t, 1, kScreenRows);
}
BENCHMARK(BM_VirtualFullScreen);

}  // namespace
}  // namespace dk
