// The reports program end to end: rveld runs in tmux at 80x25 on a fresh
// data folder, alone and started from veld's "9. Reports".
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "runtime/testing/tmux_session.h"
#include "rveld/testing/rveld_fixture.h"

namespace dk::rveld {
namespace {

namespace fs = std::filesystem;

std::string Bin() {
  const char* bin = std::getenv("DK_BIN");
  return bin == nullptr ? "" : std::string(bin);
}

#define REQUIRE_PROGRAM(name)                                               \
  do {                                                                      \
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed"; \
    if (Bin().empty() || !fs::exists(Bin() + "/" name))                     \
      GTEST_SKIP() << "the " name " program is not built in DK_BIN";        \
  } while (0)

constexpr std::string_view kTitle = "REPORTS MAIN MENU";

TEST(RveldEndToEnd, MenusOpenAndCloseAndExitEndsTheProgram) {
  REQUIRE_PROGRAM("rveld");
  testing::TempFolder folder;
  TmuxSession session(TmuxOptions{.command = {Bin() + "/rveld"}, .working_dir = folder.path()});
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

TEST(RveldEndToEnd, PrinterTestPageReachesThePortsDevice) {
  REQUIRE_PROGRAM("rveld");
  testing::TempFolder folder;
  const std::string device = folder.file("printer.out");
  TmuxSession session(TmuxOptions{.command = {Bin() + "/rveld"},
                                  .working_dir = folder.path(),
                                  .env = {"DK_PORT_LPT1=" + device}});
  ASSERT_TRUE(session.started()) << session.error();
  ASSERT_TRUE(session.wait_for(kTitle, std::chrono::seconds(20))) << session.capture();
  // "12. Printer Setup", "Test a Printer Setup" for STANDARD.
  ASSERT_TRUE(session.send_keys({"End", "Up", "Enter"}));
  ASSERT_TRUE(session.wait_for("Test a Printer Setup")) << session.capture();
  ASSERT_TRUE(session.send_keys({"Down", "Down", "Down", "Enter"}));
  ASSERT_TRUE(session.wait_for("Printer to Test:")) << session.capture();
  ASSERT_TRUE(session.send_text("STANDARD"));
  ASSERT_TRUE(session.send_keys({"Enter", "Enter"}));
  // The routing: Printer, one copy on slot A.
  ASSERT_TRUE(session.wait_for("Send report to:")) << session.capture();
  ASSERT_TRUE(session.send_keys({"Right", "Enter"}));
  ASSERT_TRUE(session.wait_for("How Many Copies?")) << session.capture();
  ASSERT_TRUE(session.send_keys({"1", "Enter", "Enter", "Enter"}));
  ASSERT_TRUE(session.wait_until_gone("Printer to Test:")) << session.capture();
  std::string printed = testing::ReadBytes(device);
  EXPECT_NE(printed.find("PRINTER TEST for: STANDARD"), std::string::npos) << printed;
  EXPECT_EQ(printed.find('\x07'), std::string::npos);  // every token replaced
  // Out through the setup menu's Quit and the main menu's exit.
  ASSERT_TRUE(session.send_keys({"Home", "Enter"}));
  ASSERT_TRUE(session.wait_until_gone("Test a Printer Setup")) << session.capture();
  ASSERT_TRUE(session.send_keys({"End", "Enter"}));
  ASSERT_TRUE(session.wait_for_exit()) << session.capture();
  // The temporary report file of the setup is gone.
  for (const auto& entry : fs::directory_iterator(folder.path()))
    EXPECT_NE(entry.path().extension(), ".TMP") << entry.path();
}

TEST(RveldEndToEnd, VeldStartsTheReportsAndGetsItsMenuBack) {
  REQUIRE_PROGRAM("rveld");
  REQUIRE_PROGRAM("veld");
  testing::TempFolder folder;
  TmuxSession session(TmuxOptions{.command = {Bin() + "/veld"}, .working_dir = folder.path()});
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
