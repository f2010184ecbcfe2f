/*
 * Drives the menus through RunVeldMenu with scripted keys and judges them by the screens they
 * leave behind. A test queues its keys on a recording terminal, runs a menu until it is left, and
 * then reads the shots: one screen for each key the menu asked for, taken before that key acts, so
 * shot(n) is what key n, counted from 0, found. The later tests start child programs from the menu
 * and judge them by the files they drop in the data folder, which is the folder a child runs in.
 * Settings are changed before the menu runs, because the program to start is chosen from them at
 * the moment an item is picked.
 */
#include "veld/menu_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/screen/colors.h"
#include "runtime/screen/keys.h"
#include "runtime/testing/status_check.h"
#include "veld/members/file_lists.h"
#include "veld/members/veld_menus.h"
#include "veld/testing/shell_fixture.h"

using dk::testing::IsOk;

namespace dk::veld {
namespace {

namespace fs = std::filesystem;

class VeldMenusTest : public testing::ShellTest {
 protected:
  // The keys are queued first because RunVeldMenu returns only once the menu has been left; the
  // shots are examined afterwards.
  void RunMainMenu(std::initializer_list<int> keys) {
    term.type(keys);
    RunVeldMenu(ctx, *FindVeldMenu("MAINMENU"));
  }
  // Recognises the main menu by its 17-character title at row 3, column 32, so a changed title or
  // position affects each test that checks for the return to it.
  static bool IsMainMenu(const VirtualTerminal& s) {
    return s.text_at(3, 32, 17) == "GRANDSTAND SERIES";
  }
};

// Worked case: VALUE MENU types Right, Enter, End, Enter, Reject. Its at_sub_menu is 1 + 1 = 2, so
// shot(2), the screen End found, must show the title; the five keys give 2 + 2 + 1 = 5 shots, and
// the last one is the main menu again.
TEST_F(VeldMenusTest, EverySubMenuOpensAndLeaves) {
  struct Case {
    std::vector<int> to_menu;  // from item 1 of the main menu
    int title_row, title_col;
    std::string_view title;
    // End then Enter where the leaving item is the last one, Enter alone where the highlight
    // already starts on it.
    std::vector<int> to_leave;
    int main_item_row, main_item_col;  // the item that stays highlighted
  };
  const Case cases[] = {
      {{}, 8, 30, "PLAYER INFORMATION MENU", {key::kEnd, key::kEnter}, 11, 9},
      {{key::kRight}, 10, 35, "VALUE MENU", {key::kEnd, key::kEnter}, 11, 35},
      {{key::kDown}, 10, 34, "STATISTICS MENU", {key::kEnd, key::kEnter}, 13, 9},
      {{key::kDown, key::kRight, key::kRight}, 7, 38, "MODEM", {key::kEnter}, 13, 58},
      {{key::kDown, key::kDown, key::kRight, key::kRight},
       4,
       35,
       "HELPFUL TOOLS",
       {key::kEnter},
       15,
       58},
      {{key::kDown, key::kDown, key::kDown, key::kRight, key::kRight},
       3,
       35,
       "SET UP MENU",
       {key::kEnd, key::kEnter},
       17,
       58},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title));
    // A new folder, terminal and context for each case: the highlight starts at item 1 again and
    // the shots count from 0, which the index arithmetic below relies on.
    testing::ScratchDir where;
    testing::RecordingTerminal t;
    VeldContext context(where.path(), t);
    for (int k : c.to_menu) t.type(k);
    t.type(key::kEnter);
    size_t at_sub_menu = c.to_menu.size() + 1;
    for (int k : c.to_leave) t.type(k);
    // Leaves the main menu itself, so that RunVeldMenu returns.
    t.type(key::kReject);
    RunVeldMenu(context, *FindVeldMenu("MAINMENU"));
    ASSERT_EQ(t.shots.size(), at_sub_menu + c.to_leave.size() + 1);
    const VirtualTerminal& sub = t.shot(at_sub_menu);
    EXPECT_EQ(sub.text_at(c.title_row, c.title_col, static_cast<int>(c.title.size())), c.title);
    const VirtualTerminal& back = t.shots.back();
    EXPECT_TRUE(IsMainMenu(back));
    EXPECT_EQ(back.attr_at(c.main_item_row, c.main_item_col), RoleAttr(ColorRole::kHighlightBar));
    // Each screen that was opened has also been taken off the stack again.
    EXPECT_EQ(context.screens.depth(), 0);
  }
}

