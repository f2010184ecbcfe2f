// The one place that talks to curses. Curses draws the screen and computes
// the shortest update; keys are read from the input descriptor directly and
// decoded by DecodeKey(), so that Esc needs no curses escape delay and the
// decoding can be tested without a terminal.
#include "runtime/screen/curses_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <deque>
#include <string_view>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

#include "runtime/screen/colors.h"
#include "runtime/screen/cp437.h"
#include "runtime/screen/key_table.h"
#include "runtime/screen/keys.h"

namespace dk {
namespace {

// How long the rest of an escape sequence may take to arrive after its Esc
// byte. Terminals send a sequence in one write, so this only matters for a
// lone Esc, which is the Esc key once this time has passed.
constexpr int kEscapeWaitMs = 25;

// xterm's "report modified keys" mode (level 1), so that Ctrl+Enter and
// Ctrl+Esc arrive where the terminal can tell them apart; and its reset.
constexpr std::string_view kModifiedKeysOn = "\x1b[>4;1m";
constexpr std::string_view kModifiedKeysOff = "\x1b[>4m";

constexpr std::array<int, 9> kFatalSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                              SIGBUS,  SIGFPE, SIGILL, SIGABRT};

// What the signal handlers and the exit handler need to give the terminal
// back. A signal handler can reach nothing but static data, so this is the
// one piece of state outside the terminal object; it is written only while
// no handler can run (before the handlers are installed or while `active`
// is 0) and read by the handlers.
struct RestoreState {
  volatile sig_atomic_t active = 0;  // a terminal is open and not suspended
  bool open = false;                 // a terminal exists (suspended or not)
  bool exit_handler_registered = false;
  int in_fd = -1;
  int out_fd = -1;
  int wake_fd = -1;  // write end of the resize pipe
  bool have_shell_mode = false;
  termios shell_mode{};
  std::array<char, 256> bytes{};  // sent to the terminal to restore it
  size_t byte_count = 0;
  std::array<struct sigaction, kFatalSignals.size()> previous{};
  struct sigaction previous_winch {};
};
RestoreState restore_state;

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// Async-signal-safe: only write() and tcsetattr().
void RestoreTerminalNow() {
  if (!restore_state.active) return;
  restore_state.active = 0;
  WriteAll(restore_state.out_fd,
           std::string_view(restore_state.bytes.data(), restore_state.byte_count));
  if (restore_state.have_shell_mode) {
    tcsetattr(restore_state.in_fd, TCSADRAIN, &restore_state.shell_mode);
  }
}

void OnFatalSignal(int signal_number) {
  int saved_errno = errno;
  RestoreTerminalNow();
  errno = saved_errno;
  // SA_RESETHAND has put back the default action; re-raising runs it once
  // this handler returns (a crash re-faults on return in the same way).
  raise(signal_number);
}

void OnResize(int) {
  int saved_errno = errno;
  if (restore_state.wake_fd >= 0) {
    char byte = 'w';
    [[maybe_unused]] ssize_t n = ::write(restore_state.wake_fd, &byte, 1);
  }
  errno = saved_errno;
}

void OnExit() { RestoreTerminalNow(); }

int64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

std::string_view Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// The character a cell shows: control characters as their PC glyphs, and
// anything that would not take exactly one column as a replacement mark.
wchar_t Showable(char32_t ch) {
  if (ch < 0x20) return static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(ch)));
  if (ch < 0x7F) return static_cast<wchar_t>(ch);
  if (ch == 0x7F) return static_cast<wchar_t>(Cp437ToUnicode(0x7F));
  auto wide = static_cast<wchar_t>(ch);
  return wcwidth(wide) == 1 ? wide : L'?';
}

// Makes sure that wide characters go out as UTF-8: a program started
// without a locale (LANG unset) would otherwise write box characters as
// question marks. Every terminal of today speaks UTF-8.
void UseUtf8Locale() {
  setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) setlocale(LC_CTYPE, "C.UTF-8");
}

class CursesTerminal : public Terminal {
 public:
  CursesTerminal() = default;
  ~CursesTerminal() override;

  // Second half of the construction; false with *error set on failure.
  bool Open(const CursesOptions& options, std::string* error);

  void refresh() override;
  void beep() override;
  void write_raw(std::string_view bytes) override;
  int read_key(int timeout_ms) override;
  int key_waiting() override;
  void clear_keys() override;
  int64_t time_of_day() override;
  int64_t monotonic_ms() override { return MonotonicMs(); }
  Origin grid_origin() const override { return {.row = top_ + 1, .col = left_ + 1}; }
  void suspend() override;
  void resume() override;

