/*
 * Runs the start of the main program in a scratch folder against a terminal that plays back queued
 * keys. Keys are typed before the start is called, and each key read keeps a shot of the screen as
 * it was just before, so the number of shots tells how often the program waited for the user. The
 * cases prepare missing, stale, damaged or repeated data, then compare the shots, the files on
 * disk and the records read back. One test works without the fixture: it forks real first starts
 * and kills them part way.
 */
#include "veld/startup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "runtime/screen/keys.h"
#include "runtime/testing/status_check.h"
#include "veld/testing/shell_fixture.h"

using dk::testing::HasCode;
using dk::testing::IsOk;

namespace dk::veld {
namespace {

namespace fs = std::filesystem;

class StartupTest : public testing::ShellTest {
 protected:
  // Looks at fixed cells instead of searching the screen, because the greeting contains "DUGOUT
  // KEEPER" too.
  bool ShowsMainMenu(const VirtualTerminal& screen) {
    return screen.text_at(3, 32, 17) == "GRANDSTAND SERIES" &&
           screen.text_at(4, 34, 13) == "DUGOUT KEEPER";
  }
  // Replaces any file of that name. The stream is a temporary, so it is flushed and closed before
  // the call returns and the start sees all the bytes.
  void WriteFile(std::string_view name, std::string_view bytes) {
    std::ofstream(folder.file(name), std::ios::binary) << bytes;
  }
  // The words of `text` with single blanks between them.
  static std::string Words(std::string_view text) {
    std::string words;
    for (size_t k = 0; k < text.size(); ++k) {
      if (text[k] == ' ' || text[k] == '\n') continue;
      // A blank goes in only before a word that follows white space and is not the first, so "  A
      // \n B " becomes "A B" with nothing at either end.
      if (k > 0 && (text[k - 1] == ' ' || text[k - 1] == '\n') && !words.empty()) words += ' ';
      words += text[k];
    }
    return words;
  }
  // The words inside the double frame of the window on `screen`, row after
  // row: what a window says, however its lines are broken.
  static std::string WindowWords(const VirtualTerminal& screen) {
    // Three bytes in UTF-8, hence the use of size() rather than 1 when the text between the sides
    // is cut out.
    constexpr std::string_view kSide = "\u2551";
    std::string inside;
    for (int row = 1; row <= kScreenRows; ++row) {
      std::string line = screen.row_text(row);
      size_t left = line.find(kSide);
      size_t right = line.rfind(kSide);
      // Skips rows with no side or just one, such as those above and below the window.
      if (left == std::string::npos || right == left) continue;
      // The line break keeps the last word of one row apart from the first word of the next; Words
      // turns it into a blank.
      inside += line.substr(left + kSide.size(), right - left - kSide.size()) + "\n";
    }
    return Words(inside);
  }
};

TEST_F(StartupTest, EmptyFolderGetsEveryFileAndTheMainMenu) {
  // Leaves the main menu. Without a key queued for anything earlier, a stop message during the
  // check would take this one and show up in the shot.
  term.type(key::kReject);
  EXPECT_TRUE(Veld(ctx));
  ASSERT_EQ(term.shots.size(), 1u);  // one key read: on the main menu, no message before it
  EXPECT_TRUE(ShowsMainMenu(term.shot(0))) << term.shot(0).dump();
  for (RecordFile* file : ctx.files()) {
    EXPECT_TRUE(fs::exists(folder.file(file->decl().file_name))) << file->decl().file_name;
    EXPECT_FALSE(file->is_open()) << file->decl().file_name;
  }
  EXPECT_EQ(ctx.screens.depth(), 0);
}

// A new collection starts with the four graders and their scales; a
// collection whose graders the user removed is not given them again.
TEST_F(StartupTest, NewCollectionStartsWithTheGradersOnlyOnce) {
  ASSERT_TRUE(GOpenFiles(ctx));
  // GOpenFiles closes each file after its check, so the test opens this one again.
  ASSERT_TRUE(IsOk(ctx.GRS.open()));
  EXPECT_EQ(ctx.GRS.records(), 4);
  ctx.GRS.clear();
  ctx.GRS->CODE = "BGS";
  ASSERT_TRUE(IsOk(ctx.GRS.get(GRS::GRS_KEY)));
  EXPECT_EQ(ctx.GRS->SUBGRADES.text(), "Y");
  EXPECT_NE(ctx.GRS->GRADES.text().find("9 9.5 10"), std::string_view::npos);
  // Erases the record that the get above made current, leaving three graders.
  ASSERT_TRUE(IsOk(ctx.GRS.erase()));
  ctx.GRS.close();
  EXPECT_EQ(ctx.GRD.records(), 0);
  ctx.GRD.close();

  // The file now exists, so the check opens it and does not go through CreateMissingFile, where a
  // new file gets its starting records.
  ASSERT_TRUE(GOpenFiles(ctx));
  ctx.GRS.clear();
  ctx.GRS->CODE = "BGS";
  EXPECT_TRUE(HasCode(ctx.GRS.get(GRS::GRS_KEY), ErrorCode::kNotFound));
  EXPECT_EQ(ctx.GRS.records(), 3);
  ctx.GRS.close();
}

TEST_F(StartupTest, MainMenuLooksAsDeclared) {
  term.type(key::kReject);
  Veld(ctx);
  const VirtualTerminal& menu = term.shot(0);
  EXPECT_EQ(menu.text_at(11, 9, 21), "1. Player Information");
  EXPECT_EQ(menu.text_at(11, 58, 11), " 9. Reports");
  EXPECT_EQ(menu.text_at(21, 35, 15), "X. Exit Program");
  EXPECT_EQ(menu.attr_at(13, 58), 0x03);  // "10. Modem"
  EXPECT_EQ(menu.attr_at(21, 35), 0x30);  // "X. Exit Program"
  EXPECT_EQ(menu.attr_at(3, 32), 0x0B);   // the base colour
  // The rule on row 6 joins the frame at both edges of the screen, columns 1 and 80.
  EXPECT_EQ(menu.text_at(6, 1, 1), "\u251C");
  EXPECT_EQ(menu.text_at(6, 80, 1), "\u2524");
  EXPECT_FALSE(menu.cursor_visible());
}

TEST_F(StartupTest, StaleKeysAreRebuiltOnTheWay) {
  CreateAllFiles();
  ctx.PLA.clear();
  ctx.PLA->NAMENUM = 5;
  ctx.PLA->LAST = "RUTH";
  // append adds the record without bringing the keys up to date, which is what makes the next open
  // ask for a rebuild.
  ASSERT_TRUE(IsOk(ctx.PLA.append()));
  ctx.PLA.close();
  term.type(key::kReject);
  Veld(ctx);
  // A single shot means that the rebuild passed without a message, as no record had to be set
  // aside.
  ASSERT_EQ(term.shots.size(), 1u);
  EXPECT_TRUE(ShowsMainMenu(term.shot(0)));
  ASSERT_TRUE(IsOk(ctx.PLA.open()));
  ctx.PLA.clear();
  ctx.PLA->NAMENUM = 5;
  // Reading by key, not in record order, shows that the rebuilt key finds the record.
  ASSERT_TRUE(IsOk(ctx.PLA.get(PLA::PLA_KEY)));
  EXPECT_EQ(ctx.PLA->LAST.str(), "RUTH");
}

TEST_F(StartupTest, MarketValuesGiveTheFirstValuePointsOnce) {
  CreateAllFiles();
  build.AddMarketValue({.NAMENUM = 1, .UNIQUENUM = 2, .INVUNIQUE = 3, .CURVAL = 1500,
                        .more = [](MvalueRecord& r) { r.ASOF = 70000; }});
  ctx.close_all();
  // The first start makes the point from the market value; the second finds a history already
  // there and must not add to it, so the count is 1 both times.
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    term.type(key::kReject);
    ASSERT_TRUE(Veld(ctx));
    EXPECT_EQ(ctx.VAL.records(), 1);
    ctx.close_all();
  }
  // Reads the file's first record without needing a key value; the point must carry the copy, the
  // date and the amount of the market value above.
  ASSERT_TRUE(IsOk(ctx.VAL.set_record_order()));
  ASSERT_TRUE(IsOk(ctx.VAL.next()));
  EXPECT_EQ(ctx.VAL->INVUNIQUE.get(), 3);
  EXPECT_EQ(ctx.VAL->DATE.get(), 70000);
  EXPECT_EQ(ctx.VAL->AMOUNT.scaled(), 1500);
}

TEST_F(StartupTest, DamagedFileStopsWithItsLabelUntilQuit) {
  const std::string garbage(4096, 'x');
  WriteFile("PLAYER.DAT", garbage);
  ASSERT_FALSE(ctx.PLA.open().ok());
  // Keeps the error text of a direct open, so that the message on screen can be compared with it
  // whole.
  const std::string error = ctx.PLA.open().text();
  // StopUntilQuit shows its message again after any choice but quit: two Enters and one Esc make
  // three shots.
  term.type({key::kEnter, key::kEnter, key::kEsc});
  EXPECT_FALSE(Veld(ctx));
  // The message came back after each Enter, whole, and Esc ended the start.
  ASSERT_EQ(term.shots.size(), 3u);
  for (const VirtualTerminal& shot : term.shots) {
    EXPECT_NE(WindowWords(shot).find(Words("PLAYER: " + error)), std::string::npos) << shot.dump();
    EXPECT_FALSE(ShowsMainMenu(shot));
  }
  EXPECT_EQ(term.keys_left(), 0u);
  // The start must leave a file it cannot read as it found it, not put an empty one in its place.
  EXPECT_EQ(testing::ReadBytes(folder.file("PLAYER.DAT")), garbage);
  // The check went no further than the damaged file.
  EXPECT_TRUE(fs::exists(folder.file("POSITION.DAT")));
  // Files are checked in the order of ctx.files() and the first failure ends the check, so a
  // missing file later in that order is not made.
  EXPECT_FALSE(fs::exists(folder.file("PRGUIDES.DAT")));
}

TEST_F(StartupTest, EveryFileThatIsNotAHealthyFileOfOursStopsWithItsLabel) {
  term.type(key::kReject);
  ASSERT_TRUE(Veld(ctx));  // every file made
  // `make` spoils the file at the path it is given, and `reason` is a piece of the text that the
  // stop message must then contain.
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
    const char* reason;
  };
  const Case cases[] = {
      {"zeroed header fields",
       [](const std::string& path) {
         std::string bytes = testing::ReadBytes(path);
         // Overwrites bytes 32 to 99 and keeps the file's length, so the damage is in the content
         // alone.
         std::fill(bytes.begin() + 32, bytes.begin() + 100, '\0');
         std::ofstream(path, std::ios::binary) << bytes;
       },
       "header is damaged"},
      {"dangling link",
       [](const std::string& path) {
         fs::remove(path);
         // The link itself exists but its target does not. The start has to report this, not treat
         // it as a missing file to be created.
         fs::create_symlink(path + ".gone", path);
       },
       "does not exist"},
      {"FIFO",
       [](const std::string& path) {
         fs::remove(path);
         // A blocking open of a FIFO waits for the other end, so the start has to recognise the
         // type for this case to finish at all.
         ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
       },
       "not a regular file"},
      {"read-only file",
       [](const std::string& path) { fs::permissions(path, fs::perms::owner_read); }, "READ ONLY"},
  };
  for (RecordFile* file : ctx.files()) {
    const std::string path = folder.file(file->decl().file_name);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(file->decl().file_name) + ": " + c.name);
      // Keeps a healthy copy beside the original, from which the file is restored after the case.
      fs::copy_file(path, path + ".keep");
      c.make(path);
      // symlink_status looks at the link and not at its target, so the dangling link has a type of
      // its own here.
      const auto type = fs::symlink_status(path).type();
      // Only a regular file is read: a FIFO would block the test and the dangling link has nothing
      // to read.
      const std::string bytes = type == fs::file_type::regular ? testing::ReadBytes(path) : "";
      term.type(key::kEsc);
      EXPECT_FALSE(Veld(ctx));
      // Shots pile up over all files and cases, so the last one belongs to this start.
      const std::string said = WindowWords(term.shots.back());
      EXPECT_NE(said.find(Words(std::string(file->decl().label))), std::string::npos) << said;
      EXPECT_NE(said.find(c.reason), std::string::npos) << said;
      // The start must neither replace nor repair what it refused: the same type, and for a
      // regular file the same bytes.
      EXPECT_EQ(fs::symlink_status(path).type(), type);
      if (type == fs::file_type::regular) {
        EXPECT_EQ(testing::ReadBytes(path), bytes);
      }
      fs::remove(path);
      // Puts the healthy file back, so that the next start fails at the file under test and not at
      // this one.
      fs::rename(path + ".keep", path);
    }
  }
}