TEST_F(VeldMenusTest, InformationScreensArePaintedAsDeclared) {
  // Fills, boxes and texts of the two information screens, drawn in order:
  // no text runs over its box and each box keeps its colour.
  term.type({key::kReject, key::kReject});
  // Each run consumes one of the two reject keys, so shot(0) belongs to HELP_TOOLS and shot(1) to
  // MODEM.
  RunVeldMenu(ctx, *FindVeldMenu("HELP_TOOLS"));
  RunVeldMenu(ctx, *FindVeldMenu("MODEM"));
  ASSERT_EQ(term.shots.size(), 2u);
  const VirtualTerminal& tools = term.shot(0);
  constexpr std::string_view kShade = "\u2593";
  struct Cell {
    int row, col;
    std::string_view ch;
    Attr attr;
  };
  const Cell cells[] = {
      // The shaded rows and margins, in the base colour.
      {1, 1, kShade, 0x07},
      {2, 80, kShade, 0x07},
      {16, 40, kShade, 0x07},
      {25, 1, kShade, 0x07},
      {3, 12, kShade, 0x07},
      {15, 69, kShade, 0x07},
      {17, 2, kShade, 0x07},
      {24, 79, kShade, 0x07},
      // Between the margins, outside the boxes.
      {3, 13, " ", 0x07},
      {12, 13, " ", 0x07},
      {15, 13, " ", 0x07},
      // The two boxes of the upper part.
      {4, 13, " ", 0x06},
      {11, 66, " ", 0x06},
      {12, 14, " ", 0x06},
      {14, 66, " ", 0x06},
      // "a few seconds" in its own box, then the rest of the line.
      {10, 15, "a", 0x0F},
      {10, 27, "s", 0x0F},
      {10, 28, " ", 0x06},
      {10, 29, "t", 0x06},
      // The disclaimer's box.
      {17, 3, " ", 0x4F},
      {24, 78, " ", 0x4F},
      {17, 5, "A", 0x4F},
      // The second and third items in the screen's colour.
      {14, 32, "P", 0x07},
      {15, 32, "C", 0x07},
  };
  // Character and colour are compared separately, since a blank of the wrong box differs from the
  // right one only in its colour.
  for (const Cell& c : cells) {
    EXPECT_EQ(tools.text_at(c.row, c.col, 1), c.ch) << c.row << "," << c.col;
    EXPECT_EQ(tools.attr_at(c.row, c.col), c.attr) << c.row << "," << c.col;
  }
  EXPECT_EQ(tools.text_at(4, 35, 13), "HELPFUL TOOLS");
  // The 13 characters of "a few seconds" fill columns 15 to 27 and a blank follows in 28, so the
  // rest of the line starts in column 29 and its 30 characters end in 58.
  EXPECT_EQ(tools.text_at(10, 29, 30), "to a minute on most computers.");
  for (int row = 17; row <= 24; ++row) {
    EXPECT_EQ(tools.attr_at(row, 4), 0x4F) << row;
    EXPECT_EQ(tools.attr_at(row, 77), 0x4F) << row;
    EXPECT_EQ(tools.text_at(row, 79, 2), std::string(kShade) + std::string(kShade)) << row;
  }

  const VirtualTerminal& modem = term.shot(1);
  EXPECT_EQ(modem.text_at(7, 38, 5), "MODEM");
  EXPECT_EQ(modem.text_at(18, 17, 19), "Press Enter To Exit");
  // Text starting in column 17 has 50 cells before the frame in column 67; a longer line would
  // overwrite the frame's bar.
  for (int row = 9; row <= 16; ++row) {
    EXPECT_NE(modem.text_at(row, 17, 1), " ") << "the text starts in column 17, row " << row;
    EXPECT_EQ(modem.text_at(row, 67, 1), "\u2502") << "the frame is whole, row " << row;
  }
}

TEST_F(VeldMenusTest, SoldMenuOpensFromTheValueMenu) {
  RunMainMenu(
      {key::kRight, key::kEnter, key::kDown, key::kDown, key::kEnter, key::kReject, key::kReject});
  // Seven keys but eight shots: the last is the main menu asking for a key after the typed ones
  // have run out.
  ASSERT_EQ(term.shots.size(), 8u);
  EXPECT_EQ(term.shot(5).text_at(10, 34, 15), "ITEMS SOLD MENU");
  EXPECT_EQ(term.shot(6).text_at(10, 35, 10),
            "VALUE MENU");  // the reject key left only the sold menu
  EXPECT_TRUE(IsMainMenu(term.shot(7)));
}