 private:
  struct CellLook {
    attr_t attrs = A_NORMAL;
    int pair = 0;
  };

  void SetUpColors();
  void BuildRestoreBytes();
  void InstallHandlers();
  void RemoveHandlers();
  // Takes the terminal's size and decides where the grid goes.
  void TakeSize();
  // Reads what the terminal sent, waiting up to wait_ms (-1: no limit) for
  // the first byte, and turns it into keys. Handles a resize on the way.
  void Pump(int wait_ms);
  void ReadAvailable();
  void DecodePending(bool more_may_follow);
  bool ResizePending();
  void DrawTooSmall();
  // Hands columns first..last (0-based) of grid row `row` to curses.
  void PutRun(int row, int first, int last);

  SCREEN* screen_ = nullptr;
  int in_fd_ = -1;
  int out_fd_ = -1;
  int wake_read_fd_ = -1;
  bool modified_keys_ = false;
  ColorDepth depth_ = ColorDepth::kMonochrome;
  std::array<CellLook, 256> looks_{};

  int rows_ = 0;  // the real terminal's size
  int cols_ = 0;
  int top_ = 0;  // where row 1, column 1 of the grid lies (0-based)
  int left_ = 0;
  bool too_small_ = false;
  bool suspended_ = false;

  // What the real screen shows, so that refresh() only draws changed cells.
  std::array<Cell, kScreenRows * kScreenCols> shown_{};
  bool redraw_all_ = true;
  int shown_cursor_visibility_ = -1;

  std::string pending_;  // input bytes not decoded yet
  bool input_ended_ = false;
  std::deque<int> keys_;
  // When key_waiting() last looked at the keyboard and found nothing.
  std::chrono::steady_clock::time_point nothing_waiting_since_{};
};

// key_waiting() looks at the keyboard at most this often: work that checks
// for Esc between records asks far more often than anyone types, and each
// look is a system call.
constexpr std::chrono::milliseconds kKeyPollInterval{2};

bool CursesTerminal::Open(const CursesOptions& options, std::string* error) {
  auto fail = [error](std::string text) {
    if (error != nullptr) *error = std::move(text);
    return false;
  };
  if (restore_state.open) return fail("a terminal is already open");
  FILE* in = options.in != nullptr ? options.in : stdin;
  FILE* out = options.out != nullptr ? options.out : stdout;
  in_fd_ = fileno(in);
  out_fd_ = fileno(out);
  std::string term = options.term;
  if (term.empty() && std::getenv("TERM") != nullptr) term = std::getenv("TERM");
  if (term.empty()) return fail("TERM is not set");

  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) return fail(std::strerror(errno));
  wake_read_fd_ = pipe_fds[0];

  restore_state.in_fd = in_fd_;
  restore_state.out_fd = out_fd_;
  restore_state.wake_fd = pipe_fds[1];
  restore_state.have_shell_mode =
      isatty(in_fd_) && tcgetattr(in_fd_, &restore_state.shell_mode) == 0;
  // Installed before curses starts, so that curses leaves these signals to us.
  InstallHandlers();

  UseUtf8Locale();
  screen_ = newterm(term.c_str(), out, in);
  if (screen_ == nullptr) {
    RemoveHandlers();
    return fail("unknown terminal type \"" + term + "\"");
  }
  // The screens are drawn cell by cell: a terminal that cannot put the
  // cursor anywhere shows nothing usable.
  if (Capability("cup").empty()) {
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    RemoveHandlers();
    return fail("the terminal type \"" + term +
                "\" cannot move the cursor; set TERM to the type of your terminal "
                "(for instance xterm-256color)");
  }
  restore_state.open = true;
  raw();
  noecho();
  nonl();
  if (restore_state.have_shell_mode) {
    // Ctrl+S and Ctrl+Q are keys here, not flow control.
    termios mode{};
    tcgetattr(in_fd_, &mode);
    mode.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    tcsetattr(in_fd_, TCSADRAIN, &mode);
    def_prog_mode();
  }
  SetUpColors();
  modified_keys_ = term.rfind("linux", 0) != 0;
  BuildRestoreBytes();
  if (modified_keys_) WriteAll(out_fd_, kModifiedKeysOn);
  if (!restore_state.exit_handler_registered) {
    std::atexit(OnExit);
    restore_state.exit_handler_registered = true;
  }
  TakeSize();
  restore_state.active = 1;
  refresh();
  return true;
}

