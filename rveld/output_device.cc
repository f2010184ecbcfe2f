#include "rveld/output_device.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace dk::rveld {
namespace {

bool ValidPortName(std::string_view port) {
  if (port.empty() || port.size() > 4) return false;
  for (char c : port)
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
  return true;
}

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

class FdOutput : public Output {
 public:
  explicit FdOutput(int fd) : fd_(fd) {}
  ~FdOutput() override { FdOutput::close(); }
  bool write(std::string_view bytes) override {
    if (fd_ < 0 || !WriteAll(fd_, bytes)) ok_ = false;
    return ok_;
  }
  bool close() override {
    if (fd_ >= 0) {
      if (::close(fd_) != 0) ok_ = false;
      fd_ = -1;
    }
    return ok_;
  }

 private:
  int fd_;
  bool ok_ = true;
};

class CommandOutput : public Output {
 public:
  CommandOutput(pid_t pid, int fd) : pid_(pid), fd_(fd) {}
  ~CommandOutput() override { CommandOutput::close(); }
  bool write(std::string_view bytes) override {
    if (fd_ < 0 || !WriteAll(fd_, bytes)) ok_ = false;
    return ok_;
  }
  bool close() override {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (pid_ > 0) {
      int status = 0;
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok_ = false;
      pid_ = -1;
    }
    return ok_;
  }

 private:
  pid_t pid_;
  int fd_;
  bool ok_ = true;
};

// The program file that execvp would run, "" when there is none.
std::string FindProgram(const std::string& name) {
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  while (true) {
    size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return "";
    dirs.remove_prefix(colon + 1);
  }
}

std::unique_ptr<Output> StartCommand(const std::vector<std::string>& command, std::string* error) {
  std::string program = FindProgram(command.front());
  if (program.empty()) {
    *error = "PRINT COMMAND NOT FOUND";
    return nullptr;
  }
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    *error = std::strerror(errno);
    return nullptr;
  }
  std::vector<char*> args;
  for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    *error = std::strerror(errno);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    return nullptr;
  }
  if (pid == 0) {
    dup2(pipe_fds[0], STDIN_FILENO);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    // The command must not draw on the program's screen.
    int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) {
      dup2(null_fd, STDOUT_FILENO);
      dup2(null_fd, STDERR_FILENO);
    }
    execv(program.c_str(), args.data());
    _exit(127);
  }
  ::close(pipe_fds[0]);
  // A command that ends early must not kill the program with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  return std::make_unique<CommandOutput>(pid, pipe_fds[1]);
}

}  // namespace

PortDevice DeviceOfPort(const PortSettings& settings, std::string_view data_dir,
                        std::string_view port) {
  std::string name = Upper(port);
  if (!ValidPortName(name)) return {};
  if (auto it = settings.ports.find(name); it != settings.ports.end()) return it->second;
  std::string dir = settings.spool_dir.empty() ? std::string(data_dir) : settings.spool_dir;
  return PortDevice{.path = dir + "/" + name + ".PRN"};
}

bool DeviceReady(const PortDevice& device) {
  if (!device.command.empty()) return !FindProgram(device.command.front()).empty();
  if (device.path.empty()) return false;
  if (access(device.path.c_str(), F_OK) == 0) return access(device.path.c_str(), W_OK) == 0;
  size_t slash = device.path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : device.path.substr(0, slash);
  if (dir.empty()) dir = "/";
  return access(dir.c_str(), W_OK | X_OK) == 0;
}

std::unique_ptr<Output> OpenDevice(const PortDevice& device, std::string* error) {
  if (!device.command.empty()) return StartCommand(device.command, error);
  if (device.path.empty()) {
    *error = "NO DEVICE FOR THIS PORT";
    return nullptr;
  }
  int fd = open(device.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<FdOutput>(fd);
}

std::unique_ptr<Output> OpenDiskFile(const std::string& path, std::string* error) {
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

PortSettings PortSettingsFromEnvironment() {
  PortSettings settings;
  if (const char* spool = std::getenv("DK_SPOOL_DIR")) settings.spool_dir = spool;
  constexpr std::string_view kPrefix = "DK_PORT_";
  for (char** env = environ; env != nullptr && *env != nullptr; ++env) {
    std::string_view entry(*env);
    if (entry.substr(0, kPrefix.size()) != kPrefix) continue;
    size_t eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    std::string port = Upper(entry.substr(kPrefix.size(), eq - kPrefix.size()));
    std::string_view value = entry.substr(eq + 1);
    if (!ValidPortName(port) || value.empty()) continue;
    PortDevice device;
    if (value.front() == '|') {
      value.remove_prefix(1);
      while (!value.empty()) {
        size_t start = value.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        value.remove_prefix(start);
        size_t end = value.find(' ');
        device.command.emplace_back(value.substr(0, end));
        value.remove_prefix(end == std::string_view::npos ? value.size() : end);
      }
      if (device.command.empty()) continue;
    } else {
      device.path = value;
    }
    settings.ports[port] = std::move(device);
  }
  return settings;
}

}  // namespace dk::rveld
