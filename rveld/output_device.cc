#include "rveld/output_device.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "rveld/port_settings.h"

namespace dk::rveld {
namespace {

// What a failed command's message may take in the stop message.
constexpr size_t kMaxCommandText = 300;
constexpr std::string_view kLinkRefused = "IS A SYMBOLIC LINK, NOT WRITTEN";
// How often a waiting command's output asks whether to stop.
constexpr int kStopCheckMs = 50;
// How long a command asked to stop may take to end before it is killed.
constexpr std::chrono::seconds kStopGrace{2};

// write may take only part of the bytes, so the rest is offered again until none is left. A signal
// that interrupts it is no failure; a result of 0 is one, or the loop might never end.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Owns the descriptor, which is -1 once closed. After a failure ok_ stays false, and failure_
// keeps the first reason even if later writes fail differently.
class FdOutput : public Output {
 public:
  explicit FdOutput(int fd) : fd_(fd) {}
  ~FdOutput() override { FdOutput::close(); }
  bool write(std::string_view bytes) override {
    if (fd_ < 0) return ok_ = false;
    if (!WriteAll(fd_, bytes)) {
      if (ok_) failure_ = std::strerror(errno);
      ok_ = false;
    }
    return ok_;
  }
  bool close() override {
    if (fd_ >= 0) {
      // The system may report a failed write only at close, so this result counts as well.
      if (::close(fd_) != 0 && ok_) {
        failure_ = std::strerror(errno);
        ok_ = false;
      }
      fd_ = -1;
    }
    return ok_;
  }
  std::string failure() const override { return failure_; }

 private:
  int fd_;
  bool ok_ = true;
  std::string failure_;
};

// The text a command wrote on its outputs, on one line, cut to a size the
// stop message can show.
std::string CommandText(std::FILE* captured) {
  std::string text;
  if (captured == nullptr) return text;
  // The command wrote through the same open file, which left the position at the end of its text.
  std::rewind(captured);
  char buf[256];
  size_t n;
  while (text.size() < kMaxCommandText && (n = std::fread(buf, 1, sizeof buf, captured)) > 0)
    text.append(buf, n);
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  // Text of nothing but blanks becomes empty, so that close falls back on the exit status for its
  // message.
  size_t last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  if (text.size() > kMaxCommandText) text.resize(kMaxCommandText);
  return text;
}

// A spool command reading the output on its standard input (a pipe that
// does not block, so that waiting for the command can be given up).
class CommandOutput : public Output {
 public:
  CommandOutput(std::string program, pid_t pid, int fd, std::FILE* captured)
      : program_(std::move(program)), pid_(pid), fd_(fd), captured_(captured) {}
  ~CommandOutput() override {
    CommandOutput::close();
    if (captured_ != nullptr) std::fclose(captured_);
  }
  void set_stop_check(std::function<bool()> stop_asked) override {
    stop_asked_ = std::move(stop_asked);
  }
  bool stopped() const override { return stopped_; }
  bool write(std::string_view bytes) override {
    while (ok_ && !bytes.empty()) {
      if (fd_ < 0) return ok_ = false;
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<size_t>(n));
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        pollfd room{.fd = fd_, .events = POLLOUT, .revents = 0};
        ::poll(&room, 1, kStopCheckMs);
        if (stop_asked_ && stop_asked_()) stop();
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        ok_ = false;  // the command ended without reading everything
      }
    }
    return ok_;
  }
  bool close() override {
    close_input();
    if (pid_ > 0) {
      int status = 0;
      if (!wait_for_end(&status)) return ok_;  // stopped meanwhile
      pid_ = -1;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ok_ = false;
        failure_ = CommandText(captured_);
        if (failure_.empty())
          failure_ = program_ + (WIFEXITED(status)
                                     ? " ENDED WITH STATUS " + std::to_string(WEXITSTATUS(status))
                                     : std::string(" WAS STOPPED BY A SIGNAL"));
      } else if (!ok_) {
        failure_ = program_ + " DID NOT TAKE ALL OF THE REPORT";
      }
    }
    return ok_;
  }
  std::string failure() const override { return failure_; }

 private:
  void close_input() {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  // Reaps the command without blocking; true once it has ended.
  bool reaped(int* status) {
    pid_t r;
    while ((r = waitpid(pid_, status, WNOHANG)) < 0 && errno == EINTR) {
    }
    return r != 0;  // ended, or no such child any more
  }
  // Waits until the command ends (true, its status in `status`) or the
  // stop check asks to stop it (false: it was ended by stop()).
  bool wait_for_end(int* status) {
    for (;;) {
      if (reaped(status)) return true;
      if (!stop_asked_) {
        while (waitpid(pid_, status, 0) < 0 && errno == EINTR) {
        }
        return true;
      }
      ::poll(nullptr, 0, kStopCheckMs);
      if (reaped(status)) return true;  // ended: keys typed now are the menu's
      if (stop_asked_()) {
        stop();
        return false;
      }
    }
  }
  // True when the command has ended; it stays unreaped, so its number
  // still names its process group.
  bool ended() const {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid_;
  }
  // Ends the command and every process it started: asked first, killed
  // when it has not ended after the grace.
  void stop() {
    close_input();
    ok_ = false;
    stopped_ = true;
    failure_ = program_ + " DID NOT END";
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
    while (!ended() && std::chrono::steady_clock::now() < deadline) ::poll(nullptr, 0, 10);
    // The command after the grace, or what it started and left running.
    ::kill(-pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

  std::string program_;
  pid_t pid_;  // also the command's process group
  int fd_;
  std::FILE* captured_;  // the command's standard and error output
  std::function<bool()> stop_asked_;
  bool ok_ = true;
  bool stopped_ = false;
  std::string failure_;
};

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::unique_ptr<Output> StartCommand(const std::vector<std::string>& command, std::string* error) {
  std::string program = FindProgram(command.front());
  if (program.empty()) {
    *error = "PRINT COMMAND NOT FOUND: " + command.front();
    return nullptr;
  }
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    *error = std::strerror(errno);
    return nullptr;
  }
  // The command's messages are kept for the user (it must not draw on the
  // program's screen), in a file that no other process can see.
  std::FILE* captured = std::tmpfile();
  std::vector<char*> args;
  for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    *error = std::strerror(errno);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    if (captured != nullptr) std::fclose(captured);
    return nullptr;
  }
  if (pid == 0) {
    // A group of its own, so that stopping it reaches what it starts.
    setpgid(0, 0);
    dup2(pipe_fds[0], STDIN_FILENO);
    int out_fd = captured != nullptr ? fileno(captured) : open("/dev/null", O_WRONLY);
    if (out_fd >= 0) {
      dup2(out_fd, STDOUT_FILENO);
      dup2(out_fd, STDERR_FILENO);
    }
    execv(program.c_str(), args.data());
    _exit(127);
  }
  setpgid(pid, pid);  // either of the two calls may come first
  ::close(pipe_fds[0]);
  fcntl(pipe_fds[1], F_SETFL, fcntl(pipe_fds[1], F_GETFL) | O_NONBLOCK);
  // A command that ends early must not kill the program with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  return std::make_unique<CommandOutput>(BaseName(program), pid, pipe_fds[1], captured);
}

}  // namespace

