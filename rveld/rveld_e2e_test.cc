// The reports program end to end: rveld runs in tmux at 80x25 on a fresh
// data folder, alone and started from veld's "9. Reports".
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/testing/collection_builder.h"
#include "runtime/screen/virtual_terminal.h"
#include "runtime/testing/built_program.h"
#include "runtime/testing/status_check.h"
#include "runtime/testing/tmux_session.h"
#include "rveld/testing/rveld_fixture.h"

using dk::testing::IsOk;

namespace dk::rveld {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTitle = "REPORTS MAIN MENU";

TEST(RveldEndToEnd, MenusOpenAndCloseAndExitEndsTheProgram) {
  DK_REQUIRE_PROGRAM("rveld");
  testing::ScratchDir folder;
  TmuxSession session(
      TmuxOptions{.command = {dk::testing::BuiltProgram("rveld")}, .working_dir = folder.path()});
  ASSERT_TRUE(session.started()) << session.error();
  ASSERT_TRUE(session.wait_for(kTitle, std::chrono::seconds(20))) << session.capture();
  EXPECT_NE(session.capture_row(9).find(" 1. Player Information"), std::string::npos);
  EXPECT_NE(session.capture_row(21).find(" X. Exit Reports Menu"), std::string::npos);
  // The printer files a fresh folder lacks are there now.
  for (std::string_view name : {"VU3CNFG.DAT", "VU3PNTR.DAT", "VU3PORT.DAT", "VU3TOKN.DAT"})
    EXPECT_TRUE(fs::exists(folder.file(name))) << name;

  ASSERT_TRUE(session.send_keys({"Down", "Enter"}));
  ASSERT_TRUE(session.wait_for("STATISTICS REPORTS")) << session.capture();
  std::string row18 = session.capture_row(18);
  EXPECT_NE(row18.find("11. Base on Balls"), std::string::npos) << row18;
  EXPECT_NE(row18.find("25. Base on Balls"), std::string::npos) << row18;
  // The reject key (Ctrl+C) goes back to the main menu.
  ASSERT_TRUE(session.send_keys({"C-c"}));
  ASSERT_TRUE(session.wait_until_gone("STATISTICS REPORTS")) << session.capture();
  EXPECT_NE(session.capture().find(kTitle), std::string::npos);

  // "12. Printer Setup" opens the setup menu; its " Quit " item (the bar
  // starts on it) comes back.
  ASSERT_TRUE(session.send_keys({"End", "Up", "Enter"}));
  ASSERT_TRUE(session.wait_for("Printer Setup")) << session.capture();
  EXPECT_NE(session.capture().find("Test a Printer Setup"), std::string::npos);
  ASSERT_TRUE(session.send_keys({"Enter"}));
  ASSERT_TRUE(session.wait_until_gone("Test a Printer Setup")) << session.capture();
  EXPECT_NE(session.capture().find(kTitle), std::string::npos);

  ASSERT_TRUE(session.send_keys({"End", "Enter"}));
  ASSERT_TRUE(session.wait_for_exit()) << session.capture();
  EXPECT_EQ(session.exit_status(), 0);
}

// From the main menu: "12. Printer Setup", "Test a Printer Setup" for
// STANDARD, then the routing's Printer with one copy on slot A.
void PrintTheTestPageOnSlotA(TmuxSession& session) {
  ASSERT_TRUE(session.wait_for(kTitle, std::chrono::seconds(20))) << session.capture();
  ASSERT_TRUE(session.send_keys({"End", "Up", "Enter"}));
  ASSERT_TRUE(session.wait_for("Test a Printer Setup")) << session.capture();
  ASSERT_TRUE(session.send_keys({"Down", "Down", "Down", "Enter"}));
  ASSERT_TRUE(session.wait_for("Printer to Test:")) << session.capture();
  ASSERT_TRUE(session.send_text("STANDARD"));
  ASSERT_TRUE(session.send_keys({"Enter", "Enter"}));
  ASSERT_TRUE(session.wait_for("Send report to:")) << session.capture();
  ASSERT_TRUE(session.send_keys({"Right", "Enter"}));
  ASSERT_TRUE(session.wait_for("How Many Copies?")) << session.capture();
  ASSERT_TRUE(session.send_keys({"1", "Enter", "Enter", "Enter"}));
}

// Where the test page goes: the port's device set in the environment, or,
// with no setting at all, the spooler's default destination (a fake lp on
// the PATH that keeps its input).
TEST(RveldEndToEnd, PrinterTestPageReachesThePortsDeviceOrTheDefaultPrinter) {
  DK_REQUIRE_PROGRAM("rveld");
  for (bool spooler : {false, true}) {
    SCOPED_TRACE(spooler ? "lp on the PATH" : "DK_PORT_LPT1");
    testing::ScratchDir folder;
    const std::string device = folder.file("printer.out");
    // The PATH is set by env itself: the session's own environment may lose it.
    std::vector<std::string> command = {"/usr/bin/env", "DK_PORT_LPT1=" + device,
                                        dk::testing::BuiltProgram("rveld")};
    if (spooler) {
      fs::create_directory(folder.file("bin"));
      testing::WriteBytes(folder.file("bin/lp"), "#!/bin/sh\ncat > '" + device + "'\n");
      fs::permissions(folder.file("bin/lp"), fs::perms::owner_all);
      const char* path = std::getenv("PATH");
      command[1] = "PATH=" + folder.file("bin") + ":" + (path != nullptr ? path : "/usr/bin:/bin");
    }
    TmuxSession session(TmuxOptions{.command = command, .working_dir = folder.path()});
    ASSERT_TRUE(session.started()) << session.error();
    ASSERT_NO_FATAL_FAILURE(PrintTheTestPageOnSlotA(session));
    ASSERT_TRUE(session.wait_until_gone("Printer to Test:")) << session.capture();
    // The window closes before the page is through the spooler: wait for it.
    std::string printed;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((printed = testing::ReadBytes(device)).find("PRINTER TEST for: STANDARD") ==
               std::string::npos &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(printed.find("PRINTER TEST for: STANDARD"), std::string::npos) << printed;
    EXPECT_EQ(printed.find('\x07'), std::string::npos);  // every token replaced
    // Keys typed while printing are dropped: the next ones wait for its end.
    ASSERT_TRUE(session.wait_until_gone("Printing report")) << session.capture();
    // Out through the setup menu's Quit and the main menu's exit.
    ASSERT_TRUE(session.send_keys({"Home", "Enter"}));
    ASSERT_TRUE(session.wait_until_gone("Test a Printer Setup")) << session.capture();
    ASSERT_TRUE(session.send_keys({"End", "Enter"}));
    ASSERT_TRUE(session.wait_for_exit()) << session.capture();
    // The temporary report file of the setup is gone.
    for (const auto& entry : fs::directory_iterator(folder.path()))
      EXPECT_NE(entry.path().extension(), ".TMP") << entry.path();
  }
}

// A spooler that never ends, left with Esc in the real program: the
// command and what it started end, the routing menu comes back, and the
// program goes on to its exit.
TEST(RveldEndToEnd, EscLeavesASpoolerThatNeverEnds) {
  DK_REQUIRE_PROGRAM("rveld");
  testing::ScratchDir folder;
  const std::string child_pid = folder.file("child.pid");
  fs::create_directory(folder.file("bin"));
  testing::WriteBytes(folder.file("bin/lp"), "#!/bin/sh\nsleep 1000 & echo $! > '" + child_pid +
                                                 "'\nwait\n");
  fs::permissions(folder.file("bin/lp"), fs::perms::owner_all);
  const char* path = std::getenv("PATH");
  TmuxSession session(TmuxOptions{
      .command = {"/usr/bin/env",
                  "PATH=" + folder.file("bin") + ":" + (path != nullptr ? path : "/usr/bin:/bin"),
                  dk::testing::BuiltProgram("rveld")},
      .working_dir = folder.path()});
  ASSERT_TRUE(session.started()) << session.error();
  // The test page on the default printer: the fake lp.
  ASSERT_NO_FATAL_FAILURE(PrintTheTestPageOnSlotA(session));
  ASSERT_TRUE(session.wait_for("Press ESC to Cancel")) << session.capture();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(child_pid) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(child_pid)) << "the fake lp did not start";
  ASSERT_TRUE(session.send_keys({"Escape"}));
  ASSERT_TRUE(session.wait_for("PRINTING STOPPED: lp DID NOT END", std::chrono::seconds(10)))
      << session.capture();
  // The child is gone once whoever inherited it has reaped it.
  const pid_t child = static_cast<pid_t>(std::stol(testing::ReadBytes(child_pid)));
  const auto reaped_by = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (kill(child, 0) == 0 && std::chrono::steady_clock::now() < reaped_by)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_NE(kill(child, 0), 0) << "the spooler's child is still running";
  ASSERT_TRUE(session.send_keys({"Enter"}));
  ASSERT_TRUE(session.wait_for("Send report to:")) << session.capture();
  // Out: the routing menu, the setup menu, the main menu.
  ASSERT_TRUE(session.send_keys({"Escape"}));
  ASSERT_TRUE(session.wait_until_gone("Send report to:")) << session.capture();
  ASSERT_TRUE(session.wait_until_gone("Printer to Test:")) << session.capture();
  ASSERT_TRUE(session.send_keys({"Home", "Enter"}));
  ASSERT_TRUE(session.wait_until_gone("Test a Printer Setup")) << session.capture();
  ASSERT_TRUE(session.send_keys({"End", "Enter"}));
  ASSERT_TRUE(session.wait_for_exit()) << session.capture();
  EXPECT_EQ(session.exit_status(), 0);
}

// A collection of two players, AARON of the BRAVES and BANKS of the CUBS,
// each with one card, a copy of it, its market value and an autograph.
void FillCollection(const std::string& dir) {
  VirtualTerminal term;
  RveldContext ctx(dir, term);
  for (RecordFile* f : ctx.collection_files())
    ASSERT_TRUE(IsOk(f->create())) << f->decl().file_name;
  dk::testing::CollectionBuilder build(ctx);
  struct Player {
    int32_t number;
    const char* last;
    const char* first;
    const char* team;
  };
  for (const Player& p :
       {Player{1, "AARON", "HANK", "BRAVES"}, Player{2, "BANKS", "ERNIE", "CUBS"}}) {
    build.AddPlayer(
        {.NAMENUM = p.number, .LAST = p.last, .FIRST = p.first, .POSITION = "SHORTSTOP"});
    build.AddTeam({.LOCATION = p.team});
    build.AddCard({.UNIQUENUM = 10 + p.number,
                   .NAMENUM = p.number,
                   .YEAR = 1954,
                   .MANUFACTURER = "T",
                   .CARDNUMB = 100 + p.number,
                   .TEAM = p.team});
    build.AddItem({.NAMENUM = p.number,
                   .UNIQUENUM = 10 + p.number,
                   .INVUNIQUE = 20 + p.number,
                   .LABEL = "L",
                   .COND = "EX",
                   .QUANTITY = 1});
    build.AddMarketValue({.NAMENUM = p.number,
                          .UNIQUENUM = 10 + p.number,
                          .INVUNIQUE = 20 + p.number,
                          .CURVAL = 1000 * p.number});
    build.AddAutograph({.NAMENUM = p.number, .CARDNUM = 10 + p.number, .GUARENT = "Y"});
  }
  ctx.close_all();
}

class RveldPicks : public ::testing::Test {
 protected:
  void SetUp() override {
    DK_REQUIRE_PROGRAM("rveld");
    FillCollection(folder.path());
    if (HasFatalFailure()) return;
    session = std::make_unique<TmuxSession>(
        TmuxOptions{.command = {dk::testing::BuiltProgram("rveld")}, .working_dir = folder.path()});
    ASSERT_TRUE(session->started()) << session->error();
    ASSERT_TRUE(session->wait_for(kTitle, std::chrono::seconds(20))) << session->capture();
  }
  // Picks BANKS in the player list by typing the start of his name, sends
  // the report to the screen and returns the viewer's screen.
  std::string PickBanksAndView() {
    EXPECT_TRUE(session->wait_for("PLAYER SELECTION")) << session->capture();
    EXPECT_TRUE(session->send_text("BA"));
    EXPECT_TRUE(session->wait_for("BA                  ")) << session->capture();
    EXPECT_TRUE(session->send_keys({"Enter"}));
    return ViewReport();
  }
  std::string ViewReport() {
    EXPECT_TRUE(session->wait_for("Send report to:")) << session->capture();
    EXPECT_TRUE(session->send_keys({"Enter"}));  // Screen
    EXPECT_TRUE(session->wait_for("ESC  Quit")) << session->capture();
    return session->capture();
  }

