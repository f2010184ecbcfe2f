#include "runtime/testing/tmux_session.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace dk {
namespace {

constexpr std::chrono::milliseconds kPollInterval{20};
// A tmux command answers within milliseconds; one that has not ended after
// this long (a wedged server) is killed, so that a test fails instead of
// hanging.
constexpr std::chrono::seconds kCommandTimeout{20};
constexpr std::string_view kSession = "dk";

// Reads both pipes until the child has ended and they are empty. EOF alone
// cannot end it: the tmux server that the first command starts inherits the
// pipes and keeps them open. A child that runs past kCommandTimeout is
// killed (status -1).
int ReadUntilExit(pid_t pid, int out_fd, int err_fd, std::string& out, std::string& err) {
  auto deadline = std::chrono::steady_clock::now() + kCommandTimeout;
  std::array<pollfd, 2> fds = {{{.fd = out_fd, .events = POLLIN, .revents = 0},
                                {.fd = err_fd, .events = POLLIN, .revents = 0}}};
  std::array<std::string*, 2> sinks = {&out, &err};
  std::array<char, 4096> buffer{};
  int status = 0;
  bool exited = false;
  for (;;) {
    int ready = poll(fds.data(), fds.size(), exited ? 0 : 10);
    if (ready <= 0) {
      if (exited) break;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        exited = true;
      } else if (std::chrono::steady_clock::now() >= deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        err += "tmux did not answer";
        return -1;
      }
      continue;
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
      if (n > 0) {
        sinks[i]->append(buffer.data(), static_cast<size_t>(n));
      } else {
        fds[i].fd = -1;
      }
    }
    if (fds[0].fd < 0 && fds[1].fd < 0 && !exited) {
      waitpid(pid, &status, 0);
      break;
    }
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string TrimRight(std::string line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

std::string UniqueSocketName() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return "dk-test-" + std::to_string(getpid()) + "-" +
         std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// Applies one SGR sequence's parameters to `cell`.
void ApplySgr(std::string_view params, StyledCell& cell) {
  std::vector<int> p;
  int value = 0;
  bool any = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      any = true;
    } else if (c == ';' || c == ':') {
      p.push_back(any ? value : 0);
      value = 0;
      any = false;
    }
  }
  p.push_back(any ? value : 0);
  for (size_t i = 0; i < p.size(); ++i) {
    int n = p[i];
    if (n == 0) {
      StyledCell plain;
      plain.ch = cell.ch;
      cell = plain;
    } else if (n == 1) {
      cell.bold = true;
    } else if (n == 2) {
      cell.dim = true;
    } else if (n == 4) {
      cell.underline = true;
    } else if (n == 5) {
      cell.blink = true;
    } else if (n == 7) {
      cell.reverse = true;
    } else if (n == 22) {
      cell.bold = cell.dim = false;
    } else if (n == 24) {
      cell.underline = false;
    } else if (n == 25) {
      cell.blink = false;
    } else if (n == 27) {
      cell.reverse = false;
    } else if (n >= 30 && n <= 37) {
      cell.fg = n - 30;
    } else if (n == 39) {
      cell.fg = -1;
    } else if (n >= 40 && n <= 47) {
      cell.bg = n - 40;
    } else if (n == 49) {
      cell.bg = -1;
    } else if (n >= 90 && n <= 97) {
      cell.fg = n - 90 + 8;
    } else if (n >= 100 && n <= 107) {
      cell.bg = n - 100 + 8;
    } else if ((n == 38 || n == 48) && i + 1 < p.size()) {
      int& target = n == 38 ? cell.fg : cell.bg;
      if (p[i + 1] == 5 && i + 2 < p.size()) {
        target = p[i + 2];
        i += 2;
      } else if (p[i + 1] == 2 && i + 4 < p.size()) {
        target = 0x1000000 | (p[i + 2] << 16) | (p[i + 3] << 8) | p[i + 4];
        i += 4;
      }
    }
  }
}

}  // namespace

StyledScreen ParseStyledCapture(std::string_view text, int width, int height) {
  StyledScreen screen(static_cast<size_t>(height),
                      std::vector<StyledCell>(static_cast<size_t>(width)));
  StyledCell pen;
  int row = 0;
  int col = 0;
  size_t i = 0;
  while (i < text.size() && row < height) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
      size_t end = i + 2;
      while (end < text.size() && !(text[end] >= 0x40 && text[end] <= 0x7E)) ++end;
      if (end < text.size() && text[end] == 'm') ApplySgr(text.substr(i + 2, end - i - 2), pen);
      i = end + 1;
      continue;
    }
    if (c == '\n') {
      ++row;
      col = 0;
      ++i;
      continue;
    }
    size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    if (col < width) {
      StyledCell& cell = screen[static_cast<size_t>(row)][static_cast<size_t>(col)];
      cell = pen;
      cell.ch = std::string(text.substr(i, length));
    }
    ++col;
    i += length;
  }
  return screen;
}

