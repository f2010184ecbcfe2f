// A program on a pseudo-terminal of 80x25 for the keystroke benchmarks:
// what a person at the keyboard waits for, from a key written to the
// terminal until the screen shows its change. Everything the program
// writes is fed to a small terminal emulator (PtyScreen) that knows enough
// of what curses writes to an xterm to tell the characters on the screen.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace dk::veld {

inline constexpr int kPtyRows = 25, kPtyCols = 80;

// The characters of the screen: text, cursor positioning and moves,
// erasing, repeating; colours, modes and character sets are read and
// passed over. A character outside ASCII shows as '#'.
class PtyScreen {
 public:
  PtyScreen() { clear(); }
  void feed(const char* bytes, size_t n);
  bool shows(const std::string& text) const;
  const std::array<std::string, kPtyRows>& rows() const { return rows_; }

 private:
  void clear();
  void put(char c);
  int param(size_t k, int fallback) const;
  void csi(char final);
  void byte(unsigned char b);

  enum class State { kText, kEscape, kCsi, kOsc, kCharset };
  State state_ = State::kText;
  std::array<std::string, kPtyRows> rows_;
  std::vector<int> params_;
  int row_ = 0, col_ = 0, continuation_ = 0;
  std::pair<int, int> saved_{0, 0};
  char last_ = ' ';
};

class PtyProgram {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kGiveUp = std::chrono::seconds(60);

  // Runs `program` (no arguments) in the folder `dir`, TERM=xterm-256color.
  PtyProgram(const std::string& program, const std::string& dir);
  // Runs `work` in a child process (a fork of this one) whose terminal is
  // the pseudo-terminal, TERM=xterm-256color; the child ends when it returns.
  explicit PtyProgram(const std::function<void()>& work);
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool started() const { return pid_ > 0; }
  bool send(const std::string& keys);
  // Reads what the program writes until `done` holds for the screen;
  // false when it did not within kGiveUp.
  bool until(const std::function<bool(const PtyScreen&)>& done);
  // Takes in whatever more comes within `quiet_ms`.
  void drain(int quiet_ms);
  const PtyScreen& screen() const { return screen_; }
  // When the last bytes the program wrote were read.
  Clock::time_point last_output() const { return last_output_; }
  // The program's peak resident memory so far, in MB (0 when unknown).
  double peak_rss_mb() const;

 private:
  void start(const std::function<void()>& in_child);
  bool read_some(int timeout_ms);

  pid_t pid_ = -1;
  int master_ = -1;
  PtyScreen screen_;
  Clock::time_point last_output_{};
};

// The veld built beside the running benchmark, or in $DK_BIN.
std::string BuiltVeld();

// The machine's load average over the last minute.
double LoadAverage();

// The p-th quantile (0 to 1) of `v`, by the nearest rank below.
double Percentile(std::vector<double> v, double p);

}  // namespace dk::veld