TEST_F(StartupTest, RepeatsOfAUniqueKeyAreSetAsideNamedAndTheProgramStarts) {
  // Two statistics updates once appended the same season line.
  CreateAllFiles();
  for (int copy = 0; copy < 2; ++copy) {
    ctx.STA.clear();
    ctx.STA->NAMENUM = 12;
    ctx.STA->YEAR = 1961;
    ctx.STA->TEAM = "YANKEES";
    // Both appends succeed although the records share a unique key; the repeat comes to light only
    // when the keys are built.
    ASSERT_TRUE(IsOk(ctx.STA.append()));
  }
  ctx.STA.close();
  // Enter goes on past the notice about the record set aside, and the second key leaves the main
  // menu.
  term.type({key::kEnter, key::kReject});
  EXPECT_TRUE(Veld(ctx));
  ASSERT_EQ(term.shots.size(), 2u);
  const std::string said = WindowWords(term.shot(0));
  EXPECT_NE(said.find("STATS: 1 RECORD REPEATED THE KEY STA:STA_UNIQUE"), std::string::npos)
      << said;
  EXPECT_NE(said.find("NAMENUM=12 YEAR=1961 TEAM=YANKEES"), std::string::npos) << said;
  EXPECT_TRUE(ShowsMainMenu(term.shot(1)));
  ASSERT_TRUE(IsOk(ctx.STA.open()));
  // One of the two equal records stays in the file.
  EXPECT_EQ(ctx.STA.records(), 1);
}

