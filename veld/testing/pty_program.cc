/*
 * Forks a child onto a pseudo-terminal of its own and keeps a model of the screen from the bytes
 * it writes. Keys go out through the master descriptor; output comes back only while until() or
 * drain() runs, since both read through read_some(), which feeds the emulator. The emulator is a
 * byte-by-byte state machine, so an escape sequence split between two reads is still understood.
 * The screen is therefore as fresh as the last read, not as the program's last write.
 */
#include "veld/testing/pty_program.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

namespace dk::veld {

// ---- The terminal emulator -------------------------------------------------------------

void PtyScreen::feed(const char* bytes, size_t n) {
  for (size_t k = 0; k < n; ++k) byte(static_cast<unsigned char>(bytes[k]));
}

bool PtyScreen::shows(const std::string& text) const {
  for (const auto& row : rows_)
    if (row.find(text) != std::string::npos) return true;
  return false;
}

void PtyScreen::clear() {
  for (auto& row : rows_) row.assign(kPtyCols, ' ');
}

void PtyScreen::put(char c) {
  // The wrap is put off: after column 79 is written col_ stays at 80, and only the next character
  // moves down. On the last row it starts over in the same row, as nothing scrolls.
  if (col_ >= kPtyCols) {
    col_ = 0;
    row_ = std::min(row_ + 1, kPtyRows - 1);
  }
  rows_[row_][col_++] = c;
  last_ = c;
}

int PtyScreen::param(size_t k, int fallback) const {
  // A parameter of 0 counts as left out, so "ESC[H" goes to the top left corner.
  return k < params_.size() && params_[k] > 0 ? params_[k] : fallback;
}

void PtyScreen::csi(char final) {
  switch (final) {
    case 'H':
    case 'f':
      // Positions arrive 1-based: "ESC[5;10H" gives row_ 4, col_ 9.
      row_ = std::clamp(param(0, 1) - 1, 0, kPtyRows - 1);
      col_ = std::clamp(param(1, 1) - 1, 0, kPtyCols - 1);
      break;
    case 'A': row_ = std::max(0, row_ - param(0, 1)); break;
    case 'B': row_ = std::min(kPtyRows - 1, row_ + param(0, 1)); break;
    case 'C': col_ = std::min(kPtyCols - 1, col_ + param(0, 1)); break;
    case 'D': col_ = std::max(0, col_ - param(0, 1)); break;
    case 'G': col_ = std::clamp(param(0, 1) - 1, 0, kPtyCols - 1); break;
    case 'd': row_ = std::clamp(param(0, 1) - 1, 0, kPtyRows - 1); break;
    case 'X':
      for (int k = 0; k < param(0, 1) && col_ + k < kPtyCols; ++k) rows_[row_][col_ + k] = ' ';
      break;
    case 'b':
      for (int k = 0; k < param(0, 1); ++k) put(last_);
      break;
    case 'K': {
      const int mode = params_.empty() ? 0 : params_[0];
      // Mode 0 erases from the cursor on, mode 1 up to and including it, others the whole row.
      // With col_ at 80, mode 1 gives to = 81, hence the second bound in the loop.
      const int from = mode == 0 ? col_ : 0, to = mode == 1 ? col_ + 1 : kPtyCols;
      for (int c = from; c < to && c < kPtyCols; ++c) rows_[row_][c] = ' ';
      break;
    }
    case 'J':
      if (!params_.empty() && params_[0] == 2) clear();
      else
        for (int r = row_; r < kPtyRows; ++r)
          for (int c = r == row_ ? col_ : 0; c < kPtyCols; ++c) rows_[r][c] = ' ';
      break;
    default:
      break;
  }
}

void PtyScreen::byte(unsigned char b) {
  switch (state_) {
    case State::kText:
      if (b == 0x1b) {
        state_ = State::kEscape;
      } else if (b == '\r') {
        col_ = 0;
      } else if (b == '\n') {
        row_ = std::min(row_ + 1, kPtyRows - 1);
      } else if (b == '\b') {
        col_ = std::max(0, col_ - 1);
      } else if (b >= 0xC0) {
        // The lead byte alone draws the '#'; the bytes 0x80 to 0xBF after it draw nothing, so E2
        // 94 80 fills one column.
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
        // One zero is there from the start so that back() is valid at the first digit: "12;5"
        // grows as {0}, {1}, {12}, {12,0}, {12,5}.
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
      // Swallows the set's letter, or the 'B' of "ESC(B" would show as text.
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

// ---- The program on the pseudo-terminal -------------------------------------------------

PtyProgram::PtyProgram(const std::string& program, const std::string& dir) {
  start([&] {
    // _exit() keeps the child from running the exit handlers and flushing the stdio buffers it
    // inherited from the parent.
    if (chdir(dir.c_str()) != 0) _exit(127);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  });
}

PtyProgram::PtyProgram(const std::function<void()>& work) {
  start([&] {
    work();
    _exit(0);
  });
}

void PtyProgram::start(const std::function<void()>& in_child) {
  winsize size{};
  size.ws_row = kPtyRows;
  size.ws_col = kPtyCols;
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    setenv("TERM", "xterm-256color", 1);
    in_child();
    _exit(0);
  }
}

PtyProgram::~PtyProgram() {
  // A failed fork leaves -1 here, and kill(-1) would signal every process it may reach.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtyProgram::send(const std::string& keys) {
  return write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
}

bool PtyProgram::until(const std::function<bool(const PtyScreen&)>& done) {
  const auto give_up = Clock::now() + kGiveUp;
  while (!done(screen_)) {
    if (Clock::now() > give_up) return false;
    read_some(100);
  }
  return true;
}

void PtyProgram::drain(int quiet_ms) {
  // Each chunk starts the quiet time anew, so the whole wait can exceed quiet_ms.
  while (read_some(quiet_ms)) {
  }
}

bool PtyProgram::read_some(int timeout_ms) {
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return false;
  char buf[65536];
  ssize_t n = read(master_, buf, sizeof buf);
  if (n <= 0) return false;
  // Stamped before feed(), so the emulator's own work is not counted.
  last_output_ = Clock::now();
  screen_.feed(buf, static_cast<size_t>(n));
  return true;
}

double PtyProgram::peak_rss_mb() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}

std::string BuiltVeld() {
  if (const char* bin = std::getenv("DK_BIN")) return std::string(bin) + "/veld";
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "veld").string();
}

double LoadAverage() {
  std::ifstream loadavg("/proc/loadavg");
  double one = 0;
  loadavg >> one;
  return one;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  // The index is cut down: 10 values at p = 0.95 give 8.55, so v[8], the ninth smallest. v must
  // not be empty.
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace dk::veld
