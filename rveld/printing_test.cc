// Printing through the print spooler: a fake `lp` on the PATH records the
// arguments it was started with and the bytes of the job.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include <filesystem>
#include <string>

#include "runtime/screen/keys.h"
#include "rveld/port_settings.h"
#include "rveld/report_copy.h"
#include "rveld/routing.h"
#include "rveld/testing/rveld_fixture.h"

namespace dk::rveld {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// A report page: a setup token (code 1), text, a form feed, a pica token
// (code 3) and text.
const std::string kReport = std::string("\x07\x01", 2) + "PAGE 1\r\n\f" + "\x07\x03" + "PAGE 2\r\n";
const std::string kPrinted = "\x1B\x45PAGE 1\r\n\f\x1B\x50PAGE 2\r\n";

class PrintingTest : public testing::RveldFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testing::AddLaserInSlotA(*ctx));
    WriteBytes(folder.file("device.prn"), kReport);
    // No setting for any port: the spooler "lp", found on the PATH.
    ctx->port_settings = PortSettings{.spooler = "lp"};
    fs::create_directory(folder.file("bin"));
    old_path_ = getenv("PATH") != nullptr ? getenv("PATH") : "";
    setenv("PATH", (folder.file("bin") + ":" + old_path_).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", old_path_.c_str(), 1); }

  // The fake lp: writes its arguments, one a line, to lp.args and (with
  // `reads_job`) its input to lp.job; then runs `then` (shell text).
  void FakeLp(std::string_view then = "exit 0", bool reads_job = true) {
    std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                         folder.file("lp.args") + "'\n" +
                         (reads_job ? "cat > '" + folder.file("lp.job") + "'\n" : "") +
                         std::string(then) + "\n";
    WriteBytes(folder.file("bin/lp"), script);
    chmod(folder.file("bin/lp").c_str(), 0755);
  }
  // Printer on the routing menu, `copies`, Enter through letter and pause.
  void TypePrint(int copies) {
    term.type({key::kRight, key::kEnter, '0' + copies, key::kEnter, key::kEnter, key::kEnter});
  }
  bool Seen(std::string_view text) const { return term.seen(text); }
  // True when the not-ready window stood on the screen with `reason`.
  bool NotReadyFor(std::string_view reason) const {
    for (const std::string& shot : term.shots)
      if (shot.find("PRINTER (LPT1) NOT READY") != std::string::npos &&
          shot.find(reason) != std::string::npos)
        return true;
    return false;
  }

  std::string old_path_;
};

TEST_F(PrintingTest, TheSpoolerJobIsTitledWithTheReportsName) {
  FakeLp();
  ctx->port_settings.job_title = "MEMORABILIA REPORT";
  TypePrint(1);
  RouteFile(*ctx, "device.prn");
  EXPECT_EQ(ReadBytes(folder.file("lp.args")), "-t\nMEMORABILIA REPORT\n");
}

TEST_F(PrintingTest, PortWithoutSettingPrintsEveryCopyOnTheDefaultDestination) {
  FakeLp();
  TypePrint(2);
  RouteFile(*ctx, "device.prn");
  EXPECT_TRUE(Seen("LPT1 = system default printer"));
  // Tokens replaced, the form feed kept, both copies in one job.
  EXPECT_EQ(ReadBytes(folder.file("lp.job")), kPrinted + kPrinted);
  EXPECT_EQ(ReadBytes(folder.file("lp.args")), "-t\nDugout Keeper\n");  // no report named
  EXPECT_EQ(term.keys_left(), 0u);
}

// The spooler's refusal shows in its own words; Esc or Enter there goes
// back to the routing menu (the program goes on).
TEST_F(PrintingTest, SpoolersOwnErrorTextShowsAndTheRoutingMenuComesBack) {
  // lp that reads the job and then refuses it, and one that refuses it
  // without reading.
  struct Case {
    std::string_view then;
    bool reads_job;
    std::string_view shown;
    int answer;  // at the message
  };
  bool quit = false;
  ctx->quit = [&] { quit = true; };
  for (auto [then, reads_job, shown, answer] : {
           Case{"echo 'lp: Error - No default destination.' >&2; exit 1", true,
                "lp: Error - No default destination.", key::kEsc},
           Case{"echo 'lp: Error - The printer or class does not exist.' >&2; exit 1", false,
                "lp: Error - The printer or class does not", key::kEnter},
           // A control character of its words is shown, not sent.
           Case{"printf 'lp: \\033[2J gone' >&2; exit 1", true, "lp: \\x1b[2J gone", key::kEsc},
       }) {
    SCOPED_TRACE(then);
    term.shots.clear();
    WriteBytes(folder.file("device.prn"), "REPORT\r\n");
    FakeLp(then, reads_job);
    TypePrint(1);
    term.type(answer);
    term.type(key::kEsc);  // the routing menu again: leave it
    RouteFile(*ctx, "device.prn");
    EXPECT_TRUE(Seen("PRINTER LPT1: " + std::string(shown))) << term.shots.back();
    EXPECT_TRUE(Seen("Esc or Enter: back to the menu"));
    EXPECT_FALSE(quit);
    EXPECT_FALSE(fs::exists(folder.file("device.prn")));  // left from the routing menu
    EXPECT_EQ(term.keys_left(), 0u);
  }
}