// A first start killed at any moment: every file is then either absent or
// a whole empty file of ours, and the next start makes the rest.
TEST(StartupKilled, FirstStartLeavesEveryFileWholeOrAbsent) {
  const char* env = std::getenv("DK_KILL_RUNS");
  // Five runs unless the variable is set. atoi gives 0 for text that is not a number, and max
  // raises that to one run.
  const int runs = env ? std::max(1, std::atoi(env)) : 5;
  // Kills fall anywhere within the time a whole first start takes here.
  int64_t start_us = 0;
  {
    // Times one undisturbed first start in a folder of its own, to give the range for the random
    // delays below.
    testing::ScratchDir folder;
    testing::RecordingTerminal term;
    VeldContext ctx(folder.path(), term);
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(GOpenFiles(ctx));
    start_us = std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - began)
                   .count();
  }
  // The fixed seed repeats the same random numbers, but the delays still vary, as they are taken
  // modulo the time just measured.
  std::mt19937 rng(4242);
  int absent = 0, whole = 0;
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    testing::ScratchDir folder;
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // _exit runs no destructors or exit handlers, so the child does not remove the scratch folder
    // it shares with the parent. Code 2 reports a start that failed without being killed.
    if (pid == 0) {
      testing::RecordingTerminal term;
      VeldContext ctx(folder.path(), term);
      _exit(GOpenFiles(ctx) ? 0 : 2);
    }
    // From 0 up to and including start_us. A child that has already finished stays a zombie until
    // waitpid, so the signal cannot reach another process.
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % (start_us + 1)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Being killed and finishing with 0 are both fine; any other exit code means that the run
    // proves nothing about kills.
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "the start failed by itself";

    testing::RecordingTerminal term;
    VeldContext ctx(folder.path(), term);
    for (RecordFile* file : ctx.files()) {
      Status st = file->open();
      if (st.is(ErrorCode::kFileNotFound)) {
        ++absent;
      } else {
        EXPECT_TRUE(IsOk(st)) << file->decl().file_name << ": " << st.text();
        // Empty, or holding its starting records whole (they are added
        // in one batch).
        const int64_t records = file->records();
        // The declarations are compared by address: the graders file may hold its whole starting
        // set, and every other file must be empty.
        const int64_t starting = &file->decl() == &kGradersDecl ? std::ssize(kStartingGraders) : 0;
        EXPECT_TRUE(records == 0 || records == starting) << file->decl().file_name << ": " << records;
        ++whole;
      }
      file->close();
    }
    // The next start has to complete whatever the killed one left, and afterwards no name
    // beginning with a dot may remain in the folder.
    EXPECT_TRUE(GOpenFiles(ctx));
    for (const auto& e : fs::directory_iterator(folder.path()))
      EXPECT_NE(e.path().filename().string().front(), '.') << "left over: " << e.path();
  }
  // Not a check: shows what the kills met.
  std::printf("killed first starts: %d, files absent after: %d, whole: %d\n", runs, absent, whole);
}

