// Runs the statdisk program as a user or a script would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "runtime/screen/field_format.h"
#include "runtime/screen/var_ref.h"
#include "runtime/testing/status_check.h"
#include "runtime/text/csv_reader.h"
#include "yearload/open_files.h"
#include "yearload/stat_merge.h"
#include "yearload/test_files.h"

using dk::testing::IsOk;

namespace dk::yearload {
namespace {

// Runs the built program, through the shell or by fork and exec, and checks its exit status, its
// output and the files it leaves. Statdisk() captures one run as a ProgramRun, whose status is -1
// if the command did not exit normally. Records() counts what a data file holds, and MergeInto()
// carries a written diskette on into a collection. Csv supplies small valid inputs, which some
// tests then spoil one file at a time. Tests that write a diskette usually let one ScratchDir
// serve both as data folder and as the place for captured output, with the inputs in a folder of
// their own.
struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// args is pasted unquoted into a shell command, which is how one string becomes several words.
// Paths in it must therefore hold no blanks or shell characters.
ProgramRun Statdisk(const ScratchDir& scratch, const std::string& args) {
  // Without DK_BIN the bare name is used, and the shell looks for it on PATH.
  const char* bin = std::getenv("DK_BIN");
  std::string program = bin ? std::string(bin) + "/statdisk" : "statdisk";
  // Each call with the same scratch folder overwrites these two files, so their text is read into
  // the result before returning.
  std::string out = scratch.path() + "/out.txt", err = scratch.path() + "/err.txt";
  // A run that hangs ends with status 124 instead of holding the suite.
  int raw = std::system(("timeout 60 " + program + " " + args + " >" + out + " 2>" + err).c_str());
  auto slurp = [](const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  // std::system gives a wait status, not an exit code, so it has to be decoded before it can be
  // compared with 0, 1 or 2.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

int64_t Records(const std::string& dir, const FileDecl& decl) {
  DataDir d(dir);
  RecordFile f(decl, d);
  // A file that cannot be opened gives -1, which no expected count equals, so a missing file is
  // told apart from an empty one.
  if (!f.open().ok()) return -1;
  return f.records();
}

// Opens the collection and the diskette of `dir` and merges, as yearload does.
MergeResult MergeInto(DataDir& dir) {
  UpdateFiles f(dir);
  // EXPECT is used here because a failing ASSERT returns without a value, which does not compile
  // in a function that returns a MergeResult.
  EXPECT_EQ(OpenFiles(f).outcome, OpenOutcome::kOpened);
  EXPECT_EQ(OpenYrstats(f).outcome, OpenOutcome::kOpened);
  MergeResult m = MergeDiskette(f);
  EXPECT_TRUE(IsOk(m.status)) << m.stop_text();
  return m;
}

const char kPeople[] =
    "playerID,nameFirst,nameLast,nameGiven\n"
    "ruthba01,Babe,Ruth,George Herman\n"
    "gehrilo01,Lou,Gehrig,Henry Louis\n";
// The same club appears in both seasons, so a run over 1927-1928 must still write one team, not
// two.
const char kTeams[] =
    "yearID,lgID,teamID,name\n1927,AL,NYA,New York Yankees\n1928,AL,NYA,New York Yankees\n";
const char kBatting[] =
    "playerID,yearID,stint,teamID,G,AB,R,H,2B,3B,HR,RBI,SB,BB,SO\n"
    "ruthba01,1927,1,NYA,151,540,158,192,29,8,60,165,7,137,89\n"
    "gehrilo01,1927,1,NYA,155,584,149,218,52,18,47,173,10,109,84\n"
    "ruthba01,1928,1,NYA,154,536,163,173,29,8,54,142,4,137,87\n";
// Only a header: the season lines in these tests come from batting alone.
const char kPitching[] = "playerID,yearID,stint,teamID,W,L,G,GS,CG,SHO,SV,IPouts,H,ER,BB,SO,R\n";

struct Csv {
  ScratchDir dir;
  Csv() {
    dir.write("People.csv", kPeople);
    dir.write("Teams.csv", kTeams);
    dir.write("Batting.csv", kBatting);
    dir.write("Pitching.csv", kPitching);
  }
};

TEST(Statdisk, UsageErrorsExitWithTwoAndHelpWithZero) {
  ScratchDir scratch;
  ProgramRun help = Statdisk(scratch, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: statdisk --csv DIR --year YEAR"), std::string::npos);
  // The cases are, in order: nothing given, no year, no folder, a two-digit year, a range running
  // backwards, an unknown option and a missing value. The folder x need not exist, since the
  // command line is refused before any CSV is read.
  for (const char* args :
       {"", "--csv x", "--year 1993", "--csv x --year 93", "--csv x --year 1993-1992",
        "--csv x --year 1993 --bogus", "--csv x --year"}) {
    ProgramRun r = Statdisk(scratch, args);
    EXPECT_EQ(r.status, 2) << args;
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(r.err.rfind("statdisk: ", 0), 0u) << args << ": " << r.err;
  }
}

TEST(Statdisk, WritesBothFilesForTheSeasonsAsked) {
  Csv csv;
  ScratchDir data;
  ProgramRun r =
      Statdisk(data, "--csv " + csv.dir.path() + " --year 1927-1928 --to " + data.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Records(data.path(), kYrstatsDecl), 3);
  EXPECT_EQ(Records(data.path(), kUpteamsDecl), 1);
  EXPECT_EQ(r.out, "YRSTATS.DAT: 3 season lines\nUPTEAMS.DAT: 1 teams\n");

  // A second run replaces the diskette.
  r = Statdisk(data, "--csv " + csv.dir.path() + " --year 1928 --to " + data.path());
  ASSERT_EQ(r.status, 0) << r.err;
  // 1928 alone has one row. A count of 4 would mean that the second run had appended to the three
  // lines of the first.
  EXPECT_EQ(Records(data.path(), kYrstatsDecl), 1);
  for (const auto& e : std::filesystem::directory_iterator(data.path()))
    EXPECT_EQ(e.path().filename().string().rfind(".statdisk", 0), std::string::npos)
        << "scratch folder left behind";
}

TEST(Statdisk, BadInputWritesNothingAndNamesFileAndLine) {
  Csv csv;
  ScratchDir data;
  // This good run leaves two records for 1927. The failing runs below ask for 1927-1928 instead,
  // so a diskette rewritten from the valid rows would show a different count.
  ASSERT_EQ(Statdisk(data, "--csv " + csv.dir.path() + " --year 1927 --to " + data.path()).status,
            0);
  // The bad value is named; a control character in it is shown escaped,
  // not sent to the terminal.
  for (auto [cell, said] : {std::pair{"x", "\"x\" is not a count"},
                            {"\x1b[2J", "\"\\x1b[2J\" is not a count"}}) {
    csv.dir.write("Batting.csv", std::string(kBatting) + "ruthba01,1927,2,NYA,1," + cell +
                                     ",0,0,0,0,0,0,0,0,0\n");
    ProgramRun r =
        Statdisk(data, "--csv " + csv.dir.path() + " --year 1927-1928 --to " + data.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Batting.csv: line 5: column AB: " + std::string(said)), std::string::npos)
        << r.err;
    // The raw escape byte must be absent from the whole message, not just from the quoted value.
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(Records(data.path(), kYrstatsDecl), 2) << "the diskette of the first run was changed";
  }

  // With the input valid again, the missing target folder is the only thing left that can fail.
  csv.dir.write("Batting.csv", kBatting);
  ProgramRun missing =
      Statdisk(data, "--csv " + csv.dir.path() + " --year 1927 --to " + data.path() + "/none");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no such folder"), std::string::npos) << missing.err;
}

// Inputs that never end: FIFOs in place of the files, a line without end.
TEST(Statdisk, EndlessInputsAreBadInputNamingTheFileNotAHang) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing. They return
    // void, which the ASSERT macros inside them need.
    void (*make)(const ScratchDir& csv);
    const char* said;
  };
  const Case cases[] = {
      {"People.csv a FIFO",
       [](const ScratchDir& csv) {
         // mkfifo fails if the name exists, so the regular file goes first. An ordinary open of a
         // FIFO for reading blocks until a writer appears, and none does here.
         std::filesystem::remove(csv.file("People.csv"));
         ASSERT_EQ(::mkfifo(csv.file("People.csv").c_str(), 0644), 0);
       },
       "People.csv: cannot open"},
      {"Batting.csv a FIFO",
       [](const ScratchDir& csv) {
         std::filesystem::remove(csv.file("Batting.csv"));
         ASSERT_EQ(::mkfifo(csv.file("Batting.csv").c_str(), 0644), 0);
       },
       "Batting.csv: cannot open"},
      {"a line without end",
       [](const ScratchDir& csv) {
         // 3 << 20 is 3,145,728 digits with no newline after them, following the four good lines.
         csv.write("Batting.csv", std::string(kBatting) + std::string(3 << 20, '9'));
       },
       "Batting.csv: line 5: a record longer than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Csv csv;
    ScratchDir data;
    c.make(csv.dir);
    ProgramRun r = Statdisk(data, "--csv " + csv.dir.path() + " --year 1927 --to " + data.path());
    // A run that hung would be ended by timeout with status 124 and fail here.
    EXPECT_EQ(r.status, 1);
    // Only the first 300 characters are printed on failure, in case the message quotes the huge
    // line.
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err.substr(0, 300);
    EXPECT_FALSE(std::filesystem::exists(data.file("YRSTATS.DAT")));
  }
}

// The scratch folders of runs in `dir` (named .statdisk- and six characters).
std::vector<std::string> ScratchFolders(const std::string& dir) {
  std::vector<std::string> found;
  // With an error code the iterator's constructor does not throw for a folder it cannot open; the
  // loop then has no entries and the result is empty.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    std::string name = e.path().filename().string();
    // ".statdisk-" is 10 characters and the suffix 6, hence 16. Only the name is tested, so a
    // regular file with such a name is listed too.
    if (name.rfind(".statdisk-", 0) == 0 && name.size() == 16) found.push_back(name);
  }
  return found;
}

TEST(Statdisk, TheNextRunClearsTheScratchFolderOfARunKilledWhileWriting) {
  // A season of many players, so that the writing lasts long enough to be
  // caught in the middle.
  ScratchDir big;
  std::string people = "playerID,nameFirst,nameLast,nameGiven\n";
  std::string batting = "playerID,yearID,stint,teamID,G,AB,R,H,2B,3B,HR,RBI,SB,BB,SO\n";
  for (int k = 0; k < 20000; ++k) {
    std::string id = "p" + std::to_string(k);
    people += id + ",Joe,Player" + std::to_string(k) + ",Joe\n";
    batting += id + ",1927,1,NYA,1,4,0,1,0,0,0,0,0,0,1\n";
  }
  big.write("People.csv", people);
  big.write("Teams.csv", kTeams);
  big.write("Batting.csv", batting);
  big.write("Pitching.csv", kPitching);

  ScratchDir data;
  const char* bin = std::getenv("DK_BIN");
  const std::string program = bin ? std::string(bin) + "/statdisk" : "statdisk";
  // The program is started directly rather than through Statdisk(), so that child is the pid of
  // statdisk itself and not of a shell or of timeout.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execlp(program.c_str(), program.c_str(), "--csv", big.path().c_str(), "--year", "1927", "--to",
           data.path().c_str(), static_cast<char*>(nullptr));
    // Reached only if exec fails. _exit skips the exit handlers and stream buffers copied from the
    // test process, and 127 then appears in the message of the assertion below.
    _exit(127);
  }
  // Kill it once its scratch folder holds the season file being written.
  int status = 0;
  bool ended = false;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The loop ends in one of three ways: the file was seen and the child killed, the child ended by
  // itself and was reaped, or 20 seconds passed. Only the second sets ended.
  while (!ended && std::chrono::steady_clock::now() < give_up) {
    auto folders = ScratchFolders(data.path());
    if (!folders.empty() &&
        std::filesystem::exists(data.path() + "/" + folders[0] + "/YRSTATS.DAT")) {
      kill(child, SIGKILL);
      break;
    }
    // With WNOHANG, waitpid returns 0 while the child still runs, so this polls without blocking.
    ended = waitpid(child, &status, WNOHANG) == child;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  // The child has not been reaped yet, so its pid is still its own and a second SIGKILL does no
  // harm. The blocking waitpid then fills status; after a child that ended by itself, status is
  // already set.
  if (!ended) {
    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, &status, 0), child);
  }
  ASSERT_TRUE(WIFSIGNALED(status)) << "statdisk ended before it could be killed, exit status "
                                   << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  std::vector<std::string> left = ScratchFolders(data.path());
  ASSERT_EQ(left.size(), 1u) << "a killed run leaves its scratch folder";
  // The season file was seen inside the scratch folder but is not in the data folder, so the kill
  // came before the file reached its final place.
  EXPECT_FALSE(std::filesystem::exists(data.path() + "/YRSTATS.DAT"));

