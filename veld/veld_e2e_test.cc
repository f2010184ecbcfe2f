// The main program end to end: veld runs in tmux at 80x25 on a fresh data
// folder, and the tests type keys and read the screen back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/testing/collection_builder.h"
#include "runtime/testing/built_program.h"
#include "runtime/testing/tmux_session.h"
#include "veld/testing/shell_fixture.h"

namespace dk::veld {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMainTitle = "GRANDSTAND SERIES";

class VeldEndToEnd : public ::testing::Test {
 protected:
  // Starts the veld of the build, or another copy of it.
  void Start(std::string program = dk::testing::BuiltProgram("veld"),
             std::vector<std::string> env = {}) {
    session = std::make_unique<TmuxSession>(
        TmuxOptions{.command = {program}, .working_dir = folder.path(), .env = std::move(env)});
    ASSERT_TRUE(session->started()) << session->error();
    // The first start creates every data file: give a loaded machine time.
    ASSERT_TRUE(session->wait_for(kMainTitle, std::chrono::seconds(30))) << session->capture();
  }
  // The style of the cell at row, col (from 1).
  StyledCell Cell(int row, int col) { return session->capture_styled().at(row - 1).at(col - 1); }

  testing::ScratchDir folder;
  std::unique_ptr<TmuxSession> session;
};

TEST_F(VeldEndToEnd, FreshFolderReachesTheMainMenu) {
  DK_REQUIRE_PROGRAM("veld");
  Start();
  EXPECT_EQ(session->capture_row(4).substr(0, 3), "\u2502");
  EXPECT_NE(session->capture_row(11).find("1. Player Information"), std::string::npos);
  EXPECT_NE(session->capture_row(21).find("X. Exit Program"), std::string::npos);
  for (std::string_view name : {"CARD.DAT", "PLAYER.DAT", "CARDSOLD.DAT"})
    EXPECT_TRUE(fs::exists(folder.file(name))) << name;
  // Nothing but the data files is written into the data folder.
  for (std::string_view name : {"RVELD.BAT", "YEARLOAD.BAT"})
    EXPECT_FALSE(fs::exists(folder.file(name))) << name;
}

TEST_F(VeldEndToEnd, EverySubMenuOpensAndCloses) {
  DK_REQUIRE_PROGRAM("veld");
  Start();
  struct Case {
    std::vector<std::string_view> to_menu;  // from item 1, before Enter
    std::string_view title;
    std::vector<std::string_view> to_leave;
  };
  const Case cases[] = {
      {{}, "PLAYER INFORMATION MENU", {"End", "Enter"}},
      {{"Right"}, "VALUE MENU", {"End", "Enter"}},
      {{"Down"}, "STATISTICS MENU", {"End", "Enter"}},
      {{"Down", "Right", "Right"}, "MODEM", {"Enter"}},
      {{"Down", "Down", "Right", "Right"}, "HELPFUL TOOLS", {"Enter"}},
      {{"Down", "Down", "Down", "Right", "Right"}, "SET UP MENU", {"End", "Enter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title));
    ASSERT_TRUE(session->send_keys({"Home"}));
    for (std::string_view k : c.to_menu) ASSERT_TRUE(session->send_keys({k}));
    ASSERT_TRUE(session->send_keys({"Enter"}));
    ASSERT_TRUE(session->wait_for(c.title)) << session->capture();
    EXPECT_FALSE(session->capture().find(kMainTitle) != std::string::npos);
    for (std::string_view k : c.to_leave) ASSERT_TRUE(session->send_keys({k}));
    ASSERT_TRUE(session->wait_for(kMainTitle)) << session->capture();
  }
}

TEST_F(VeldEndToEnd, F3FindsAPlayerAndEscLeavesTheMenuAsItWas) {
  DK_REQUIRE_PROGRAM("veld");
  {
    VirtualTerminal unused;
    VeldContext files(folder.path(), unused);
    for (RecordFile* file : files.files()) ASSERT_TRUE(file->create().ok());
    dk::testing::CollectionBuilder build(files);
    build.AddPlayer({.LAST = "GRIFFEY", .FIRST = "KEN"});
  }
  Start();
  ASSERT_TRUE(session->send_keys({"Right"}));
  const std::string before = session->capture();
  ASSERT_TRUE(session->send_keys({"F3"}));
  ASSERT_TRUE(session->wait_for("SEARCH")) << session->capture();
  ASSERT_TRUE(session->send_text("grif"));
  ASSERT_TRUE(session->wait_for("GRIFFEY, KEN")) << session->capture();
  EXPECT_NE(session->capture().find("1 hit"), std::string::npos) << session->capture();
  ASSERT_TRUE(session->send_keys({"Escape"}));
  ASSERT_TRUE(session->wait_until_gone("GRIFFEY, KEN")) << session->capture();
  EXPECT_EQ(session->capture(), before);
  // Ctrl+F opens it as well.
  ASSERT_TRUE(session->send_bytes("\x06"));
  ASSERT_TRUE(session->wait_for("Type a word")) << session->capture();
  ASSERT_TRUE(session->send_keys({"Escape"}));
  ASSERT_TRUE(session->wait_until_gone("Type a word")) << session->capture();
}

TEST_F(VeldEndToEnd, EnterOnAHitOpensItsCardListAndEscComesBackToTheWindow) {
  DK_REQUIRE_PROGRAM("veld");
  {
    VirtualTerminal unused;
    VeldContext files(folder.path(), unused);
    for (RecordFile* file : files.files()) ASSERT_TRUE(file->create().ok());
    dk::testing::CollectionBuilder build(files);
    const int32_t griffey = build.AddPlayer({.LAST = "GRIFFEY", .FIRST = "KEN"});
    build.AddCard({.NAMENUM = griffey, .YEAR = 1988, .MANUFACTURER = "D"});
    build.AddCard({.NAMENUM = griffey, .YEAR = 1989, .MANUFACTURER = "U", .SET = "KDOME"});
  }
  Start();
  const std::string menu = session->capture();
  ASSERT_TRUE(session->send_keys({"F3"}));
  ASSERT_TRUE(session->wait_for("Type a word")) << session->capture();
  ASSERT_TRUE(session->send_text("kdome"));
  ASSERT_TRUE(session->wait_for("1 hit")) << session->capture();
  const std::string window = session->capture();
  ASSERT_TRUE(session->send_keys({"Enter"}));
  ASSERT_TRUE(session->wait_for("CARD DETAIL DISPLAY")) << session->capture();
  EXPECT_NE(session->capture().find("GRIFFEY, KEN"), std::string::npos) << session->capture();
  // The bar is on the card found: Enter opens that card's form.
  ASSERT_TRUE(session->send_keys({"Enter"}));
  ASSERT_TRUE(session->wait_for("CARD DETAIL ENTRY")) << session->capture();
  EXPECT_NE(session->capture().find("1989"), std::string::npos) << session->capture();
  EXPECT_NE(session->capture().find("KDOME"), std::string::npos) << session->capture();
  ASSERT_TRUE(session->send_keys({"Escape"}));
  ASSERT_TRUE(session->wait_for("CARD DETAIL DISPLAY")) << session->capture();
  ASSERT_TRUE(session->send_keys({"Escape"}));
  ASSERT_TRUE(session->wait_until_gone("CARD DETAIL DISPLAY")) << session->capture();
  ASSERT_TRUE(session->wait_for("1 hit")) << session->capture();
  EXPECT_EQ(session->capture(), window);
  ASSERT_TRUE(session->send_keys({"Escape"}));
  ASSERT_TRUE(session->wait_until_gone("1 hit")) << session->capture();
  EXPECT_EQ(session->capture(), menu);
}

TEST_F(VeldEndToEnd, F1ShowsTheMainMenuHelp) {
  DK_REQUIRE_PROGRAM("veld");
  Start();
  ASSERT_TRUE(session->send_keys({"F1"}));
  ASSERT_TRUE(session->wait_for("Everything in Dugout Keeper starts here")) << session->capture();
  ASSERT_TRUE(session->send_keys({"Escape"}));
  ASSERT_TRUE(session->wait_until_gone("Everything in Dugout Keeper starts here"));
  EXPECT_NE(session->capture().find(kMainTitle), std::string::npos);
}

TEST_F(VeldEndToEnd, ReportsStartsTheProgramBesideVeldAndComesBackToTheSameMenu) {
  DK_REQUIRE_PROGRAM("veld");
  // A veld installed with a stand-in for the reports program beside it: it
  // shows a line, waits for Enter and leaves a mark in the data folder it
  // ran in. A batch file in the data folder must not run.
  const std::string installed = folder.file("installed");
  fs::create_directory(installed);
  fs::copy_file(dk::testing::BuiltProgram("veld"), installed + "/veld");
  std::ofstream(installed + "/rveld")
      << "#!/bin/sh\necho 'REPORTS STAND-IN RUNNING'\nread answer\npwd > ran.txt\n";
  fs::permissions(installed + "/rveld", fs::perms::owner_all);
  std::ofstream(folder.file("RVELD.BAT")) << "#!/bin/sh\ntouch planted-ran\n";
  fs::permissions(folder.file("RVELD.BAT"), fs::perms::owner_all);
  Start(installed + "/veld");
  const int bar_bg = Cell(11, 10).bg;  // the bar stands on item 1 at first
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(session->send_keys({"Home", "Right", "Right", "Enter"}));
    ASSERT_TRUE(session->wait_for("REPORTS STAND-IN RUNNING")) << session->capture();
    EXPECT_EQ(session->capture().find(kMainTitle), std::string::npos);
    ASSERT_TRUE(session->send_keys({"Enter"}));
    ASSERT_TRUE(session->wait_for(kMainTitle)) << session->capture();
    EXPECT_EQ(testing::ReadBytes(folder.file("ran.txt")),
              fs::canonical(folder.path()).string() + "\n");
    fs::remove(folder.file("ran.txt"));
  }
  EXPECT_FALSE(fs::exists(folder.file("planted-ran")));
  // Back on the same menu with the bar on " 9. Reports".
  EXPECT_EQ(Cell(11, 59).bg, bar_bg);
  EXPECT_NE(Cell(11, 10).bg, bar_bg);
}

TEST_F(VeldEndToEnd, MissingReportsProgramSaysSoAndWaitsForAKey) {
  DK_REQUIRE_PROGRAM("veld");
  // A veld installed in a folder of its own, with no reports program beside
  // it, says so.
  const std::string alone = folder.file("installed");
  fs::create_directory(alone);
  fs::copy_file(dk::testing::BuiltProgram("veld"), alone + "/veld");
  Start(alone + "/veld");
  ASSERT_TRUE(session->send_keys({"Right", "Right", "Enter"}));
  ASSERT_TRUE(session->wait_for("the reports program is not installed")) << session->capture();
  ASSERT_TRUE(session->wait_for("Press a key")) << session->capture();
  ASSERT_TRUE(session->send_keys({"x"}));
  ASSERT_TRUE(session->wait_for(kMainTitle)) << session->capture();
}

TEST_F(VeldEndToEnd, AskedForBatchFileMissingGivesTheInterpretersWordsOnABlankScreen) {
  DK_REQUIRE_PROGRAM("veld");
  Start(dk::testing::BuiltProgram("veld"), {"DK_RUN_BATCH_FILES=1"});
  // Written at the start when missing; gone now, the interpreter finds none.
  ASSERT_TRUE(fs::remove(folder.file("RVELD.BAT")));
  ASSERT_TRUE(session->send_keys({"Right", "Right", "Enter"}));
  ASSERT_TRUE(session->wait_for("Press a key")) << session->capture();
  // The interpreter's own line names the batch file; nothing of the menu
  // is left, and the words stand at the bottom, where the cursor was put.
  int words_row = 0;
  for (int row = 1; row <= 25; ++row) {
    std::string line = session->capture_row(row);
    if (line.find("RVELD.BAT") != std::string::npos) {
      words_row = row;
      EXPECT_NE(line.find("sh"), std::string::npos) << line;
      break;
    }
    EXPECT_EQ(line, "") << "row " << row << " of a blank screen\n" << session->capture();
  }
  EXPECT_GE(words_row, 20) << session->capture();
  EXPECT_EQ(session->capture().find(kMainTitle), std::string::npos);
  // VELD goes on: back on its menu after a key, which works as before.
  ASSERT_TRUE(session->send_keys({"x"}));
  ASSERT_TRUE(session->wait_for(kMainTitle)) << session->capture();
  ASSERT_TRUE(session->send_keys({"Home", "Right", "Enter"}));
  ASSERT_TRUE(session->wait_for("VALUE MENU")) << session->capture();
}

TEST_F(VeldEndToEnd, StatsDiskItemStartsTheUpdateProgramAndComesBack) {
  DK_REQUIRE_PROGRAM("veld");
  if (!fs::exists(dk::testing::BuiltProgram("yearload"))) GTEST_SKIP() << "yearload is not built";
  Start();
  ASSERT_TRUE(session->send_keys({"Down", "Down", "Right", "Right", "Enter"}));
  ASSERT_TRUE(session->wait_for("HELPFUL TOOLS")) << session->capture();
  // The batch file written at the start runs the update program built
  // beside veld; with no statistics files it says so and ends on a key.
  ASSERT_TRUE(session->send_keys({"Down", "Enter"}));
  ASSERT_TRUE(session->wait_for("have not been made yet.")) << session->capture();
  EXPECT_EQ(session->capture().find("HELPFUL TOOLS"), std::string::npos);
  ASSERT_TRUE(session->send_keys({"x"}));
  ASSERT_TRUE(session->wait_for("HELPFUL TOOLS")) << session->capture();
  ASSERT_TRUE(session->send_keys({"Up", "Enter"}));
  ASSERT_TRUE(session->wait_for(kMainTitle)) << session->capture();
}

TEST_F(VeldEndToEnd, CtrlCEndsTheProgramAndGivesTheTerminalBack) {
  DK_REQUIRE_PROGRAM("veld");
  Start();
  ASSERT_TRUE(session->send_keys({"Right", "Enter"}));
  ASSERT_TRUE(session->wait_for("VALUE MENU"));
  // The reject key leaves the value menu, then the main menu.
  ASSERT_TRUE(session->send_keys({"C-c"}));
  ASSERT_TRUE(session->wait_for(kMainTitle)) << session->capture();
  ASSERT_TRUE(session->send_keys({"C-c"}));
  ASSERT_TRUE(session->wait_for_exit(std::chrono::seconds(20))) << session->capture();
  EXPECT_EQ(session->exit_status(), 0);
  EXPECT_EQ(session->query("#{alternate_on}"), "0");
  EXPECT_EQ(session->capture().find(kMainTitle), std::string::npos);
}

}  // namespace
}  // namespace dk::veld