// The second trip needs only one Down, because the highlight is still on the MODEM item when the
// main menu comes back.
TEST_F(VeldMenusTest, EscLeavesTheScreensWithLeadingFields) {
  // MODEM, then HELP_TOOLS, each left with Esc.
  RunMainMenu({key::kDown, key::kRight, key::kRight, key::kEnter, key::kEsc, key::kDown,
               key::kEnter, key::kEsc, key::kReject});
  EXPECT_EQ(term.shot(4).text_at(7, 38, 5), "MODEM");
  EXPECT_TRUE(IsMainMenu(term.shot(5)));
  EXPECT_EQ(term.shot(7).text_at(4, 35, 13), "HELPFUL TOOLS");
  EXPECT_TRUE(IsMainMenu(term.shot(8)));
  EXPECT_EQ(term.keys_left(), 0u);
}

// Shots 2 and 3 are taken after the first and the second Esc, and both must still show the player
// menu; only the reject key leads back to the main menu.
TEST_F(VeldMenusTest, EscKeepsAMenuOnlyScreen) {
  RunMainMenu({key::kEnter, key::kEsc, key::kEsc, key::kReject, key::kReject});
  EXPECT_EQ(term.shot(2).text_at(8, 30, 23), "PLAYER INFORMATION MENU");
  EXPECT_EQ(term.shot(3).text_at(8, 30, 23), "PLAYER INFORMATION MENU");
  EXPECT_TRUE(IsMainMenu(term.shot(4)));
}

TEST_F(VeldMenusTest, MainMenuClosesAllButPlayersAndCards) {
  CreateAllFiles();
  // With every file open beforehand, a file found closed at the end was closed by the menu's run.
  for (RecordFile* file : ctx.files()) ASSERT_TRUE(IsOk(file->open()));
  // Into the player menu and back: the pass on return closes them again.
  RunMainMenu({key::kEnter, key::kEnd, key::kEnter, key::kReject});
  for (RecordFile* file : ctx.files()) {
    bool kept = file == &ctx.PLA || file == &ctx.CAR;
    EXPECT_EQ(file->is_open(), kept) << file->decl().file_name;
  }
}

TEST_F(VeldMenusTest, RebuildFilesIsChoiceTenOfTheSetUpMenu) {
  CreateAllFiles();
  ctx.INV.clear();
  ctx.INV->INVUNIQUE = 3;
  ASSERT_TRUE(IsOk(ctx.INV.append()));
  ctx.INV.close();
  // Four rows down and one item to the right lead to choice 10, which the check of ctx.choice
  // confirms.
  term.type(
      {key::kDown, key::kDown, key::kDown, key::kDown, key::kRight, key::kEnter, key::kReject});
  RunVeldMenu(ctx, *FindVeldMenu("SET_UP"));
  EXPECT_EQ(ctx.choice, 10);
  EXPECT_TRUE(IsOk(ctx.INV.open())) << "the stale keys were rebuilt";
  EXPECT_FALSE(fs::exists(folder.file("VU3PNTR.DAT")));
}

// A program folder with a stand-in for `program` that runs `script`.
std::string StandIn(const testing::ScratchDir& programs, std::string_view program,
                    std::string_view script) {
  const std::string path = programs.file(program);
  // The stream is a temporary, closed at the end of this statement, so the script is complete
  // before it is made executable and run. ChildCommand accepts only a program with execute
  // permission.
  std::ofstream(path) << "#!/bin/sh\n" << script;
  fs::permissions(path, fs::perms::owner_all);
  return programs.path();
}

// A batch file planted in the data folder: it must never run by default.
void Plant(const testing::ScratchDir& folder, std::string_view batch) {
  std::ofstream(folder.file(batch)) << "#!/bin/sh\ntouch planted-ran\n";
  fs::permissions(folder.file(batch), fs::perms::owner_all);
}