  // Look-alikes that are not scratch folders of statdisk stay.
  std::filesystem::create_directory(data.path() + "/.statdisk-mine");
  // Each look-alike differs in one way: ".statdisk-mine" is a folder with a suffix of four
  // characters, while ".statdisk-note01" has a suffix of six but is a file.
  data.write(".statdisk-note01", "a file");

  Csv csv;
  ProgramRun r = Statdisk(data, "--csv " + csv.dir.path() + " --year 1927 --to " + data.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Records(data.path(), kYrstatsDecl), 2);
  EXPECT_FALSE(std::filesystem::exists(data.path() + "/" + left[0]));
  // The list goes by name, so the file note01 is expected in it. Nothing else may be there,
  // neither the killed run's folder nor one from this run. ".statdisk-mine" has only 14 characters
  // and needs its own check.
  EXPECT_EQ(ScratchFolders(data.path()), std::vector<std::string>{".statdisk-note01"});
  EXPECT_TRUE(std::filesystem::is_directory(data.path() + "/.statdisk-mine"));
}

// ---- The real seasons, from the CSV files to the collection ------------------------------------

// A player typed into the player form with an accent (the form stores the
// typed letters in upper case, in the PC character set) is the player whom
// statdisk's line for the same name, read from UTF-8 CSV, is merged into.
TEST(Statdisk, AnAccentedNameTypedInAFormIsMatchedByTheMerge) {
  ScratchDir csv;
  csv.write("People.csv", "playerID,nameFirst,nameLast,nameGiven\n"
                          "penato01,Tony,Pe\xC3\xB1" "a,Antonio Tony\n");
  csv.write("Teams.csv", kTeams);
  csv.write("Batting.csv", "playerID,yearID,stint,teamID,G,AB,R,H,2B,3B,HR,RBI,SB,BB,SO\n"
                           "penato01,1927,1,NYA,40,100,10,30,5,1,2,12,3,8,20\n");
  csv.write("Pitching.csv", kPitching);

  ScratchDir data;
  DataDir dir(data.path());
  {
    UpdateFiles f(dir);
    // The casts give the braced list a single element type, which the range-for needs.
    for (RecordFile* file : {static_cast<RecordFile*>(&f.PLA), static_cast<RecordFile*>(&f.POS),
                             static_cast<RecordFile*>(&f.STA), static_cast<RecordFile*>(&f.TEA)})
      ASSERT_TRUE(IsOk(file->create()));
    // "pe" + the key of n tilde (its PC code) + "a", as typed into the
    // upper-case Last field of the player form.
    const FieldLayout upper{.kind = FieldKind::kText, .flags = FieldFlag::kUpper};
    // These refer to fields of the record held in f.PLA, so the StoreField calls must come before
    // add() writes that record.
    VarRef last = VarRef::Of(f.PLA->LAST), first = VarRef::Of(f.PLA->FIRST),
           middle = VarRef::Of(f.PLA->MIDDLE);
    f.PLA->NAMENUM = 1;
    // The literal is split because a is a hex digit and would otherwise be read as part of the
    // \xA4 escape.
    ASSERT_EQ(StoreField(upper, last, "pe\xA4" "a"), StoreResult::kStored);
    ASSERT_EQ(StoreField(upper, first, "tony"), StoreResult::kStored);
    ASSERT_EQ(StoreField(upper, middle, "antonio"), StoreResult::kStored);
    ASSERT_TRUE(IsOk(f.PLA.add()));
  }
  ProgramRun r = Statdisk(data, "--csv " + csv.path() + " --year 1927 --to " + data.path());
  ASSERT_EQ(r.status, 0) << r.err;
  MergeResult m = MergeInto(dir);
  // No player added, together with the single player record below, shows that the two spellings
  // met. A failed match would have added a second player.
  EXPECT_EQ(m.counts.players_added, 0);
  EXPECT_EQ(m.counts.lines_added, 1);
  EXPECT_EQ(Records(data.path(), kPlayerDecl), 1);
  File<StatsRecord> sta(kStatsDecl, dir);
  ASSERT_TRUE(IsOk(sta.set_record_order()));
  ASSERT_TRUE(IsOk(sta.next()));
  // 1 is the NAMENUM given to the typed player, so the new line hangs on that player. 40 is the G
  // cell of the CSV row and occurs nowhere else in it.
  EXPECT_EQ(static_cast<int32_t>(sta->NAMENUM), 1);
  EXPECT_EQ(static_cast<int16_t>(sta->SB1), 40);
}

TEST(Statdisk, RealSeasonsMergeIntoACollectionWithTheCountsOfTheCsv) {
  const char* shared = std::getenv("DK_SHARED_DATA");
  std::string mlb = shared ? std::string(shared) + "/mlb" : "";
  if (mlb.empty() || !std::filesystem::exists(mlb + "/People.csv"))
    GTEST_SKIP() << "shared season data not found (DK_SHARED_DATA/mlb)";

  // What the CSV holds: distinct players per season and over both.
  std::set<std::string> all;
  size_t season_lines = 0;
  for (int year : {1992, 1993}) {
    // A set for each year lets a player with several stints, or with both batting and pitching
    // rows, count once. A player in both years adds 2 to season_lines but 1 to all.
    std::set<std::string> ids;
    for (std::string base : {"Batting-", "Pitching-"}) {
      std::string label = base + std::to_string(year) + ".csv";
      CsvReader in(mlb + "/" + label, label);
      while (in.next()) ids.insert(in.fields()[0]);
    }
    season_lines += ids.size();
    all.insert(ids.begin(), ids.end());
  }

  std::set<std::string> clubs;
  CsvReader teams(mlb + "/Teams.csv", "Teams.csv");
  auto name = teams.column("name");
  ASSERT_TRUE(name);
  while (teams.next()) clubs.insert(teams.fields()[*name]);
  const auto club_count = static_cast<int64_t>(clubs.size());

  ScratchDir data;
  ProgramRun r = Statdisk(data, "--csv " + mlb + " --year 1992 --year 1993 --to " + data.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Records(data.path(), kYrstatsDecl), static_cast<int64_t>(season_lines));

  DataDir dir(data.path());
  {
    UpdateFiles f(dir);
    for (RecordFile* file : {static_cast<RecordFile*>(&f.PLA), static_cast<RecordFile*>(&f.POS),
                             static_cast<RecordFile*>(&f.STA), static_cast<RecordFile*>(&f.TEA)})
      ASSERT_TRUE(IsOk(file->create()));
    ASSERT_EQ(OpenFiles(f).outcome, OpenOutcome::kOpened);
    ASSERT_EQ(OpenYrstats(f).outcome, OpenOutcome::kOpened);
    MergeResult m = MergeDiskette(f);
    ASSERT_TRUE(IsOk(m.status)) << m.stop_text();
    // The collection was created empty just above, so each distinct player, season line and club
    // must be counted as added.
    EXPECT_EQ(m.counts.players_added, static_cast<int64_t>(all.size()));
    EXPECT_EQ(m.counts.lines_added, static_cast<int64_t>(season_lines));
    EXPECT_EQ(m.counts.teams_added, club_count);
    EXPECT_EQ(m.counts.repeats_skipped, 0);
  }
  EXPECT_EQ(Records(data.path(), kPlayerDecl), static_cast<int64_t>(all.size()));
  EXPECT_EQ(Records(data.path(), kStatsDecl), static_cast<int64_t>(season_lines));
  EXPECT_EQ(Records(data.path(), kTeamsDecl), club_count);

  // The same diskette again adds nothing.
  ASSERT_EQ(Statdisk(data, "--csv " + mlb + " --year 1992-1993 --to " + data.path()).status, 0);
  MergeResult again = MergeInto(dir);
  EXPECT_EQ(again.counts.players_added, 0);
  EXPECT_EQ(again.counts.lines_added, 0);
  // Every line must be recognised as already present, so the total matches season_lines while the
  // added counts stay at zero.
  EXPECT_EQ(again.counts.lines_present, static_cast<int64_t>(season_lines));
  EXPECT_EQ(again.counts.teams_added, 0);
}

}  // namespace
}  // namespace dk::yearload