TEST_F(PrintingTest, PortsFileNamesAQueueOrAFileAndIsReadAtEachPrint) {
  FakeLp();
  WriteBytes(folder.file("PORTS.CFG"), "# where the ports print\nLPT1 = office   # upstairs\n");
  TypePrint(1);
  RouteFile(*ctx, "device.prn");
  EXPECT_TRUE(Seen("LPT1 = printer queue office"));
  EXPECT_EQ(ReadBytes(folder.file("lp.args")), "-d\noffice\n-t\nDugout Keeper\n");
  EXPECT_EQ(ReadBytes(folder.file("lp.job")), kPrinted);

  // Changed while the program runs: the next print follows it.
  WriteBytes(folder.file("PORTS.CFG"), "LPT1 = ./PAPER.OUT\n");
  term.shots.clear();
  TypePrint(1);
  RouteFile(*ctx, "device.prn");
  EXPECT_TRUE(Seen("LPT1 = file " + folder.file("PAPER.OUT")));
  EXPECT_EQ(ReadBytes(folder.file("PAPER.OUT")), kPrinted);
}

TEST_F(PrintingTest, WithoutSpoolerThePortFileIsNamedAndWritten) {
  ctx->port_settings.spooler = "";
  TypePrint(1);
  RouteFile(*ctx, "device.prn");
  EXPECT_TRUE(Seen("LPT1 = file " + folder.file("LPT1.PRN")));
  EXPECT_EQ(ReadBytes(folder.file("LPT1.PRN")), kPrinted);
}

TEST_F(PrintingTest, LinkedPortFileIsRefusedAndItsTargetKept) {
  ctx->port_settings.spooler = "";
  WriteBytes(folder.file("shared.cfg"), "keep");
  fs::create_symlink(folder.file("shared.cfg"), folder.file("LPT1.PRN"));
  TypePrint(1);
  term.type({key::kRight, key::kEnter});  // Cancel at the not-ready window
  term.type(key::kEsc);                   // leave the routing menu
  RouteFile(*ctx, "device.prn");
  // The whole reason, over the window's two reason rows.
  EXPECT_TRUE(Seen("│LPT1.PRN IS A SYMBOLIC LINK, NOT   │")) << term.shots.back();
  EXPECT_TRUE(Seen("│WRITTEN                            │")) << term.shots.back();
  EXPECT_EQ(ReadBytes(folder.file("shared.cfg")), "keep");
  EXPECT_EQ(term.keys_left(), 0u);
}

// At the not-ready window: Cancel, then leave the routing menu.
void TypeCancelAndLeave(testing::ScriptTerminal& term) {
  term.type({key::kRight, key::kEnter});
  term.type(key::kEsc);
}