bool TmuxSession::Available() {
  pid_t pid = 0;
  std::array<char*, 3> argv = {const_cast<char*>("tmux"), const_cast<char*>("-V"), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawnp(&pid, "tmux", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The watchdog: a shell in a session of its own (so that neither a kill of
// the test's process tree nor a Ctrl+C in the test's terminal reaches it)
// that waits on a pipe which only this process holds open. When the test
// process ends without the destructor (killed on a timeout, crashed), the
// pipe closes and the watchdog kills the server, and with it the program.
// The outer shell returns at once; the waiting one is not our child.
void TmuxSession::StartWatchdog() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  std::string script =
      "{ read _ <&3; tmux -L \"$1\" -f /dev/null kill-server; } </dev/null >/dev/null 2>&1 &";
  std::array<char*, 6> argv = {const_cast<char*>("sh"), const_cast<char*>("-c"), script.data(),
                               const_cast<char*>("sh"), socket_.data(),          nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 3);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (rc != 0) {
    close(fds[1]);
    return;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  watchdog_fd_ = fds[1];
}

TmuxSession::TmuxSession(TmuxOptions options) : socket_(UniqueSocketName()) {
  StartWatchdog();
  std::vector<std::string> args = {"start-server",
                                   ";",
                                   "set-option",
                                   "-g",
                                   "default-terminal",
                                   options.term,
                                   ";",
                                   "set-option",
                                   "-g",
                                   "remain-on-exit",
                                   "on",
                                   ";",
                                   "set-option",
                                   "-g",
                                   "status",
                                   "off",
                                   ";",
                                   "set-option",
                                   "-g",
                                   "extended-keys",
                                   options.extended_keys ? "on" : "off",
                                   ";",
                                   "new-session",
                                   "-d",
                                   "-s",
                                   std::string(kSession),
                                   "-x",
                                   std::to_string(options.width),
                                   "-y",
                                   std::to_string(options.height)};
  if (!options.working_dir.empty()) {
    args.push_back("-c");
    args.push_back(options.working_dir);
  }
  for (const std::string& variable : options.env) {
    args.push_back("-e");
    args.push_back(variable);
  }
  args.push_back("--");
  args.insert(args.end(), options.command.begin(), options.command.end());
  started_ = TmuxOk(args);
  if (started_) pid_ = std::atoi(query("#{pane_pid}").c_str());
}

TmuxSession::~TmuxSession() {
  Tmux({"kill-server"});
  if (watchdog_fd_ >= 0) close(watchdog_fd_);  // the watchdog finds no server and ends
}

TmuxSession::Result TmuxSession::Tmux(std::vector<std::string> args) {
  std::vector<std::string> full = {"tmux", "-L", socket_, "-f", "/dev/null"};
  full.insert(full.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : full) argv.push_back(a.data());
  argv.push_back(nullptr);

  Result result;
  int out_pipe[2];
  int err_pipe[2];
  if (pipe(out_pipe) != 0) return result;
  if (pipe(err_pipe) != 0) {
    close(out_pipe[0]);
    close(out_pipe[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  posix_spawn_file_actions_addclose(&actions, out_pipe[0]);
  posix_spawn_file_actions_addclose(&actions, err_pipe[0]);
  // The tests may themselves run inside tmux; this server is our own.
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string_view(*e).substr(0, 5) != "TMUX=") env.push_back(*e);
  }
  env.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "tmux", &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (rc == 0) {
    result.status = ReadUntilExit(pid, out_pipe[0], err_pipe[0], result.out, result.err);
  } else {
    result.err = "cannot run tmux";
  }
  close(out_pipe[0]);
  close(err_pipe[0]);
  return result;
}

bool TmuxSession::TmuxOk(std::vector<std::string> args) {
  Result r = Tmux(std::move(args));
  if (r.status != 0) {
    error_ = r.err.empty() ? "tmux failed" : r.err;
    return false;
  }
  return true;
}

// "--" ends tmux's options, so that a key or text starting with '-' is sent
// rather than read as a flag.
bool TmuxSession::send_keys(std::initializer_list<std::string_view> names) {
  std::vector<std::string> args = {"send-keys", "-t", std::string(kSession), "--"};
  for (std::string_view name : names) args.emplace_back(name);
  return TmuxOk(args);
}

bool TmuxSession::send_text(std::string_view text) {
  return TmuxOk({"send-keys", "-t", std::string(kSession), "-l", "--", std::string(text)});
}

bool TmuxSession::send_bytes(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::vector<std::string> args = {"send-keys", "-t", std::string(kSession), "-H"};
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    args.push_back({kHex[b >> 4], kHex[b & 0x0F]});
  }
  return TmuxOk(args);
}

// When a program ends, tmux (remain-on-exit) writes its "Pane is dead" line
// below the last row, and the screen scrolls up by one: row 1 goes into the
// history. So the capture starts one line into the history, and the pane's
// state is read by the same tmux command, which the pane's end cannot come
// between.
TmuxSession::PaneCapture TmuxSession::CapturePane(bool styled) {
  std::vector<std::string> args = {"display-message",
                                   "-p",
                                   "-t",
                                   std::string(kSession),
                                   "#{pane_dead}:#{pane_dead_status}#{pane_dead_signal}:#{history_"
                                   "size}:#{pane_width}:#{pane_height}",
                                   ";",
                                   "capture-pane",
                                   "-p",
                                   "-t",
                                   std::string(kSession),
                                   "-S",
                                   "-1"};
  if (styled) args.push_back("-e");
  Result r = Tmux(args);
  PaneCapture capture;
  size_t state_end = r.out.find('\n');
  if (state_end == std::string::npos) return capture;
  std::istringstream state(r.out.substr(0, state_end));
  std::string dead, ended, history, width, height;
  std::getline(state, dead, ':');
  std::getline(state, ended, ':');
  std::getline(state, history, ':');
  std::getline(state, width, ':');
  std::getline(state, height, ':');
  capture.text = r.out.substr(state_end + 1);
  capture.width = std::atoi(width.c_str());
  capture.height = std::atoi(height.c_str());
  bool scrolled = dead == "1" && !ended.empty();  // the dead line is written with the status
  bool has_history_line = std::atoi(history.c_str()) > 0;
  capture.skip = has_history_line && !scrolled ? 1 : 0;
  return capture;
}

std::string TmuxSession::capture() {
  PaneCapture pane = CapturePane(false);
  std::string out;
  size_t start = 0;
  for (int line = 0; start < pane.text.size() && line < pane.skip + pane.height; ++line) {
    size_t end = pane.text.find('\n', start);
    if (end == std::string::npos) end = pane.text.size();
    if (line >= pane.skip) {
      if (line > pane.skip) out += '\n';
      out += TrimRight(pane.text.substr(start, end - start));
    }
    start = end + 1;
  }
  return out;
}

std::string TmuxSession::capture_row(int row) {
  std::string screen = capture();
  size_t start = 0;
  for (int r = 1; r < row; ++r) {
    start = screen.find('\n', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  size_t end = screen.find('\n', start);
  return screen.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

StyledScreen TmuxSession::capture_styled() {
  PaneCapture pane = CapturePane(true);
  // Parsed from the first line on: the colours of a row may be set on the
  // line before it.
  StyledScreen screen = ParseStyledCapture(pane.text, pane.width, pane.skip + pane.height);
  screen.erase(screen.begin(), screen.begin() + pane.skip);
  return screen;
}

bool TmuxSession::wait_for(std::string_view text, Millis timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (capture().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool TmuxSession::wait_until_gone(std::string_view text, Millis timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (capture().find(text) == std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::string TmuxSession::query(std::string_view format) {
  Result r = Tmux({"display-message", "-p", "-t", std::string(kSession), std::string(format)});
  return TrimRight(r.out.substr(0, r.out.find('\n')));
}

bool TmuxSession::running() { return started_ && !Ended(); }

// The wait status of a zombie process from /proc, or nullopt if the process
// is not a zombie.
std::optional<int> ZombieWaitStatus(int pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(name_end + 1));
  std::string field;
  std::vector<std::string> values;
  while (fields >> field) values.push_back(field);
  // values[0] is the state (field 3 of the file), values[49] the exit code (field 52).
  if (values.size() < 50 || values[0] != "Z") return std::nullopt;
  return std::atoi(values[49].c_str());
}

bool TmuxSession::Ended() {
  if (wait_status_) return true;
  // A pane is dead when its terminal closed; the status comes when tmux has
  // reaped the process, a moment later. Only then has the program ended.
  // tmux 3.3a now and then misses the child's end and leaves it a zombie; its
  // status is then taken from /proc.
  std::string state = query("#{pane_dead}:#{pane_dead_status}:#{pane_dead_signal}");
  if (state.empty()) return true;
  if (state.rfind("1:", 0) != 0) return false;
  std::string status = query("#{pane_dead_status}");
  std::string signal = query("#{pane_dead_signal}");
  if (!status.empty()) {
    wait_status_ = (std::atoi(status.c_str()) & 0xFF) << 8;
  } else if (!signal.empty()) {
    wait_status_ = std::atoi(signal.c_str()) & 0x7F;
  } else {
    wait_status_ = ZombieWaitStatus(pid_);
  }
  return wait_status_.has_value();
}

std::optional<int> TmuxSession::exit_status() {
  if (!started_ || !Ended() || !WIFEXITED(*wait_status_)) return std::nullopt;
  return WEXITSTATUS(*wait_status_);
}

std::optional<int> TmuxSession::exit_signal() {
  if (!started_ || !Ended() || !WIFSIGNALED(*wait_status_)) return std::nullopt;
  return WTERMSIG(*wait_status_);
}

bool TmuxSession::wait_for_exit(Millis timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (!running()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

int TmuxSession::pid() { return pid_; }

bool TmuxSession::resize(int width, int height) {
  return TmuxOk({"resize-window", "-t", std::string(kSession), "-x", std::to_string(width), "-y",
                 std::to_string(height)});
}

}  // namespace dk