TEST_F(StartupTest, ExitItemAndEscOnTheMainMenu) {
  // Esc chooses nothing; End and Enter take "X. Exit Program".
  term.type({key::kEsc, key::kEnd, key::kEnter, key::kEnter});
  Veld(ctx);
  // Four keys were queued and three read: the program ended at the first Enter and left the second
  // untouched.
  EXPECT_EQ(term.keys_left(), 1u);
  ASSERT_EQ(term.shots.size(), 3u);
  // Shot 1 was taken before End was read, so it shows the menu still standing after Esc.
  EXPECT_TRUE(ShowsMainMenu(term.shot(1)));
  EXPECT_EQ(ctx.screens.depth(), 0);
}

TEST_F(StartupTest, GreetingStandsWhileTheFilesAreChecked) {
  // A stop message in the check shows over the greeting screen.
  WriteFile("CARD.DAT", std::string(100, 'z'));
  term.type(key::kEsc);
  Veld(ctx);
  ASSERT_EQ(term.shots.size(), 1u);
  const VirtualTerminal& shot = term.shot(0);
  EXPECT_EQ(shot.text_at(3, 16, 25), "Welcome to DUGOUT KEEPER,");
  // Opposite corners of the screen have the greeting's colour, so its background reaches the edges
  // while the message is up.
  EXPECT_EQ(shot.attr_at(1, 1), 0x1F);
  EXPECT_EQ(shot.attr_at(25, 80), 0x1F);
  EXPECT_NE(shot.dump().find("CARD: "), std::string::npos);
}