TEST_F(PrintingTest, PortNamingAFileOfTheProgramsIsRefusedWithTheReason) {
  ctx->port_settings.spooler = "";
  fs::create_directory(folder.file("elsewhere"));
  fs::create_hard_link(folder.file("VU3PNTR.DAT"), folder.file("elsewhere/printers"));
  struct Case {
    std::string value;
    std::string reason;
  };
  const Case cases[] = {
      {"./PLAYER.DAT", "PLAYER.DAT IS A DATA FILE"},
      {"./yrstats.dat", "YRSTATS.DAT IS A DATA FILE"},  // an update waiting to be merged
      {"./VU3PNTR.DAT-wal", "VU3PNTR.DAT-wal IS A DATA FILE"},
      {folder.file("elsewhere/../VU3CNFG.DAT"), "VU3CNFG.DAT IS A DATA FILE"},
      {"elsewhere/printers", "VU3PNTR.DAT IS A DATA FILE"},  // the same file by a link
      {"./VELD.HLP", "VELD.HLP IS A PROGRAM FILE"},
      {"./device.prn", "device.prn IS THE REPORT FILE"},
  };
  const auto printers_before = fs::file_size(folder.file("VU3PNTR.DAT"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    term.shots.clear();
    WriteBytes(folder.file("PORTS.CFG"), "LPT1 = " + c.value + "\n");
    TypePrint(1);
    TypeCancelAndLeave(term);
    RouteFile(*ctx, "device.prn");
    EXPECT_TRUE(Seen("LPT1 = " + c.reason)) << term.shots.back();  // the copies window
    EXPECT_TRUE(NotReadyFor(c.reason)) << term.shots.back();
    EXPECT_EQ(term.keys_left(), 0u);
    WriteBytes(folder.file("device.prn"), kReport);  // Esc removed it
  }
  EXPECT_FALSE(fs::exists(folder.file("PLAYER.DAT")));
  EXPECT_FALSE(fs::exists(folder.file("YRSTATS.DAT")));
  EXPECT_EQ(fs::file_size(folder.file("VU3PNTR.DAT")), printers_before);
  EXPECT_FALSE(fs::exists(folder.file("VELD.HLP")));
}

TEST_F(PrintingTest, CommandPortOfTheDataFolderIsRefusedAndNothingRuns) {
  WriteBytes(folder.file("PORTS.CFG"), "LPT1 = |/usr/bin/touch " + folder.file("PWNED") + "\n");
  TypePrint(1);
  TypeCancelAndLeave(term);
  RouteFile(*ctx, "device.prn");
  EXPECT_TRUE(NotReadyFor(kDataFolderCommandRefused)) << term.shots.back();
  EXPECT_FALSE(fs::exists(folder.file("PWNED")));
  EXPECT_EQ(term.keys_left(), 0u);

  // With the opt-in for the data folder's programs, it runs.
  ctx->port_settings.data_folder_commands = true;
  WriteBytes(folder.file("device.prn"), kReport);
  TypePrint(1);
  RouteFile(*ctx, "device.prn");
  EXPECT_TRUE(fs::exists(folder.file("PWNED")));
}

// True when the process `pid` ends within a few seconds.
bool Ends(pid_t pid) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < until) {
    if (kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST_F(PrintingTest, CommandThatDoesNotEndAfterACancelledCopyIsStopped) {
  FakeLp("trap '' TERM; sleep 1000 & echo $! > '" + folder.file("child.pid") + "'; wait");
  term.esc_after_checks = 1;  // Esc before the first block
  TypePrint(1);
  term.type(key::kEnter);  // the note
  term.type(key::kEsc);    // the routing menu, shown again
  RouteFile(*ctx, "device.prn");
  EXPECT_EQ(ReadBytes(folder.file("lp.job")), CancelTrailer());
  EXPECT_TRUE(Seen("PRINTING STOPPED: lp DID NOT END")) << term.shots.back();
  EXPECT_EQ(term.keys_left(), 0u);
  const pid_t child = static_cast<pid_t>(std::stol(ReadBytes(folder.file("child.pid"))));
  EXPECT_TRUE(Ends(child)) << "the command's child is still running";
}

TEST_F(PrintingTest, SpoolerThatNeverEndsIsStoppedWithEscAndTheMenuComesBack) {
  // The fake lp starts a child that holds on; one of them also ignores the
  // request to end, so only the kill after the grace ends it. The first
  // reads the job, the second never reads it (a job far beyond a pipe's
  // buffer), so the wait is left while writing as well as while closing.
  struct Case {
    std::string_view script;
    bool reads_job;
  };
  const std::string big_report(1 << 20, 'x');
  for (const Case& c : {Case{"sleep 1000 & echo $! > '%s'; wait", true},
                        Case{"trap '' TERM; sleep 1000 & echo $! > '%s'; wait", false}}) {
    SCOPED_TRACE(c.script);
    std::string script(c.script);
    script.replace(script.find("%s"), 2, folder.file("child.pid"));
    std::filesystem::remove(folder.file("child.pid"));
    FakeLp(script, c.reads_job);
    WriteBytes(folder.file("device.prn"), c.reads_job ? kReport : big_report);
    term.shots.clear();
    // Esc once lp has started its child and waits.
    term.esc_when = [&] { return fs::exists(folder.file("child.pid")); };
    TypePrint(1);
    term.type(key::kEnter);  // the note
    term.type(key::kEsc);    // the routing menu, shown again
    const auto started = std::chrono::steady_clock::now();
    RouteFile(*ctx, "device.prn");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_TRUE(Seen("PRINTING STOPPED: lp DID NOT END")) << term.shots.back();
    EXPECT_EQ(term.keys_left(), 0u);
    // The routing menu came back after the note: Esc there removed the report.
    EXPECT_FALSE(fs::exists(folder.file("device.prn")));
    const pid_t child = static_cast<pid_t>(std::stol(ReadBytes(folder.file("child.pid"))));
    EXPECT_TRUE(Ends(child)) << "the command's child is still running";
  }
}

}  // namespace
}  // namespace dk::rveld