// Gives "" when no problem is found. The setting's own error comes first, then the command, then
// the path, the same order as in OpenDevice.
std::string DeviceProblem(const PortDevice& device) {
  if (!device.error.empty()) return device.error;
  if (!device.command.empty())
    return FindProgram(device.command.front()).empty()
               ? "PRINT COMMAND NOT FOUND: " + device.command.front()
               : "";
  if (device.path.empty()) return "NO DEVICE FOR THIS PORT";
  // The file's own name leads: the not-ready window shows only a line.
  const std::string name = BaseName(device.path);
  struct stat st {};
  // lstat looks at a link itself and not at its target, to match O_NOFOLLOW in OpenDevice.
  if (lstat(device.path.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) return name + " " + std::string(kLinkRefused);
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) return name + " IS NOT A FILE OR DEVICE";
    return access(device.path.c_str(), W_OK) == 0 ? "" : name + ": " + std::strerror(errno);
  }
  // A path that does not exist yet will be created, so its folder must allow that: "out/lpt.txt"
  // tests "out", "lpt.txt" tests "." and "/lpt.txt" tests "/".
  size_t slash = device.path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : device.path.substr(0, slash);
  if (dir.empty()) dir = "/";
  return access(dir.c_str(), W_OK | X_OK) == 0 ? "" : dir + ": " + std::strerror(errno);
}

std::unique_ptr<Output> OpenDevice(const PortDevice& device, std::string* error) {
  if (!device.error.empty()) {
    *error = device.error;
    return nullptr;
  }
  if (!device.command.empty()) return StartCommand(device.command, error);
  if (device.path.empty()) {
    *error = "NO DEVICE FOR THIS PORT";
    return nullptr;
  }
  // Not blocking on a FIFO without a reader; the mode is taken back below.
  int fd = open(device.path.c_str(),
                O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    *error = errno == ELOOP ? std::string(kLinkRefused) : std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  // Tested on the open descriptor, so the answer holds for the very file that will be written. A
  // FIFO that did have a reader is turned away here.
  if (fstat(fd, &st) != 0 || (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode))) {
    ::close(fd);
    *error = "NOT A FILE OR DEVICE";
    return nullptr;
  }
  // Left non-blocking, a slow device could refuse bytes for the moment, which WriteAll would take
  // for a failure.
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return std::make_unique<FdOutput>(fd);
}

std::unique_ptr<Output> OpenDiskFile(const std::string& path, std::string* error) {
  // Opened without O_TRUNC: the file is emptied further down, once it is known to be a regular
  // one. Devices, which OpenDevice accepts, are refused here.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    *error = errno == ELOOP ? "NOT A PLAIN FILE" : std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *error = "NOT A PLAIN FILE";
    return nullptr;
  }
  if (ftruncate(fd, 0) != 0) {
    *error = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return std::make_unique<FdOutput>(fd);
}

}  // namespace dk::rveld