TEST_F(StartupTest, FileMissingDuringWorkStopsAndQuitEndsTheProgram) {
  CreateAllFiles();
  fs::remove(folder.file("TEAMS.DAT"));
  // An exit code of its own tells this way out from any other end of the process.
  ctx.quit = [] { std::exit(3); };
  InstallVeldStopHandler(ctx);
  term.type(key::kEsc);
  // The file is opened on first use, which brings up the stop message; Esc there calls ctx.quit.
  // EXPECT_EXIT runs this in a child process, so the exit does not end the test program.
  EXPECT_EXIT((void)ctx.TEA.records(), ::testing::ExitedWithCode(3), "");
}

TEST_F(StartupTest, FileMissingDuringWorkCanBeContinued) {
  CreateAllFiles();
  fs::remove(folder.file("TEAMS.DAT"));
  InstallVeldStopHandler(ctx);
  // Enter goes on from the message, and the call that needed the file then returns the error to
  // its caller.
  term.type(key::kEnter);
  EXPECT_TRUE(HasCode(ctx.TEA.set(TEA::TEAM_KEY), ErrorCode::kFileNotFound));
  ASSERT_EQ(term.shots.size(), 1u);
  EXPECT_NE(term.shot(0).dump().find("TEAMS: FILE NOT FOUND"), std::string::npos)
      << term.shot(0).dump();
  // Going on must not create the file: only the check at the start makes missing ones.
  EXPECT_FALSE(fs::exists(folder.file("TEAMS.DAT")));
}

}  // namespace
}  // namespace dk::veld
