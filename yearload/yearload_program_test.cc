/*
 * Runs the whole program on a virtual terminal over scratch folders and checks what the user saw,
 * the exit status and what the data files hold afterwards. Keys are queued before a run, and the
 * terminal copies the screen whenever the program waits for one, so the number of copies tells how
 * often it stopped. Most tests start from an empty collection and a diskette made by the helpers,
 * and count records by opening the files anew after the run. Tests of simultaneous updates use
 * child processes, because the merge lock does not work between two runs in one process.
 */
#include "yearload/yearload_program.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "runtime/record/merge_lock.h"
#include "runtime/screen/help_file.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/virtual_terminal.h"
#include "runtime/testing/status_check.h"
#include "yearload/diskette_writer.h"
#include "yearload/test_files.h"
#include "yearload/update_files.h"
#include "yearload/yearload_screens.h"

using dk::testing::IsOk;

namespace dk::yearload {
namespace {

// A virtual terminal that keeps the screen as it was at each key read: what
// the user saw when the program waited for him.
class WatchedTerminal : public VirtualTerminal {
 public:
  struct Snapshot {
    std::array<std::string, kScreenRows + 1> rows;  // 1-based, all 80 columns as UTF-8
    // Index 0 stays unused in both directions, so the screen's own row and column numbers serve as
    // indexes.
    std::array<std::array<Cell, kScreenCols + 1>, kScreenRows + 1> cells;
    // Columns col..col+width-1 of a row; characters outside ASCII as '?'.
    std::string text(int row, int col, int width) const {
      // Gives one character per cell, so positions in the result match columns. In the UTF-8 rows
      // a frame character takes several bytes and shifts what follows.
      std::string out;
      for (int c = col; c < col + width; ++c) {
        char32_t ch = cells[row][c].ch;
        out += ch < 0x80 ? static_cast<char>(ch) : '?';
      }
      return out;
    }
  };
  // A negative timeout is a wait without limit, the kind that stops for the user; timed reads are
  // not recorded. The copy is made before the key is handed on, while the screen is still the one
  // he would be looking at.
  int read_key(int timeout_ms = -1) override {
    if (timeout_ms < 0) {
      seen.push_back(dump());
      Snapshot& s = snapshots.emplace_back();
      for (int r = 1; r <= kScreenRows; ++r) {
        s.rows[r] = row_text(r);
        for (int c = 1; c <= kScreenCols; ++c) s.cells[r][c] = at(r, c);
      }
    }
    return VirtualTerminal::read_key(timeout_ms);
  }
  // Grows in step with snapshots: the same index in both is the same wait.
  std::vector<std::string> seen;
  std::vector<Snapshot> snapshots;
};

// Makes the four collection files without records and no diskette files, so each test chooses what
// is missing. It returns void because ASSERT_TRUE needs that; a failure leaves this helper, not
// the calling test.
void CreateCollection(const std::string& path) {
  DataDir dir(path);
  UpdateFiles f(dir);
  for (RecordFile* file : {static_cast<RecordFile*>(&f.PLA), static_cast<RecordFile*>(&f.POS),
                           static_cast<RecordFile*>(&f.STA), static_cast<RecordFile*>(&f.TEA)})
    ASSERT_TRUE(IsOk(file->create()));
}

bool Shows(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

TEST(YearloadProgram, EveryScreenHasItsHelpSectionAndFitsTheTerminal) {
  // The help file is read from the source tree, whose root the environment has to give.
  const char* source = std::getenv("DK_SOURCE");
  ASSERT_TRUE(source) << "DK_SOURCE is not set";
  auto help = HelpFile::Load(std::string(source) + "/yearload/YEARLOAD.HLP");
  ASSERT_TRUE(help);
  const ScreenLayout* screens[] = {&kVerifyScreen,       &kMissingFilesWindow,
                                   &kNotLoadedWindow,    &kNoStatisticsWindow,
                                   &kProcessingWindow,   &kCompleteLines,
                                   &kAlreadyRunningWindow};
  for (const ScreenLayout* layout : screens) {
    EXPECT_TRUE(help->section(layout->help_id)) << layout->help_id;
    for (const TextLayout& t : layout->texts) {
      EXPECT_LE(t.row, layout->rows) << t.text;
      // The last column of a text is its start plus its length less 1: the 23 characters of
      // "Required files were not" from column 6 end in column 28.
      EXPECT_LE(t.col + static_cast<int>(t.text.size()) - 1, layout->cols) << t.text;
    }
  }
  // The window's last column belongs to the frame, so a name of full width has to end before it.
  EXPECT_LE(kNameCol + kNameWidth - 1, kProcessingWindow.cols - 1)
      << "the name runs into the frame";
}

TEST(YearloadProgram, MissingFilesShowTheirWindowsAndEndTheRun) {
  struct Case {
    const char* what;
    bool collection;
    bool upteams;
    std::vector<std::string> texts;
  };
  // The cases follow the order in which the program checks: first the collection, then the
  // diskette, then the file of season lines. Each has what the check before it asks for, so that
  // the run gets as far as its own window.
  const Case cases[] = {
      {"no collection",
       false,
       false,
       {"Required files were not", "found in this subdirectory.", "Exit and run the Grandstand",
        "Dugout Keeper", "program first.", "PRESS ANY KEY TO EXIT"}},
      {"no diskette",
       true,
       false,
       {"It appears that the", "statistics of a season", "have not been made yet.",
        "Exit out of this program,", "make them with statdisk", "(see statdisk --help) and",
        "rerun this program.", "PRESS ANY KEY TO EXIT"}},
      {"no season lines",
       true,
       true,
       {"There was no statistics", "file found.  You need to", "purchase the disk and",
        "follow the installation", "instructions before running", "this option.",
        "PRESS ANY KEY TO CONTINUE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    if (c.collection) CreateCollection(scratch.path());
    if (c.upteams) {
      // An empty diskette still consists of both files; taking YRSTATS.DAT away leaves UPTEAMS.DAT
      // alone, which gets the run past the first check of the diskette.
      ASSERT_EQ(WriteDiskette({}, scratch.path()), "");
      std::filesystem::remove(scratch.path() + "/YRSTATS.DAT");
    }
    WatchedTerminal term;
    term.type(' ');
    EXPECT_EQ(RunYearload(term, scratch.path()), 0);
    ASSERT_EQ(term.seen.size(), 1u);
    for (const auto& t : c.texts) EXPECT_TRUE(Shows(term.seen[0], t)) << t << "\n" << term.seen[0];
    // Together with the single copy above, this shows that the run waited once and used up the
    // key.
    EXPECT_EQ(term.keys_left(), 0u);
    EXPECT_EQ(std::filesystem::exists(scratch.path() + "/PLAYER.DAT"), c.collection)
        << "a run abandoned for a missing file must write nothing";
  }
}

TEST(YearloadProgram, MissingCollectionWindowIsRedWithAYellowFrame) {
  ScratchDir scratch;
  // Look at the colours while the window is up.
  class ColourTerminal : public VirtualTerminal {
   public:
    int read_key(int timeout_ms = -1) override {
      // A place in the window becomes a place on the screen by adding the window's start and
      // taking off 1: row 3, column 6 is row 6 + 3 - 1 = 8 and column 23 + 6 - 1 = 28.
      corner = attr_at(6, 23);   // 15 by 36 centred: rows 6-20, columns 23-58
      text = attr_at(8, 28);     // "Required files were not" at row 3, column 6
      prompt = attr_at(18, 31);  // "PRESS ANY KEY TO EXIT" at row 13, column 9
      corner_char = at(6, 23).ch;
      return VirtualTerminal::read_key(timeout_ms);
    }
    Attr corner = 0, text = 0, prompt = 0;
    char32_t corner_char = 0;
  } colours;
  colours.type(' ');
  EXPECT_EQ(RunYearload(colours, scratch.path()), 0);
  // The high digit is the background and the low digit the character: 4 is red, E yellow and F
  // bright white.
  EXPECT_EQ(colours.corner, 0x4E);
  EXPECT_EQ(colours.corner_char, U'╔');
  EXPECT_EQ(colours.text, 0x4F);
  EXPECT_EQ(colours.prompt, 0x4E);
}

TEST(YearloadProgram, MergesInTheProcessingWindowAndSaysWhenDone) {
  ScratchDir scratch;
  CreateCollection(scratch.path());
  DisketteLine line;
  line.last = "AARON";
  line.first = "HENRY";
  line.mid = "LOUIS";
  line.year = 1957;
  line.team = "BRAVES";
  line.sb[0] = 151;
  // Differs in the year alone, so the diskette has one player with two separate lines.
  DisketteLine next = line;
  next.year = 1958;
  ASSERT_EQ(WriteDiskette({{line, next}, {{"BRAVES", "Milwaukee Braves", true}}}, scratch.path()),
            "");
  WatchedTerminal term;
  // One key is enough: a merge without trouble waits just once, at the closing message.
  term.type(' ');
  EXPECT_EQ(RunYearload(term, scratch.path()), 0);
  ASSERT_EQ(term.seen.size(), 1u);
  const std::string& screen = term.seen[0];
  EXPECT_TRUE(Shows(screen, "STATSITICS PROCESSING SCREEN")) << screen;
  EXPECT_TRUE(Shows(screen, "   CURRENTLY PROCESSING"));
  const auto& at_end = term.snapshots[0];
  // The window takes rows 7 to 18 and columns 20 to 61; it ends on the last
  // line processed.
  EXPECT_EQ(at_end.text(14, 24, 10), "YEAR: 1958");
  // Progress passes through a 40 ms throttle, yet the window has to end on the last line, however
  // quickly the two were merged.
  EXPECT_EQ(at_end.text(16, 22, 20), "PLAYER: AARON, HENRY");
  // 24 blanks, 31 characters and 25 blanks make up the 80 columns, so this also shows that nothing
  // else is left on the row.
  EXPECT_EQ(at_end.rows[23],
            std::string(24, ' ') + "UPDATING STATISTICS IS COMPLETE" + std::string(25, ' '));
  EXPECT_EQ(at_end.text(24, 26, 30), " PRESS ANY KEY TO EXIT TO MENU");
  EXPECT_TRUE(Shows(at_end.rows[22], "REPEATED DISKETTE LINES SKIPPED: 0"));
  EXPECT_EQ(at_end.cells[9][27].attr, 0x06);  // "STATSITICS ..." in brown
  EXPECT_EQ(at_end.cells[7][20].attr, 0x0E);  // yellow frame

  // The diskette is gone after a complete merge.
  EXPECT_FALSE(std::filesystem::exists(scratch.path() + "/YRSTATS.DAT"));
  DataDir dir(scratch.path());
  File<StatsRecord> sta(kStatsDecl, dir);
  ASSERT_TRUE(IsOk(sta.open()));
  EXPECT_EQ(sta.records(), 2);
}

TEST(YearloadProgram, AnUnusableFileStopsWithItsLabel) {
  ScratchDir scratch;
  CreateCollection(scratch.path());
  ASSERT_EQ(WriteDiskette({}, scratch.path()), "");
  std::filesystem::remove(scratch.path() + "/TEAMS.DAT");
  // The file exists but is no database, so the run has to stop with an error and status 1, not
  // show the window for missing files, which ends with 0.
  std::ofstream(scratch.path() + "/TEAMS.DAT") << "this is not a data file, only text\n";
  WatchedTerminal term;
  term.type(key::kEsc);
  bool quit = false;
  // This quit sets a flag and returns, unlike the one in main, which ends the process. So the run
  // goes on to return its status, and both can be checked.
  EXPECT_EQ(RunYearload(term, scratch.path(), [&] { quit = true; }), 1);
  EXPECT_TRUE(quit);
  ASSERT_EQ(term.seen.size(), 1u);
  EXPECT_TRUE(Shows(term.seen[0], "TEAMS: ")) << term.seen[0];
}


// A diskette of `players` players with one line each of `year`.
Diskette ManyPlayers(int players, int year = 1957) {
  Diskette d{{}, {{"BRAVES", "Milwaukee Braves", true}}};
  for (int i = 0; i < players; ++i) {
    DisketteLine line;
    // Counting from 100000 keeps the names distinct and equally long: i = 0 gives PLAYER100000, i
    // = 19999 gives PLAYER119999.
    line.last = "PLAYER" + std::to_string(100000 + i);
    line.first = "FIRST";
    line.year = year;
    line.team = "BRAVES";
    d.lines.push_back(line);
  }
  return d;
}

int64_t StatsLines(const std::string& path) {
  DataDir dir(path);
  File<StatsRecord> sta(kStatsDecl, dir);
  Status st = sta.open();
  // Stale keys are rebuilt so that the records can be counted; this writes to the file. The check
  // after it is an EXPECT because the function returns a value.
  if (st.is(ErrorCode::kRebuildKeys)) st = sta.build();
  EXPECT_TRUE(IsOk(st)) << st.text();
  return sta.records();
}

// Runs the program in a child process on a virtual terminal with one key
// queued; the child's exit status is the program's.
pid_t RunInChild(const std::string& path, int start_fd, std::chrono::milliseconds delay = {}) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  char go = 0;
  // Waits for a byte of its own from the pipe, so children forked earlier can be let go together;
  // a negative start_fd starts at once. Status 9 is none the program returns. The delay counts
  // from the byte, not from the fork.
  if (start_fd >= 0 && ::read(start_fd, &go, 1) != 1) _exit(9);
  std::this_thread::sleep_for(delay);
  WatchedTerminal term;
  term.type(' ');
  // _exit keeps the child from going on with the parent's tests and from running its exit
  // handlers.
  _exit(RunYearload(term, path));
}

int Wait(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal gives 128 plus the signal's number, for example 139 for signal 11,
  // so a crash cannot pass for the program's 0 or 1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// STATS.DAT holding two lines of player 7 in 1957 for the BRAVES, as two
// updates at once once appended them, with keys not rebuilt since.
void AppendRepeatedLines(const std::string& path) {
  DataDir dir(path);
  File<StatsRecord> sta(kStatsDecl, dir);
  ASSERT_TRUE(IsOk(sta.open()));
  for (int copy = 0; copy < 2; ++copy) {
    sta.clear();
    sta->NAMENUM = 7;
    sta->YEAR = 1957;
    sta->TEAM = "BRAVES";
    // Both copies have to be accepted although they share a unique key; the repeat comes to light
    // when the keys are rebuilt.
    ASSERT_TRUE(IsOk(sta.append()));
  }
}

// Keeps row 25 as each refresh showed it.
class Row25Terminal : public WatchedTerminal {
 public:
  // The rebuild line comes and goes without a key being read, so the snapshots would miss it. The
  // row is taken after the base class has refreshed, and the colour of column 1 stands for the
  // whole row.
  void refresh() override {
    WatchedTerminal::refresh();
    rows.push_back({row_text(kScreenRows), attr_at(kScreenRows, 1)});
  }
  struct Row {
    std::string text;
    Attr colour;
  };
  std::vector<Row> rows;
};

// The keys of STATS.DAT are rebuilt, named on row 25 while it lasts.
TEST(YearloadProgram, RepeatedLinesOfAnEarlierUpdateAreSetAsideAndNamed) {
  ScratchDir scratch;
  CreateCollection(scratch.path());
  AppendRepeatedLines(scratch.path());
  Row25Terminal term;
  // Enter passes the notice about the repeated record. The space closes the window that follows,
  // since there is no diskette in this folder; that ending also gives status 0.
  term.type({key::kEnter, ' '});
  EXPECT_EQ(RunYearload(term, scratch.path()), 0);
  ASSERT_GE(term.seen.size(), 1u);
  const std::string& said = term.seen[0];
  EXPECT_TRUE(Shows(said, "STATS: 1 RECORD REPEATED THE KEY STA:STA_UNIQUE")) << said;
  EXPECT_TRUE(Shows(said, "NAMENUM=7") && Shows(said, "YEAR=1957 TEAM=BRAVES")) << said;
  // One of the two copies stays in the file.
  EXPECT_EQ(StatsLines(scratch.path()), 1);

  const std::string shown = "REBUILDING KEYS OF STATS.DAT";
  // The text has 28 characters, so (80 - 28) / 2 = 26 blanks come before it.
  const std::string centred = std::string((kScreenCols - shown.size()) / 2, ' ') + shown;
  auto rebuilding = std::find_if(term.rows.begin(), term.rows.end(), [&](const auto& r) {
    return r.text.starts_with(centred);
  });
  ASSERT_NE(rebuilding, term.rows.end());
  EXPECT_EQ(rebuilding->colour, kRebuildColors);
  // Once done, the row is blank in light grey on black again.
  ASSERT_NE(rebuilding + 1, term.rows.end());
  EXPECT_EQ((rebuilding + 1)->text, std::string(kScreenCols, ' '));
  EXPECT_EQ((rebuilding + 1)->colour, MakeAttr(7, 0));
}

TEST(YearloadProgram, SecondUpdateOnTheCollectionIsToldAndChangesNothing) {
  ScratchDir scratch;
  CreateCollection(scratch.path());
  ASSERT_EQ(WriteDiskette(ManyPlayers(3), scratch.path()), "");
  // Another process holds the lock (locks of one process do not exclude
  // each other).
  int hold[2], held[2];
  // Two pipes set the order: through held the child says that it has the lock, and through hold
  // the parent lets it end.
  ASSERT_EQ(::pipe(hold), 0);
  ASSERT_EQ(::pipe(held), 0);
  pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    MergeLock lock;
    if (lock.take(scratch.path()) != LockOutcome::kHeld) _exit(2);
    char c = 'h';
    if (::write(held[1], &c, 1) != 1 || ::read(hold[0], &c, 1) != 1) _exit(3);
    _exit(0);
  }
  char c = 0;
  // Blocks until the child has the lock, so the run below cannot get there first.
  ASSERT_EQ(::read(held[0], &c, 1), 1);

  WatchedTerminal term;
  term.type(' ');
  EXPECT_EQ(RunYearload(term, scratch.path()), 1);
  ASSERT_EQ(term.seen.size(), 1u);
  EXPECT_TRUE(Shows(term.seen[0], "A STATISTICS UPDATE IS ALREADY RUNNING")) << term.seen[0];
  // The run that was turned away has to leave the diskette for a later one and store none of its
  // lines.
  EXPECT_TRUE(std::filesystem::exists(scratch.path() + "/YRSTATS.DAT"));
  EXPECT_EQ(StatsLines(scratch.path()), 0);

  ASSERT_EQ(::write(hold[1], &c, 1), 1);
  // The holder has to be gone before the next run, which then finds the lock free and merges the
  // three lines.
  EXPECT_EQ(Wait(holder), 0);
  // Once the first has ended, the lock is free again.
  WatchedTerminal again;
  again.type(' ');
  EXPECT_EQ(RunYearload(again, scratch.path()), 0);
  EXPECT_EQ(StatsLines(scratch.path()), 3);
}

TEST(YearloadProgram, TwoUpdatesStartedTogetherStoreEveryLineOnce) {
  constexpr int kPlayers = 20000;
  // Started at once, or the second a moment after the first.
  for (int delay_ms : {0, 50, 150, 300}) {
    SCOPED_TRACE("second started after " + std::to_string(delay_ms) + " ms");
    ScratchDir scratch;
    CreateCollection(scratch.path());
    // The players are in the collection already: only their lines are new.
    ASSERT_EQ(WriteDiskette(ManyPlayers(kPlayers, 1957), scratch.path()), "");
    // Runs alone and to its end, which stores the players and their lines of 1957.
    ASSERT_EQ(Wait(RunInChild(scratch.path(), -1)), 0);
    // The same names in another year: each line is new while each player is held, so both updates
    // would have the same 20,000 lines to add.
    ASSERT_EQ(WriteDiskette(ManyPlayers(kPlayers, 1958), scratch.path()), "");
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t first = RunInChild(scratch.path(), go[0]);
    const pid_t second = RunInChild(scratch.path(), go[0], std::chrono::milliseconds(delay_ms));
    // One byte for each child, written once both have been forked.
    ASSERT_EQ(::write(go[1], "gg", 2), 2);  // both start at once
    const int statuses[] = {Wait(first), Wait(second)};
    ::close(go[0]);
    ::close(go[1]);
    // One merged; the other was turned away (1) or found the diskette
    // gone already (0).
    EXPECT_TRUE(statuses[0] == 0 || statuses[1] == 0) << statuses[0] << " " << statuses[1];
    for (int st : statuses) EXPECT_TRUE(st == 0 || st == 1) << st;
    // One year from each diskette makes 40,000 lines. More would mean that both updates stored the
    // lines of 1958, fewer that some were lost.
    EXPECT_EQ(StatsLines(scratch.path()), 2 * kPlayers);
    DataDir dir(scratch.path());
    File<PlayerRecord> pla(kPlayerDecl, dir);
    ASSERT_TRUE(IsOk(pla.open()));
    // No player may have been added a second time under a new number.
    EXPECT_EQ(pla.records(), kPlayers);
  }
}

}  // namespace
}  // namespace dk::yearload