CursesTerminal::~CursesTerminal() {
  if (screen_ == nullptr) return;
  restore_state.active = 0;
  if (!suspended_) endwin();
  if (modified_keys_) WriteAll(out_fd_, kModifiedKeysOff);
  delscreen(screen_);
  RemoveHandlers();
  restore_state.open = false;
}

void CursesTerminal::SetUpColors() {
  const char* no_color = std::getenv("NO_COLOR");
  bool colors_wanted = no_color == nullptr || no_color[0] == '\0';
  if (colors_wanted && has_colors()) start_color();
  depth_ = DepthForTerminal(colors_wanted && has_colors() ? COLORS : 0, !colors_wanted);
  // Each attribute's colours get their own pair; fewer pairs are needed when
  // bright foregrounds are drawn bold.
  if (depth_ != ColorDepth::kMonochrome && depth_ != ColorDepth::k8 && COLOR_PAIRS < 128) {
    depth_ = ColorDepth::k8;
  }
  if (depth_ == ColorDepth::k8 && COLOR_PAIRS < 64) depth_ = ColorDepth::kMonochrome;

  // Pair 0 is the terminal's own default colours, which need not be grey on
  // black, so every attribute gets a pair of its own numbered from 1. Only a
  // terminal without a spare pair (eight colours, 64 pairs) shows attribute
  // 07 in its default colours through pair 0.
  int pairs_needed = depth_ == ColorDepth::k8 ? 64 : 128;
  int first_pair = COLOR_PAIRS > pairs_needed ? 1 : 0;
  for (int attr = 0; attr < 256; ++attr) {
    TerminalStyle style = StyleForAttr(static_cast<Attr>(attr), depth_);
    CellLook& look = looks_[attr];
    look.attrs = (style.bold ? A_BOLD : A_NORMAL) | (style.blink ? A_BLINK : A_NORMAL) |
                 (style.reverse ? A_REVERSE : A_NORMAL);
    if (depth_ == ColorDepth::kMonochrome) continue;
    int index = depth_ == ColorDepth::k8 ? style.bg * 8 + (style.fg ^ 7) : (attr & 0x7F) ^ 0x07;
    look.pair = first_pair + index;
    if (look.pair != 0) init_extended_pair(look.pair, style.fg, style.bg);
  }
}

void CursesTerminal::BuildRestoreBytes() {
  std::string bytes;
  bytes += Capability("sgr0");
  bytes += Capability("cnorm");
  bytes += Capability("rmcup");
  if (modified_keys_) bytes += kModifiedKeysOff;
  size_t n = std::min(bytes.size(), restore_state.bytes.size());
  std::memcpy(restore_state.bytes.data(), bytes.data(), n);
  restore_state.byte_count = n;
}

void CursesTerminal::InstallHandlers() {
  struct sigaction fatal {};
  fatal.sa_handler = OnFatalSignal;
  fatal.sa_flags = SA_RESETHAND;
  sigemptyset(&fatal.sa_mask);
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    sigaction(kFatalSignals[i], &fatal, &restore_state.previous[i]);
  }
  struct sigaction resize {};
  resize.sa_handler = OnResize;
  resize.sa_flags = SA_RESTART;
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, &restore_state.previous_winch);
}

void CursesTerminal::RemoveHandlers() {
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    sigaction(kFatalSignals[i], &restore_state.previous[i], nullptr);
  }
  sigaction(SIGWINCH, &restore_state.previous_winch, nullptr);
  close(restore_state.wake_fd);
  close(wake_read_fd_);
  restore_state.wake_fd = -1;
  wake_read_fd_ = -1;
}

void CursesTerminal::TakeSize() {
  winsize size{};
  if (ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    if (size.ws_row != LINES || size.ws_col != COLS) resize_term(size.ws_row, size.ws_col);
  }
  rows_ = LINES;
  cols_ = COLS;
  too_small_ = rows_ < kScreenRows || cols_ < kScreenCols;
  top_ = std::max(0, (rows_ - kScreenRows) / 2);
  left_ = std::max(0, (cols_ - kScreenCols) / 2);
  redraw_all_ = true;
}

bool CursesTerminal::ResizePending() {
  std::array<char, 64> drain{};
  bool any = false;
  while (::read(wake_read_fd_, drain.data(), drain.size()) > 0) any = true;
  return any;
}

