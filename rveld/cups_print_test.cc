// Printing through the real print spooler: a scheduler of its own on a
// private configuration and socket, with one queue whose backend keeps the
// job's bytes in a file. Skipped when CUPS is not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "runtime/screen/keys.h"
#include "rveld/port_settings.h"
#include "rveld/routing.h"
#include "rveld/testing/rveld_fixture.h"

namespace dk::rveld {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// Upper bound for each wait on the scheduler; the loops poll, so a quick machine does not spend
// it.
constexpr auto kWait = std::chrono::seconds(30);
constexpr auto kPoll = std::chrono::milliseconds(50);

// The first candidate that may be executed, else "", which makes SetUp skip the test.
std::string Installed(const std::vector<std::string>& candidates) {
  for (const std::string& c : candidates)
    if (access(c.c_str(), X_OK) == 0) return c;
  return "";
}

// Runs a program (no shell) with its output in `log`; its exit status.
int RunProgram(const std::vector<std::string>& argv, const std::string& log) {
  // The child only redirects its output and replaces itself. execv does not search PATH, so
  // argv[0] has to be a path, as Installed returns it.
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Append mode keeps the output of earlier runs, which the skip message in SetUp prints.
    freopen(log.c_str(), "a", stdout);
    freopen(log.c_str(), "a", stderr);
    execv(args[0], args.data());
    // Reached only when execv failed. _exit ends the child without running the test program's exit
    // handlers or flushing its copied buffers.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A program ended by a signal has no exit status and gives -1, which callers see as a failure
  // like any nonzero status.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts a private scheduler for each test and stops it again. Clients find it through
// CUPS_SERVER, and the finished job appears as the file job_.
class CupsPrintTest : public testing::RveldFixture {
 protected:
  void SetUp() override {
    cupsd_ = Installed({"/usr/sbin/cupsd", "/usr/local/sbin/cupsd"});
    lpadmin_ = Installed({"/usr/sbin/lpadmin", "/usr/bin/lpadmin"});
    if (cupsd_.empty() || lpadmin_.empty() || FindProgram("lp").empty())
      GTEST_SKIP() << "CUPS is not installed (cupsd, lpadmin, lp): apt-get install cups "
                      "cups-client cups-bsd to run this test";
    const std::string d = folder.file("cups");
    // Parents come before children, "" being the folder itself, because create_directory makes one
    // level only.
    for (const char* sub : {"", "/spool", "/cache", "/state", "/log", "/tmp", "/bin",
                            "/bin/backend", "/bin/filter", "/bin/daemon"})
      fs::create_directory(d + sub);
    // ServerBin below points at the private bin folder, so the scheduler looks there for its
    // helper cups-exec too.
    fs::create_symlink("/usr/lib/cups/daemon/cups-exec", d + "/bin/daemon/cups-exec");
    // The backend keeps the job's bytes as they reach the printer.
    WriteBytes(d + "/bin/backend/dkcapture",
               "#!/bin/sh\n"
               "if [ $# -eq 0 ]; then echo 'direct dkcapture \"Unknown\" \"capture\"'; exit 0; fi\n"
               "out=${DEVICE_URI#dkcapture:}\n"
               "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
               "mv \"$out.part\" \"$out\"\n");
    // Without the execute bit the scheduler could not run the script. The script writes to ".part"
    // and renames at the end, so job_ never exists half written.
    chmod((d + "/bin/backend/dkcapture").c_str(), 0700);
    socket_ = d + "/cups.sock";
    // Listening on a socket file alone avoids a clash with a scheduler already running on the
    // machine. The open policy lets lpadmin add the queue without a password prompt.
    WriteBytes(d + "/cupsd.conf", "Listen " + socket_ +
                                      "\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                                      "DefaultAuthType None\n"
                                      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                      "<Policy default>\n  <Limit All>\n    Order allow,deny\n"
                                      "    Allow all\n  </Limit>\n</Policy>\n");
    WriteBytes(d + "/cups-files.conf",
               "ServerRoot " + d + "\nServerBin " + d + "/bin\nRequestRoot " + d +
                   "/spool\nCacheDir " + d + "/cache\nStateDir " + d + "/state\nTempDir " + d +
                   "/tmp\nErrorLog " + d + "/log/error_log\nAccessLog " + d +
                   "/log/access_log\nPageLog " + d + "/log/page_log\n");
    log_ = d + "/log/commands";
    // Set before any client runs, since lpadmin and lp inherit it; otherwise they would talk to
    // the machine's own scheduler.
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    cupsd_pid_ = fork();
    if (cupsd_pid_ == 0) {
      freopen(log_.c_str(), "a", stdout);
      freopen(log_.c_str(), "a", stderr);
      // "-f" keeps cupsd in the foreground, so cupsd_pid_ stays the process that TearDown has to
      // stop.
      execl(cupsd_.c_str(), cupsd_.c_str(), "-f", "-c", (d + "/cupsd.conf").c_str(), "-s",
            (d + "/cups-files.conf").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // The scheduler takes the queue once it listens.
    job_ = d + "/job.out";
    auto until = std::chrono::steady_clock::now() + kWait;
    bool added = false;
    while (!added && std::chrono::steady_clock::now() < until) {
      // lpadmin fails until the socket answers, so its success also shows that the scheduler is
      // up. "-m raw" leaves the bytes unfiltered, which the byte comparison relies on.
      added = RunProgram({lpadmin_, "-p", "DKTEST", "-E", "-v", "dkcapture:" + job_, "-m", "raw"}, log_) ==
              0;
      if (!added) std::this_thread::sleep_for(kPoll);
    }
    // DKTEST becomes the default destination because a port without a setting prints there.
    if (!added || RunProgram({lpadmin_, "-d", "DKTEST"}, log_) != 0)
      GTEST_SKIP() << "the CUPS scheduler did not start on a private configuration: "
                   << ReadBytes(log_) << ReadBytes(d + "/log/error_log");

    ASSERT_NO_FATAL_FAILURE(testing::AddLaserInSlotA(*ctx));
    ctx->port_settings = PortSettings{.spooler = "lp"};
  }
  void TearDown() override {
    // TearDown runs after a skipped SetUp as well, when the pid may still be -1; kill with -1
    // would signal every process the user may signal.
    if (cupsd_pid_ > 0) {
      kill(cupsd_pid_, SIGTERM);
      waitpid(cupsd_pid_, nullptr, 0);
    }
    unsetenv("CUPS_SERVER");
  }

  std::string cupsd_, lpadmin_, socket_, log_, job_;
  pid_t cupsd_pid_ = -1;
};

// Drives the routing menu with typed keys, then compares what the backend received with the
// expected bytes.
TEST_F(CupsPrintTest, ReportReachesTheDefaultDestinationByteForByte) {
  WriteBytes(folder.file("device.prn"), std::string("\x07\x01", 2) + "PAGE 1\r\n\fPAGE 2\r\n");
  term.type({key::kRight, key::kEnter, '2', key::kEnter, key::kEnter, key::kEnter});
  RouteFile(*ctx, "device.prn");
  auto until = std::chrono::steady_clock::now() + kWait;
  // The job is printed by another process, so its file may appear only after RouteFile has
  // returned.
  while (!fs::exists(job_) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(kPoll);
  // The two token bytes at the head of the report arrive as ESC E. The '2' typed above asks for
  // two copies, and both must come in one job, as a second job would replace the file.
  const std::string page = "\x1B\x45PAGE 1\r\n\fPAGE 2\r\n";
  EXPECT_EQ(ReadBytes(job_), page + page) << ReadBytes(folder.file("cups/log/error_log"));
  EXPECT_EQ(term.keys_left(), 0u);
}

}  // namespace
}  // namespace dk::rveld