TEST_F(VeldMenusTest, ReportsItemStartsTheProgramBesideVeldAndComesBack) {
  // The stand-in notes where it ran and which data files it found still in
  // use (a write-ahead log beside a file is there while the file is open).
  testing::ScratchDir programs;
  // The closing "exit 0" matters: grep ends with status 1 when it finds no log, and that would
  // count as a failed run.
  ctx.settings.program_dir = StandIn(programs, "rveld",
                                     "pwd > ran.txt\n"
                                     "ls | grep -e '-wal$' > wal.txt\n"
                                     "exit 0\n");
  Plant(folder, "RVELD.BAT");
  CreateAllFiles();
  build.AddPlayer({.NAMENUM = 1, .LAST = "AARON"});
  // Shows that the player file really is in use before the run; without this, the empty wal.txt
  // below would prove nothing. The main menu's pass keeps PLA open, so it is the closing before
  // the child starts that removes the log.
  ASSERT_TRUE(fs::exists(folder.file("PLAYER.DAT-wal")));
  RunMainMenu({key::kRight, key::kRight, key::kEnter, key::kReject});
  EXPECT_EQ(testing::ReadBytes(folder.file("ran.txt")),
            fs::canonical(folder.path()).string() + "\n");
  EXPECT_FALSE(fs::exists(folder.file("planted-ran"))) << "the data folder's batch file ran";
  EXPECT_EQ(testing::ReadBytes(folder.file("wal.txt")), "") << "files in use during the run";
  EXPECT_EQ(term.suspends, 1);
  EXPECT_EQ(term.resumes, 1);
  EXPECT_FALSE(ctx.PLA.is_open()) << "every file was closed for the other program";
  ASSERT_EQ(term.shots.size(), 4u);
  EXPECT_EQ(term.shot(3).dump(), term.shot(2).dump());  // the menu as it was
  EXPECT_EQ(ctx.screens.depth(), 0);
}

TEST_F(VeldMenusTest, MissingProgramIsNoFailureOfTheMenu) {
  Plant(folder, "RVELD.BAT");
  RunMainMenu({key::kRight, key::kRight, key::kEnter, key::kReject});
  EXPECT_FALSE(fs::exists(folder.file("planted-ran")));
  EXPECT_EQ(term.suspends, 1);
  EXPECT_EQ(term.resumes, 1);
  ASSERT_EQ(term.shots.size(), 4u);
  EXPECT_TRUE(IsMainMenu(term.shot(3)));
}

TEST_F(VeldMenusTest, StatsDiskItemComesBackToHelpfulTools) {
  testing::ScratchDir programs;
  ctx.settings.program_dir = StandIn(programs, "yearload", "touch yearload-ran\n");
  Plant(folder, "YEARLOAD.BAT");
  term.type({key::kDown, key::kEnter, key::kUp, key::kEnter, key::kReject});
  RunVeldMenu(ctx, *FindVeldMenu("HELP_TOOLS"));
  EXPECT_TRUE(fs::exists(folder.file("yearload-ran")));
  EXPECT_FALSE(fs::exists(folder.file("planted-ran")));
  ASSERT_EQ(term.shots.size(), 4u);
  EXPECT_EQ(term.shot(2).text_at(4, 35, 13), "HELPFUL TOOLS");
  // Up and Enter picked the leaving item, so the final reject key was never read.
  EXPECT_EQ(term.keys_left(), 1u) << "Return to Main Menu left the screen";
}

TEST_F(VeldMenusTest, BatchFilesRunOnlyWhenTheSettingAsks) {
  Plant(folder, "RVELD.BAT");
  // The command now goes to InterpreterCommand, which without a comspec runs "./RVELD.BAT" through
  // /bin/sh in the data folder.
  ctx.settings.run_batch_files = true;
  RunMainMenu({key::kRight, key::kRight, key::kEnter, key::kReject});
  EXPECT_TRUE(fs::exists(folder.file("planted-ran")));
}

TEST_F(VeldMenusTest, CommandRunsThroughComspecWhenSet) {
  // A stand-in interpreter that writes down how it was called.
  std::string interpreter = folder.file("interp.sh");
  std::ofstream(interpreter) << "#!/bin/sh\necho \"$1 $2\" > called.txt\n";
  fs::permissions(interpreter, fs::perms::owner_all);
  testing::RecordingTerminal t;
  VeldContext context(folder.path(), t, ProgramSettings{.run_batch_files = true, .comspec = interpreter});
  t.type({key::kRight, key::kRight, key::kEnter, key::kReject});
  RunVeldMenu(context, *FindVeldMenu("MAINMENU"));
  // The interpreter's two arguments are "/C" and the bare command; no "./" is put before it on
  // this path.
  EXPECT_EQ(testing::ReadBytes(folder.file("called.txt")), "/C RVELD.BAT\n");
}

}  // namespace
}  // namespace dk::veld