  testing::ScratchDir folder;
  std::unique_ptr<TmuxSession> session;
};

TEST_F(RveldPicks, InventoryByPlayerListsThePickedPlayersCopies) {
  // " 3. Inventory", then "5. Player" (Down moves a row of two items).
  ASSERT_TRUE(session->send_keys({"Down", "Down", "Enter"}));
  ASSERT_TRUE(session->wait_for("INVENTORY REPORT SORT MENU")) << session->capture();
  ASSERT_TRUE(session->send_keys({"Down", "Down", "Down", "Down", "Enter"}));
  std::string report = PickBanksAndView();
  EXPECT_NE(report.find("BANKS, ERNIE"), std::string::npos) << report;
  EXPECT_EQ(report.find("AARON"), std::string::npos) << report;
}

TEST_F(RveldPicks, MarketValueByPlayerListsThePickedPlayersValues) {
  // " 6. Market Value", "1. Current Value", "1. Player".
  ASSERT_TRUE(session->send_keys({"Down", "Down", "Down", "Down", "Down", "Enter"}));
  ASSERT_TRUE(session->wait_for("MARKET VALUE MENU")) << session->capture();
  ASSERT_TRUE(session->send_keys({"Enter"}));
  ASSERT_TRUE(session->wait_for("MARKET VALUE SORT MENU")) << session->capture();
  ASSERT_TRUE(session->send_keys({"Enter"}));
  std::string report = PickBanksAndView();
  EXPECT_NE(report.find("BANKS"), std::string::npos) << report;
  EXPECT_EQ(report.find("AARON"), std::string::npos) << report;
}

TEST_F(RveldPicks, AutographsByPlayerListThePickedPlayersAutographs) {
  // " 7. Autographs", "3. Player".
  ASSERT_TRUE(session->send_keys({"Down", "Down", "Down", "Down", "Down", "Down", "Enter"}));
  ASSERT_TRUE(session->wait_for("AUTOGRAPH REPORT MENU")) << session->capture();
  ASSERT_TRUE(session->send_keys({"Down", "Down", "Enter"}));
  std::string report = PickBanksAndView();
  EXPECT_NE(report.find("BANKS"), std::string::npos) << report;
  EXPECT_EQ(report.find("AARON"), std::string::npos) << report;
}

TEST_F(RveldPicks, AWrongTeamOpensTheTeamListAndThePickedTeamIsUsed) {
  // " 1. Player Information", "2. Team Roster".
  ASSERT_TRUE(session->send_keys({"Enter"}));
  ASSERT_TRUE(session->wait_for("PLAYER INFORMATION MENU")) << session->capture();
  ASSERT_TRUE(session->send_keys({"Down", "Enter"}));
  ASSERT_TRUE(session->wait_for("Team:")) << session->capture();
  ASSERT_TRUE(session->send_text("CA"));  // no such team: the list opens at CUBS
  ASSERT_TRUE(session->send_keys({"Enter"}));
  ASSERT_TRUE(session->wait_for("TEAM SELECTION")) << session->capture();
  ASSERT_TRUE(session->send_keys({"Enter"}));
  ASSERT_TRUE(session->wait_until_gone("TEAM SELECTION")) << session->capture();
  ASSERT_TRUE(session->wait_for("CUBS")) << session->capture();
  ASSERT_TRUE(session->send_keys({"Enter"}));  // any year
  std::string report = ViewReport();
  EXPECT_NE(report.find("CUBS"), std::string::npos) << report;
  EXPECT_NE(report.find("BANKS, ERNIE"), std::string::npos) << report;
  EXPECT_EQ(report.find("AARON"), std::string::npos) << report;
}

TEST(RveldEndToEnd, APrinterNamedAsTheLastOnFileIsADuplicateAtItsNameField) {
  DK_REQUIRE_PROGRAM("rveld");
  testing::ScratchDir folder;
  TmuxSession session(
      TmuxOptions{.command = {dk::testing::BuiltProgram("rveld")}, .working_dir = folder.path()});
  ASSERT_TRUE(session.started()) << session.error();
  ASSERT_TRUE(session.wait_for(kTitle, std::chrono::seconds(20))) << session.capture();
  // "12. Printer Setup", " Setup Printers ": STANDARD is the only printer.
  ASSERT_TRUE(session.send_keys({"End", "Up", "Enter"}));
  ASSERT_TRUE(session.wait_for("Test a Printer Setup")) << session.capture();
  ASSERT_TRUE(session.send_keys({"Down", "Enter"}));
  ASSERT_TRUE(session.wait_for("STANDARD")) << session.capture();
  ASSERT_TRUE(session.send_keys({"IC"}));  // Ins: the printer form
  ASSERT_TRUE(session.wait_for("Record will be Added")) << session.capture();
  ASSERT_TRUE(session.send_text("standard"));
  ASSERT_TRUE(session.send_keys({"Enter"}));
  ASSERT_TRUE(session.wait_for("CREATES DUPLICATE ENTRY")) << session.capture();
  // Still on the name, as typed; the reject key leaves the form unwritten.
  EXPECT_NE(session.capture().find("Printer Name   : standard"), std::string::npos)
      << session.capture();
  ASSERT_TRUE(session.send_keys({"C-c"}));
  ASSERT_TRUE(session.wait_until_gone("CREATES DUPLICATE ENTRY")) << session.capture();
  ASSERT_TRUE(session.wait_for("Printers")) << session.capture();
}

TEST(RveldEndToEnd, VeldStartsTheReportsAndGetsItsMenuBack) {
  DK_REQUIRE_PROGRAM("rveld");
  DK_REQUIRE_PROGRAM("veld");
  testing::ScratchDir folder;
  TmuxSession session(
      TmuxOptions{.command = {dk::testing::BuiltProgram("veld")}, .working_dir = folder.path()});
  ASSERT_TRUE(session.started()) << session.error();
  ASSERT_TRUE(session.wait_for("GRANDSTAND SERIES", std::chrono::seconds(30))) << session.capture();
  ASSERT_TRUE(session.send_keys({"Right", "Right", "Enter"}));  // " 9. Reports"
  ASSERT_TRUE(session.wait_for(kTitle, std::chrono::seconds(20))) << session.capture();
  ASSERT_TRUE(session.send_keys({"C-c"}));  // the reject key ends the reports program
  ASSERT_TRUE(session.wait_for("GRANDSTAND SERIES", std::chrono::seconds(20))) << session.capture();
  EXPECT_EQ(session.capture().find(kTitle), std::string::npos);
  EXPECT_TRUE(session.running());
}

}  // namespace
}  // namespace dk::rveld