void CursesTerminal::DrawTooSmall() {
  erase();
  attr_t attrs = looks_[RoleAttr(ColorRole::kTooSmall)].attrs;
  int pair = looks_[RoleAttr(ColorRole::kTooSmall)].pair;
  std::array<std::string, 4> text = {
      "The window is too small.",
      "Dugout Keeper needs 80 columns and 25 rows;",
      "this one has " + std::to_string(cols_) + " columns and " + std::to_string(rows_) + " rows.",
      "Please make it larger.",
  };
  int first = std::max(0, (rows_ - static_cast<int>(text.size())) / 2);
  for (size_t i = 0; i < text.size() && first + static_cast<int>(i) < rows_; ++i) {
    std::string line = text[i].substr(0, static_cast<size_t>(cols_));
    int col = std::max(0, (cols_ - static_cast<int>(line.size())) / 2);
    attr_set(attrs, static_cast<short>(pair), &pair);
    mvaddstr(first + static_cast<int>(i), col, line.c_str());
  }
  attr_set(A_NORMAL, 0, nullptr);
  curs_set(0);
  shown_cursor_visibility_ = 0;
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::PutRun(int row, int first, int last) {
  std::array<cchar_t, kScreenCols> run{};
  for (int c = first; c <= last; ++c) {
    const Cell& cell = at(row + 1, c + 1);
    const CellLook& look = looks_[cell.attr];
    std::array<wchar_t, 2> text = {Showable(cell.ch), L'\0'};
    int pair = look.pair;
    setcchar(&run[c - first], text.data(), look.attrs, static_cast<short>(pair), &pair);
    shown_[row * kScreenCols + c] = cell;
  }
  mvadd_wchnstr(top_ + row, left_ + first, run.data(), last - first + 1);
}

void CursesTerminal::refresh() {
  if (suspended_) return;
  if (ResizePending()) TakeSize();
  if (too_small_) {
    if (redraw_all_) DrawTooSmall();
    redraw_all_ = false;
    return;
  }
  if (redraw_all_) {
    // What the terminal shows is unknown (raw output, resize, a child
    // program): clear it and draw every cell.
    erase();
    clearok(curscr, TRUE);
  }
  // Each row's changed cells go to curses as one run, from the first
  // changed cell to the last.
  for (int r = 0; r < kScreenRows; ++r) {
    int first = -1;
    int last = -1;
    for (int c = 0; c < kScreenCols; ++c) {
      if (redraw_all_ || at(r + 1, c + 1) != shown_[r * kScreenCols + c]) {
        if (first < 0) first = c;
        last = c;
      }
    }
    if (first >= 0) PutRun(r, first, last);
  }
  redraw_all_ = false;
  bool cursor_on_grid = cursor_visible() && cursor_row() >= 1 && cursor_row() <= kScreenRows &&
                        cursor_col() >= 1 && cursor_col() <= kScreenCols;
  int visibility = cursor_on_grid ? 1 : 0;
  if (visibility != shown_cursor_visibility_) {
    curs_set(visibility);
    shown_cursor_visibility_ = visibility;
  }
  if (cursor_on_grid) move(top_ + cursor_row() - 1, left_ + cursor_col() - 1);
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::beep() {
  if (!suspended_) ::beep();
}

void CursesTerminal::write_raw(std::string_view bytes) {
  if (suspended_) return;
  WriteAll(out_fd_, bytes);
  redraw_all_ = true;
}

void CursesTerminal::ReadAvailable() {
  std::array<char, 512> buffer{};
  while (!input_ended_) {
    pollfd in{.fd = in_fd_, .events = POLLIN, .revents = 0};
    if (poll(&in, 1, 0) <= 0 || (in.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return;
    ssize_t n = ::read(in_fd_, buffer.data(), buffer.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
      // End of input, or the terminal hung up: no key will come any more.
      input_ended_ = true;
      return;
    }
    pending_.append(buffer.data(), static_cast<size_t>(n));
  }
}

void CursesTerminal::DecodePending(bool more_may_follow) {
  while (!pending_.empty()) {
    DecodedKey decoded = DecodeKey(pending_, more_may_follow);
    if (decoded.kind == DecodedKey::Kind::kNeedMore) return;
    // Under the too-small notice keys are thrown away, but for the reject
    // key, which backs out one screen. Ctrl+C there leaves the program in
    // one press: the input is taken as ended, so that every screen gets the
    // reject key and the program leaves by its own way out, closing its
    // files, as it does when the terminal hangs up.
    if (decoded.kind == DecodedKey::Kind::kKey && (!too_small_ || decoded.code == key::kReject))
      keys_.push_back(decoded.code);
    if (too_small_ && decoded.kind == DecodedKey::Kind::kKey &&
        IsCtrlC(std::string_view(pending_).substr(0, decoded.length))) {
      input_ended_ = true;
      pending_.clear();
      return;
    }
    pending_.erase(0, decoded.length);
  }
}

void CursesTerminal::Pump(int wait_ms) {
  if (suspended_) return;
  // A negative descriptor is left out by poll(): after the end of input only
  // a resize can wake us.
  std::array<pollfd, 2> fds = {{{.fd = input_ended_ ? -1 : in_fd_, .events = POLLIN, .revents = 0},
                                {.fd = wake_read_fd_, .events = POLLIN, .revents = 0}}};
  int ready = poll(fds.data(), fds.size(), wait_ms);
  if (ready <= 0) return;
  // Keys first, then the resize: keys typed while the screen was too small
  // are thrown away even when the enlarging comes in the same wake-up.
  if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
    ReadAvailable();
    DecodePending(true);
    if (!pending_.empty()) {
      // The start of a sequence: give its rest a moment to arrive.
      pollfd in{.fd = in_fd_, .events = POLLIN, .revents = 0};
      if (poll(&in, 1, kEscapeWaitMs) > 0) ReadAvailable();
      DecodePending(false);
    }
  }
  if ((fds[1].revents & POLLIN) != 0 && ResizePending()) {
    TakeSize();
    refresh();
  }
}

int CursesTerminal::read_key(int timeout_ms) {
  int64_t start = MonotonicMs();
  bool pumped = false;
  for (;;) {
    if (!keys_.empty()) {
      int code = keys_.front();
      keys_.pop_front();
      return code;
    }
    if (input_ended_) {
      DecodePending(false);
      if (keys_.empty()) return key::kReject;
      continue;
    }
    int wait = -1;
    if (timeout_ms >= 0) {
      int64_t left = start + timeout_ms - MonotonicMs();
      if (left <= 0 && pumped) return key::kNone;
      wait = static_cast<int>(std::max<int64_t>(left, 0));
    }
    if (suspended_) return key::kNone;
    Pump(wait);
    pumped = true;
  }
}

int CursesTerminal::key_waiting() {
  if (keys_.empty()) {
    const auto now = std::chrono::steady_clock::now();
    if (now - nothing_waiting_since_ < kKeyPollInterval) return key::kNone;
    Pump(0);
    if (keys_.empty()) nothing_waiting_since_ = now;
  }
  return keys_.empty() ? key::kNone : keys_.front();
}

void CursesTerminal::clear_keys() {
  if (!suspended_) ReadAvailable();
  pending_.clear();
  keys_.clear();
}

int64_t CursesTerminal::time_of_day() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  int64_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  return seconds * 100 + now.tv_nsec / 10'000'000;
}

void CursesTerminal::suspend() {
  if (suspended_) return;
  restore_state.active = 0;
  endwin();
  if (modified_keys_) WriteAll(out_fd_, kModifiedKeysOff);
  // The child runs on a blank screen of its own with the cursor on the last
  // row, not over the screen the user had before starting us: stay on the
  // alternate screen, blank it, and put the cursor at the bottom.
  std::string blank(Capability("smcup"));
  blank += Capability("clear");
  if (const char* to_row = tigetstr("cup");
      to_row != nullptr && to_row != reinterpret_cast<char*>(-1)) {
    blank += tiparm(to_row, LINES - 1, 0);
  }
  WriteAll(out_fd_, blank);
  suspended_ = true;
}

void CursesTerminal::resume() {
  if (!suspended_) return;
  suspended_ = false;
  if (modified_keys_) WriteAll(out_fd_, kModifiedKeysOn);
  reset_prog_mode();
  restore_state.active = 1;
  ResizePending();
  TakeSize();
  shown_cursor_visibility_ = -1;
  refresh();
}

}  // namespace

std::unique_ptr<Terminal> OpenCursesTerminal(const CursesOptions& options, std::string* error) {
  auto terminal = std::make_unique<CursesTerminal>();
  if (!terminal->Open(options, error)) return nullptr;
  return terminal;
}

}  // namespace dk
