#include "veld/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "veld/context.h"

namespace dk::veld {
namespace {

constexpr ScreenLayout kBlankScreen{.base = 0x07};
constexpr int kCannotStart = 127;  // the exit status of a child that could not start

constexpr std::array kBatchFiles = {
    BatchFile{.file_name = "RVELD.BAT", .program = "rveld", .what = "the reports program"},
    BatchFile{.file_name = "YEARLOAD.BAT",
              .program = "yearload",
              .what = "the statistics update program"},
};

// Leaves the child's words on the screen until a key is pressed. Only on a
// terminal: with no one to press a key there is nothing to wait for.
void WaitForKeyAfterFailure() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) return;
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios single = saved;
  single.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  single.c_cc[VMIN] = 1;
  single.c_cc[VTIME] = 0;
  std::fputs("\r\nPress a key to go back to Dugout Keeper.", stdout);
  std::fflush(stdout);
  tcflush(STDIN_FILENO, TCIFLUSH);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &single) == 0) {
    char c = 0;
    while (read(STDIN_FILENO, &c, 1) < 0 && errno == EINTR) {
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  }
}

}  // namespace

std::vector<NamedLayout> RunProgramLayouts() { return {Named("kBlankScreen", kBlankScreen)}; }

std::vector<std::string> InterpreterCommand(std::string_view comspec, std::string_view command) {
  if (!comspec.empty()) return {std::string(comspec), "/C", std::string(command)};
  // The shell looks a bare name up in PATH; a batch file lies in the data
  // folder, where the child runs.
  std::string line(command);
  if (line.find('/') == std::string::npos) line = "./" + line;
  return {"/bin/sh", "-c", line};
}

std::vector<std::string> ChildCommand(const ProgramSettings& settings, std::string_view command,
                                      std::string* missing) {
  if (settings.run_batch_files) return InterpreterCommand(settings.comspec, command);
  for (const BatchFile& batch : kBatchFiles) {
    if (batch.file_name != command) continue;
    const std::string program = settings.program_dir + "/" + std::string(batch.program);
    if (settings.program_dir.empty() || ::access(program.c_str(), X_OK) != 0) {
      *missing = std::string(batch.what) + " is not installed: " + program;
      return {};
    }
    return {program};
  }
  *missing = "no program is started by " + std::string(command);
  return {};
}

int RunAndWait(const std::vector<std::string>& argv, const std::string& dir) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old_int {
  }, old_quit{};
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);

  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    if (chdir(dir.c_str()) != 0) {
      std::fprintf(stderr, "%s: %s\n", dir.c_str(), std::strerror(errno));
      _exit(kCannotStart);
    }
    // A bare interpreter name (COMSPEC=bash) is looked up in PATH.
    execvp(args[0], args.data());
    std::fprintf(stderr, "%s: %s\n", args[0], std::strerror(errno));
    _exit(127);
  }
  int result = kCannotStart;
  if (child > 0) {
    int status = 0;
    pid_t done;
    do {
      done = waitpid(child, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done == child) {
      if (WIFEXITED(status)) result = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) result = 128 + WTERMSIG(status);
    }
  }
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return result;
}

void GRunProc(VeldContext& ctx, std::string_view command) {
  Screens& screens = ctx.screens;
  ScopedScreen blank(screens, kBlankScreen);
  screens.set_cursor(25, 1);
  screens.refresh();
  // The other program must find the data files complete and unlocked.
  ctx.close_all();
  ctx.terminal.suspend();
  std::string missing;
  const std::vector<std::string> argv = ChildCommand(ctx.settings, command, &missing);
  int status = kCannotStart;
  if (argv.empty()) {
    std::fprintf(stderr, "veld: %s\n", missing.c_str());
  } else {
    status = RunAndWait(argv, ctx.dir.path());
  }
  if (status != 0 && ctx.settings.pause_after_failed_run) WaitForKeyAfterFailure();
  ctx.terminal.resume();
}

std::span<const BatchFile> BatchFiles() { return kBatchFiles; }

std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string BatchFileText(const BatchFile& batch, std::string_view program_path) {
  std::string text;
  text += "#!/bin/sh\n";
  text += "# Starts " + std::string(batch.what) + " of Dugout Keeper on the data files\n";
  text += "# of this folder. Written by veld when it was missing; edit it to start\n";
  text += "# the program from elsewhere.\n";
  text += "program=" + ShellQuote(program_path) + "\n";
  text += "if [ ! -x \"$program\" ]; then\n";
  text += "  echo \"" + std::string(batch.file_name) + ": " + std::string(batch.what) +
          " is not installed: $program\"\n";
  text += "  exit 1\n";
  text += "fi\n";
  text += "exec \"$program\" \"$@\"\n";
  return text;
}

void WriteMissingBatchFiles(const std::string& data_dir, const std::string& program_dir) {
  for (const BatchFile& batch : kBatchFiles) {
    std::string path = data_dir + "/" + std::string(batch.file_name);
    // Made only where nothing of that name exists, a dangling link included
    // (which must not lead the write elsewhere); an existing file is the
    // user's and is kept.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0755);
    if (fd < 0) continue;
    std::string text = BatchFileText(batch, program_dir + "/" + std::string(batch.program));
    std::string_view left = text;
    while (!left.empty()) {
      ssize_t n = ::write(fd, left.data(), left.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      left.remove_prefix(static_cast<size_t>(n));
    }
    bool written = left.empty() && ::fchmod(fd, 0755) == 0;
    ::close(fd);
    // A half-written batch file would run half a command: none is better.
    if (!written) ::unlink(path.c_str());
  }
}

}  // namespace dk::veld
