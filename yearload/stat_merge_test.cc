/*
 * Runs the statistics merge end to end on real data files in a scratch folder and checks what it
 * leaves behind. Collection makes the four collection files, adds records, writes a diskette,
 * opens and merges it, and reads the files back as plain structs that the tests compare. Most
 * tests check one rule of the merge or of opening the files. The last two stop a merge part way,
 * by killing its process or by failing its writes, then rerun it where the diskette is still there
 * and expect the same collection as from an undisturbed run.
 */
#include "yearload/stat_merge.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <thread>
#include <tuple>

#include "data/search/search_index.h"
#include "data/testing/collection_builder.h"
#include "runtime/testing/fault_vfs.h"
#include "runtime/testing/status_check.h"
#include "yearload/diskette_writer.h"
#include "yearload/open_files.h"
#include "yearload/test_files.h"

using dk::testing::IsOk;

namespace dk::yearload {
namespace {

// ---- A collection and a diskette in a scratch folder ------------------------------------

struct Player {
  // Tests and players() fill this struct by position, so the order of the fields must not change
  // without them.
  int32_t number;
  std::string last, first, middle, nickname;
  std::string position, pitcher;
  bool operator==(const Player&) const = default;
};
// GoogleTest finds this by argument-dependent lookup and prints the fields when a comparison
// fails; without it the failure would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Player& p) {
  return os << p.number << " " << p.last << ", " << p.first << " " << p.middle << " \""
            << p.nickname << "\" " << p.position << " " << p.pitcher;
}

// A season line cut down to its unique key (player, year, team) and one value. Tests give lines
// with equal keys different sb1 values, so sb1 tells which of them was stored.
struct Line {
  int32_t number;
  int32_t year;
  std::string team;
  int sb1;
  bool operator==(const Line&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << "{" << l.number << ", " << l.year << ", " << l.team << ", " << l.sb1 << "}";
}

// Sets only the first of the eleven SB values; the others and the averages stay 0. That is enough
// to recognise a line after the merge.
DisketteLine Season(std::string last, std::string first, std::string mid, int year,
                    std::string team, int sb1, bool pitcher = false) {
  DisketteLine l;
  l.last = std::move(last);
  l.first = std::move(first);
  l.mid = std::move(mid);
  l.year = year;
  l.team = std::move(team);
  l.pitcher = pitcher;
  l.sb[0] = sb1;
  return l;
}

// A collection in its own scratch folder. The add and read helpers each open the files for the
// length of one call, so what they read back has gone through the disk and not through objects the
// merge used.
class Collection {
 public:
  Collection() : dir_(scratch_.path()) {
    // A stop reported through this DataDir becomes a test failure naming the file, so a test that
    // expects errors needs a DataDir with another handler.
    dir_.set_stop_handler([](const FileDecl& d, const Status& s) {
      ADD_FAILURE() << d.file_name << " stopped: " << s.text();
    });
    // The collection starts with all four files present and empty. The diskette files are left
    // out, so until diskette() is called OpenFiles() ends with kDisketteMissing.
    UpdateFiles f(dir_);
    for (RecordFile* file : {static_cast<RecordFile*>(&f.PLA), static_cast<RecordFile*>(&f.POS),
                             static_cast<RecordFile*>(&f.STA), static_cast<RecordFile*>(&f.TEA)})
      EXPECT_TRUE(IsOk(file->create())) << file->decl().file_name;
  }

  DataDir& dir() { return dir_; }
  const std::string& path() const { return scratch_.path(); }
  bool exists(const std::string& name) const {
    return std::filesystem::exists(scratch_.path() + "/" + name);
  }

  void add_player(int32_t number, std::string_view last, std::string_view first,
                  std::string_view middle, std::string_view nickname = "") {
    CollectionFiles files(path());
    dk::testing::CollectionBuilder(files).AddPlayer(
        {.NAMENUM = number, .LAST = last, .FIRST = first, .MIDDLE = middle, .NICKNAME = nickname});
  }
  void add_line(int32_t number, int32_t year, std::string_view team, int sb1) {
    CollectionFiles files(path());
    dk::testing::CollectionBuilder(files).AddSeason(
        {.NAMENUM = number, .YEAR = year, .TEAM = team, .more = [sb1](StatsRecord& r) {
           // SB1 is narrowed to 16 bits here, so values passed by tests must fit in that range.
           r.SB1 = static_cast<int16_t>(sb1);
         }});
  }
  void add_team(std::string_view location, std::string_view nickname) {
    CollectionFiles files(path());
    dk::testing::CollectionBuilder(files).AddTeam(
        {.LOCATION = location, .NICKNAME = nickname, .MAJORYN = "Y"});
  }
  void add_position(std::string_view name, std::string_view pitcher) {
    CollectionFiles files(path());
    dk::testing::CollectionBuilder(files).Add(files.POS, [&](PositionRecord& r) {
      r.POSITION = name;
      r.PITCHYN = pitcher;
    });
  }

  // The diskette files, as the builder writes them.
  void diskette(std::vector<DisketteLine> lines, std::vector<DisketteTeam> teams = {}) {
    // An empty team list is replaced by one team, so a test that passes none still merges YANKEES
    // into TEAMS.DAT.
    if (teams.empty()) teams = {{"YANKEES", "New York Yankees", true}};
    // WriteDiskette() returns "" on success. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    ASSERT_EQ(WriteDiskette({std::move(lines), std::move(teams)}, path()), "");
  }

  // Opens and merges as the program does; fails the test on any stop.
  MergeResult merge(MergeOptions options = {}) {
    // The order is that of the program: OpenFiles(), then OpenYrstats(), then the merge, which
    // requires all the files to be open. The checks are EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    UpdateFiles f(dir_);
    OpenResult opened = OpenFiles(f);
    EXPECT_EQ(opened.outcome, OpenOutcome::kOpened) << opened.stop_text;
    OpenResult yst = OpenYrstats(f);
    EXPECT_EQ(yst.outcome, OpenOutcome::kOpened) << yst.stop_text;
    MergeResult r = MergeDiskette(f, std::move(options));
    EXPECT_TRUE(IsOk(r.status)) << r.stop_text();
    return r;
  }

  // The result is in order of player number, so players a merge adds come after those that were
  // there before.
  std::vector<Player> players() {
    std::vector<Player> out;
    File<PlayerRecord> pla(kPlayerDecl, dir_);
    EXPECT_TRUE(IsOk(pla.set(PLA::PLA_KEY)));
    while (pla.next().ok())
      out.push_back({pla->NAMENUM, pla->LAST.str(), pla->FIRST.str(), pla->MIDDLE.str(),
                     pla->NICKNAME.str(), pla->POSITION.str(), pla->PITCHYN.str()});
    return out;
  }
  // STATS.DAT in key order; also checks that its keys are current.
  std::vector<Line> lines() {
    std::vector<Line> out;
    File<StatsRecord> sta(kStatsDecl, dir_);
    // Opened explicitly because open() reports stale keys as an error. A merge that appended lines
    // without building their keys at the end would be caught here.
    EXPECT_TRUE(IsOk(sta.open())) << "STATS.DAT keys are not current";
    EXPECT_TRUE(IsOk(sta.set(STA::STA_UNIQUE)));
    while (sta.next().ok()) out.push_back({sta->NAMENUM, sta->YEAR, sta->TEAM.str(), sta->SB1});
    return out;
  }
  // The map holds the location as stored, so a test can see whether the existing spelling was
  // kept.
  std::map<std::string, std::string> teams() {
    std::map<std::string, std::string> out;
    File<TeamsRecord> tea(kTeamsDecl, dir_);
    EXPECT_TRUE(IsOk(tea.set(TEA::TEAM_KEY)));
    while (tea.next().ok()) out[tea->LOCATION.str()] = tea->NICKNAME.str();
    return out;
  }
  std::map<std::string, std::string> positions() {
    std::map<std::string, std::string> out;
    File<PositionRecord> pos(kPositionDecl, dir_);
    EXPECT_TRUE(IsOk(pos.set(POS::POS_KEY)));
    while (pos.next().ok()) out[pos->POSITION.str()] = pos->PITCHYN.str();
    return out;
  }

 private:
  // Must stay declared before dir_, whose initialiser uses the path of this folder; members are
  // constructed in order of declaration.
  ScratchDir scratch_;
  DataDir dir_;
};

// ---- Players, lines, teams, positions ------------------------------------------------------

TEST(StatMerge, MatchesPlayersByNamesWithBlankNicknameOnly) {
  // The merge looks a player up with the nickname left blank. Ruth is found as number 5, while
  // Cobb's record with a nickname does not match, so a second Cobb is created with number 8, one
  // above the highest number 7.
  Collection c;
  c.add_player(5, "Ruth", "George", "Herman");               // any case matches
  c.add_player(7, "COBB", "TYRUS", "RAYMOND", "THE PEACH");  // has a nickname: not matched
  c.diskette({Season("RUTH", "GEORGE", "HERMAN", 1927, "YANKEES", 151),
              Season("COBB", "TYRUS", "RAYMOND", 1927, "ATHLETICS", 134)});
  MergeResult r = c.merge();
  EXPECT_EQ(r.counts.players_added, 1);
  auto players = c.players();
  ASSERT_EQ(players.size(), 3u);
  EXPECT_EQ(players[2], (Player{8, "COBB", "TYRUS", "RAYMOND", "", "OTHER PLAYER", "N"}));
  EXPECT_EQ(c.lines(), (std::vector<Line>{{5, 1927, "YANKEES", 151}, {8, 1927, "ATHLETICS", 134}}));
}

// Checks numbering in an empty collection and in one with gaps, and that two lines of one new
// player create him once.
TEST(StatMerge, NumbersNewPlayersAfterTheHighestNumber) {
  struct Case {
    std::vector<int32_t> existing;
    int32_t first_new;
  };
  // With players 3 and 57 the first new number is 58: the gap between them is not filled.
  const Case cases[] = {{{}, 1}, {{3, 57}, 58}};
  for (const auto& c : cases) {
    Collection col;
    for (int32_t n : c.existing) col.add_player(n, "OLD" + std::to_string(n), "A", "");
    // CCC comes first on purpose: if numbers were given in name order, AAA would get the first
    // one.
    col.diskette({Season("CCC", "C", "", 1993, "YANKEES", 3),
                  Season("AAA", "A", "", 1993, "YANKEES", 1, /*pitcher=*/true),
                  Season("AAA", "A", "", 1994, "YANKEES", 2, /*pitcher=*/true),
                  Season("BBB", "B", "", 1993, "YANKEES", 4)});
    MergeResult r = col.merge();
    EXPECT_EQ(r.counts.players_added, 3);
    EXPECT_EQ(r.counts.lines_added, 4);
    auto players = col.players();
    ASSERT_EQ(players.size(), c.existing.size() + 3);
    // Numbered in the diskette's record order.
    const Player* added = &players[c.existing.size()];
    // The existing players have lower numbers, so the added ones start right after them in the
    // list.
    int32_t n = c.first_new;
    EXPECT_EQ(added[0], (Player{n, "CCC", "C", "", "", "OTHER PLAYER", "N"}));
    EXPECT_EQ(added[1], (Player{n + 1, "AAA", "A", "", "", "PITCHER", "Y"}));
    EXPECT_EQ(added[2], (Player{n + 2, "BBB", "B", "", "", "OTHER PLAYER", "N"}));
    // Two seasons of one new player: one player number, two lines.
    EXPECT_EQ(col.lines(), (std::vector<Line>{{n, 1993, "YANKEES", 3},
                                              {n + 1, 1993, "YANKEES", 1},
                                              {n + 1, 1994, "YANKEES", 2},
                                              {n + 2, 1993, "YANKEES", 4}}));
  }
}

TEST(StatMerge, LeavesLinesAlreadyPresentUnchanged) {
  Collection c;
  c.add_player(5, "RUTH", "GEORGE", "HERMAN");
  c.add_line(5, 1927, "yankees", 99);  // same key in another case
  c.diskette({Season("RUTH", "GEORGE", "HERMAN", 1927, "YANKEES", 151),
              Season("RUTH", "GEORGE", "HERMAN", 1928, "YANKEES", 154)});
  // Player 5 was not created by this merge, so each of his lines is looked up first. The 1927 line
  // is found despite its case and keeps 99, not the diskette's 151; the 1928 line is not found and
  // is appended.
  MergeResult r = c.merge();
  EXPECT_EQ(r.counts.lines_present, 1);
  EXPECT_EQ(r.counts.lines_added, 1);
  EXPECT_EQ(c.lines(), (std::vector<Line>{{5, 1927, "yankees", 99}, {5, 1928, "YANKEES", 154}}));
}

TEST(StatMerge, TheSearchFindsWhatAMergeAddedAtItsNextSearch) {
  Collection c;
  c.add_player(5, "RUTH", "GEORGE", "HERMAN");
  // One index object serves the searches before and after the merge, so the later hits show that
  // it notices changes to the files by itself.
  SearchIndex index(c.path());
  auto found = [&](std::string_view query) {
    SearchPage page;
    EXPECT_TRUE(IsOk(index.search(query, 0, 10, &page))) << query;
    std::vector<std::string> hits;
    for (const SearchHit& h : page.hits)
      hits.push_back(std::string(h.kind->kind) + " " + h.description);
    return hits;
  };
  ASSERT_EQ(found("ruth").size(), 1u);  // the index is made before the merge
  c.diskette({Season("RUTH", "GEORGE", "HERMAN", 1928, "YANKEES", 154),
              Season("GEHRIG", "LOU", "", 1928, "YANKEES", 154)},
             {{"YANKEES", "New York Yankees", true}});
  ASSERT_TRUE(IsOk(c.merge().status));
  EXPECT_EQ(found("ruth 1928"),
            (std::vector<std::string>{"SEASON 1928 RUTH, GEORGE HERMAN  YANKEES"}));
  // A new player gives two hits, one for his PLAYER record and one for his season line.
  EXPECT_EQ(found("gehrig"), (std::vector<std::string>{"PLAYER GEHRIG, LOU  OTHER PLAYER",
                                                       "SEASON 1928 GEHRIG, LOU  YANKEES"}));
  EXPECT_EQ(found("new york yankees"),
            (std::vector<std::string>{"CODE YANKEES, New York Yankees"}));
}

// With an empty TEAMS.DAT the merge copies each team without a lookup; otherwise it looks up the
// location first. In the second block "YANKEES" matches "Yankees" whatever the case, so only
// BRAVES is added and the old nickname stays.
TEST(StatMerge, TeamsAllIntoAnEmptyFileElseOnlyTheMissingOnes) {
  const std::vector<DisketteTeam> teams = {{"BRAVES", "Atlanta Braves", true},
                                           {"YANKEES", "New York Yankees", true}};
  {
    Collection c;
    c.diskette({}, teams);
    EXPECT_EQ(c.merge().counts.teams_added, 2);
    EXPECT_EQ(c.teams(), (std::map<std::string, std::string>{{"BRAVES", "Atlanta Braves"},
                                                             {"YANKEES", "New York Yankees"}}));
  }
  {
    Collection c;
    c.add_team("Yankees", "Bronx Bombers");  // kept as it is
    c.diskette({}, teams);
    EXPECT_EQ(c.merge().counts.teams_added, 1);
    EXPECT_EQ(c.teams(), (std::map<std::string, std::string>{{"BRAVES", "Atlanta Braves"},
                                                             {"Yankees", "Bronx Bombers"}}));
  }
}

// PITCHER exists with the wrong flag and is corrected in place, which does not count as an
// addition; OTHER PLAYER is the one added. CATCHER shows that other positions are left alone.
TEST(StatMerge, MakesSureOfBothPositionsAndTheirFlags) {
  Collection c;
  c.add_position("PITCHER", "N");
  c.add_position("CATCHER", "N");
  c.diskette({});
  EXPECT_EQ(c.merge().counts.positions_added, 1);
  EXPECT_EQ(c.positions(), (std::map<std::string, std::string>{
                               {"CATCHER", "N"}, {"OTHER PLAYER", "N"}, {"PITCHER", "Y"}}));
}

TEST(StatMerge, RemovesTheDisketteAndRebuildsStatsKeys) {
  Collection c;
  c.diskette({Season("AAA", "A", "", 1993, "YANKEES", 1)});
  ASSERT_TRUE(c.exists("YRSTATS.DAT"));
  c.merge();
  EXPECT_FALSE(c.exists("YRSTATS.DAT"));
  EXPECT_FALSE(c.exists("UPTEAMS.DAT"));
  EXPECT_EQ(c.lines().size(), 1u);  // opens without 46

  // A second run finds no diskette.
  UpdateFiles f(c.dir());
  // The four collection files open first, so reaching kDisketteMissing with UPTEAMS.DAT also shows
  // that the merge left them all openable.
  OpenResult again = OpenFiles(f);
  EXPECT_EQ(again.outcome, OpenOutcome::kDisketteMissing);
  EXPECT_EQ(again.file, &kUpteamsDecl);
}

TEST(StatMerge, RepeatedDisketteLinesKeepTheFirstAndAreCounted) {
  Collection c;
  // Provides UPTEAMS.DAT; the YRSTATS.DAT written with it is replaced below.
  c.diskette({});
  {
    // A diskette that breaks its own key: written without key updates.
    File<YrstatsRecord> yst(kYrstatsDecl, c.dir());
    ASSERT_TRUE(IsOk(yst.create()));
    // append() does not check the unique key, so three lines with the same player, year and team
    // can be stored.
    for (int sb1 : {10, 20, 30}) {
      yst.clear();
      FillYrstats(Season("AAA", "A", "", 1993, "YANKEES", sb1), yst.rec());
      ASSERT_TRUE(IsOk(yst.append()));
    }
    yst.clear();
    FillYrstats(Season("AAA", "A", "", 1993, "TIGERS", 40), yst.rec());  // another team
    ASSERT_TRUE(IsOk(yst.append()));
  }
  UpdateFiles f(c.dir());
  ASSERT_EQ(OpenFiles(f).outcome, OpenOutcome::kOpened);
  // Rebuilding these keys meets the repeated value, and the file must still count as open because
  // the merge reads it in record order.
  OpenResult yst = OpenYrstats(f);
  ASSERT_EQ(yst.outcome, OpenOutcome::kOpened) << yst.stop_text;
  MergeResult r = MergeDiskette(f);
  ASSERT_TRUE(IsOk(r.status)) << r.stop_text();
  // The line with 10 is stored and those with 20 and 30 are skipped. The TIGERS line has another
  // key and is added for the same player, number 1.
  EXPECT_EQ(r.counts.repeats_skipped, 2);
  EXPECT_EQ(r.counts.lines_added, 2);
  EXPECT_EQ(c.lines(), (std::vector<Line>{{1, 1993, "TIGERS", 40}, {1, 1993, "YANKEES", 10}}));
}

TEST(StatMerge, ProgressNamesTheLineAndIsThrottledByTime) {
  Collection c;
  std::vector<DisketteLine> lines;
  for (int k = 0; k < 10; ++k)
    lines.push_back(Season("LAST" + std::to_string(k), "FIRST", "", 1990 + k, "YANKEES", k));
  c.diskette(lines);

  // A clock that moves 10 ms per reading: with 40 ms between reports, every
  // fourth line is shown, starting with the first, and the last at the end.
  auto now = std::chrono::steady_clock::time_point{};
  ProgressThrottle throttle(std::chrono::milliseconds(40), [&] {
    now += std::chrono::milliseconds(10);
    return now;
  });
  std::vector<std::pair<std::string, int32_t>> shown;
  MergeOptions options{
      .progress = [&](std::string_view name, int32_t year) { shown.emplace_back(name, year); },
      .throttle = throttle};
  c.merge(std::move(options));
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, int32_t>>{{"LAST0, FIRST", 1990},
                                                                 {"LAST4, FIRST", 1994},
                                                                 {"LAST8, FIRST", 1998},
                                                                 {"LAST9, FIRST", 1999}}));
}

// ---- Opening the files ------------------------------------------------------------------------

TEST(StatMergeOpen, TellsWhichFileIsMissingOrBroken) {
  {
    // No diskette is needed here: STATS.DAT is tried before UPTEAMS.DAT, and opening ends at the
    // first missing file.
    Collection c;
    std::filesystem::remove(c.path() + "/STATS.DAT");
    UpdateFiles f(c.dir());
    OpenResult r = OpenFiles(f);
    EXPECT_EQ(r.outcome, OpenOutcome::kCollectionMissing);
    EXPECT_EQ(r.file, &kStatsDecl);
  }
  {
    Collection c;
    c.diskette({});
    std::filesystem::remove(c.path() + "/YRSTATS.DAT");
    UpdateFiles f(c.dir());
    // OpenFiles() does not touch YRSTATS.DAT, so its absence shows only in OpenYrstats().
    EXPECT_EQ(OpenFiles(f).outcome, OpenOutcome::kOpened);
    OpenResult r = OpenYrstats(f);
    EXPECT_EQ(r.outcome, OpenOutcome::kDisketteMissing);
    EXPECT_EQ(r.file, &kYrstatsDecl);
  }
  {
    Collection c;
    c.diskette({});
    std::filesystem::remove(c.path() + "/POSITION.DAT");
    // The file exists but is not a database, so the outcome is kStop and not kCollectionMissing.
    // The temporary stream is closed at the end of the statement, before the file is opened.
    std::ofstream(c.path() + "/POSITION.DAT") << "not a data file at all, just some text\n";
    UpdateFiles f(c.dir());
    OpenResult r = OpenFiles(f);
    EXPECT_EQ(r.outcome, OpenOutcome::kStop);
    EXPECT_EQ(r.stop_text.rfind("POSITION: ", 0), 0u) << r.stop_text;
    EXPECT_GT(r.stop_text.size(), std::string("POSITION: ").size());
  }
}

TEST(StatMergeOpen, RebuildsStaleKeysAndCallsTheHooks) {
  Collection c;
  c.diskette({});
  {
    File<StatsRecord> sta(kStatsDecl, c.dir());
    sta->NAMENUM = 1;
    ASSERT_TRUE(IsOk(sta.append()));  // leaves the keys stale
  }
  std::vector<std::string> calls;
  RebuildHooks hooks{
      .before = [&](const FileDecl& d) { calls.push_back("before " + std::string(d.file_name)); },
      .after = [&](const FileDecl& d) { calls.push_back("after " + std::string(d.file_name)); }};
  UpdateFiles f(c.dir());
  EXPECT_EQ(OpenFiles(f, hooks).outcome, OpenOutcome::kOpened);
  // Only the file with stale keys is rebuilt; the hooks are not called for files that open
  // normally.
  EXPECT_EQ(calls, (std::vector<std::string>{"before STATS.DAT", "after STATS.DAT"}));
  f.STA.close();
  // lines() opens STATS.DAT anew and expects current keys, so the rebuild must have lasted beyond
  // the handle that made it.
  EXPECT_EQ(c.lines().size(), 1u);
}

// ---- A run killed in the middle
// -------------------------------------------------------------------

std::vector<DisketteLine> ManyLines(int players, int years) {
  // Lines run year by year, so the first `players` lines bring all the players and later years
  // meet known ones. Player 3 in the second year gets 1981, YANKEES, sb1 4 and is a pitcher.
  std::vector<DisketteLine> lines;
  for (int y = 0; y < years; ++y)
    for (int p = 0; p < players; ++p)
      lines.push_back(Season("PLAYER" + std::to_string(100000 + p), "FIRST", "", 1980 + y,
                             p % 2 ? "YANKEES" : "TIGERS", p + y, p % 3 == 0));
  return lines;
}

// Every season line names a player of PLAYER.DAT.
void ExpectNoOrphans(Collection& c) {
  std::set<int32_t> numbers;
  for (const auto& p : c.players()) numbers.insert(p.number);
  File<StatsRecord> sta(kStatsDecl, c.dir());
  Status opened = sta.open();
  // A merge stopped before its final key build leaves stale keys, which is allowed; they are
  // rebuilt here so that the lines can be read.
  if (opened.is(ErrorCode::kRebuildKeys)) opened = sta.build();
  ASSERT_TRUE(IsOk(opened)) << opened.text();
  ASSERT_TRUE(IsOk(sta.set_record_order()));
  while (sta.next().ok()) EXPECT_TRUE(numbers.count(sta->NAMENUM)) << "line of " << sta->NAMENUM;
}

// Checks a finished merge of ManyLines(players, years) into an empty collection.
void ExpectComplete(Collection& c, int players, int years) {
  auto all = c.players();
  ASSERT_EQ(all.size(), static_cast<size_t>(players));
  std::map<std::string, int32_t> number_of;
  for (size_t k = 0; k < all.size(); ++k) {
    // Numbers must run from 1 without a gap even after a stopped run, so a player is neither lost
    // nor created twice.
    EXPECT_EQ(all[k].number, static_cast<int32_t>(k + 1));  // no gaps, no repeats
    number_of[all[k].last] = all[k].number;
  }
  auto lines = c.lines();  // the keys were rebuilt: no line is there twice
  ASSERT_EQ(lines.size(), static_cast<size_t>(players * years));
  std::set<std::tuple<int32_t, int32_t, int>> have;
  // Comparing number, year and sb1 shows that each line hangs on the right player, which the count
  // of lines alone would not.
  for (const auto& l : lines) have.insert({l.number, l.year, l.sb1});
  for (const auto& l : ManyLines(players, years))
    EXPECT_TRUE(have.count({number_of[l.last], l.year, l.sb[0]})) << l.last << " " << l.year;
}

TEST(StatMerge, KilledRunLeavesAConsistentCollectionAndARerunCompletesIt) {
  const int kPlayers = 600, kYears = 5;
  // Times one undisturbed merge, with opening the files but without writing the diskette, to place
  // the kills below.
  auto full_run = [&] {
    Collection c;
    c.diskette(ManyLines(kPlayers, kYears));
    auto start = std::chrono::steady_clock::now();
    // 600 players over 5 years make 3000 lines, so batches of 200 give 15 commits for a kill to
    // fall between or into.
    c.merge({.progress = {}, .throttle = ProgressThrottle(), .batch_lines = 200});
    return std::chrono::steady_clock::now() - start;
  };
  auto duration = full_run();
  int interrupted = 0;

  for (int tenth : {1, 3, 5, 7, 9}) {
    SCOPED_TRACE("killed after " + std::to_string(tenth) + "/10 of a run");
    Collection c;
    c.diskette(ManyLines(kPlayers, kYears));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      UpdateFiles f(c.dir());
      if (OpenFiles(f).outcome == OpenOutcome::kOpened &&
          OpenYrstats(f).outcome == OpenOutcome::kOpened)
        (void)MergeDiskette(f,
                            {.progress = {}, .throttle = ProgressThrottle(), .batch_lines = 200});
      // Ends the child without running destructors or exit handlers: its copies of the collection
      // and the test framework must not act on the folder the parent goes on using.
      _exit(0);
    }
    // If the full run took 500 ms, the kill for 3 tenths comes after 150 ms.
    std::this_thread::sleep_for(duration * tenth / 10);
    kill(child, SIGKILL);
    int status = 0;
    // Reaps the child, so its file locks are gone before the parent opens the same files.
    waitpid(child, &status, 0);

    // Whatever the child got to, every line it left belongs to a player, and
    // the rerun brings the collection to the state of a run never stopped.
    if (c.exists("UPTEAMS.DAT")) {
      // The merge removes UPTEAMS.DAT only after the lines and their keys are stored, so its
      // presence means the run was not finished. Without it there is nothing to rerun, and the
      // collection must already be complete.
      ++interrupted;
      ExpectNoOrphans(c);
      c.merge();
    }
    ExpectComplete(c, kPlayers, kYears);
  }
  // The kills depend on timing and one may come after the child has ended, so three of the five
  // must hit an unfinished run.
  EXPECT_GE(interrupted, 3) << "the kills came too late to test anything";
}

// ---- Failing storage ------------------------------------------------------------------------

TEST(StatMerge, EveryFailedWriteEndsInAnErrorAndARerunCompletes) {
  // 30 players over 3 years make 90 lines: four full batches of 20 and a last one of 10. The
  // players are created in the first two, so failures hit batches with and without new players.
  const int kPlayers = 30, kYears = 3;
  const MergeOptions options{.progress = {}, .throttle = ProgressThrottle(), .batch_lines = 20};
  using dk::testing::FaultVfs;
  FaultVfs vfs;
  auto merge_through_vfs = [&](Collection& c, int64_t fail_from) {
    // A second DataDir on the same folder carries the faults. The rerun and the checks go through
    // the collection's own DataDir and write normally.
    DataDir faulty(c.path());
    faulty.set_sqlite_vfs(vfs.name());
    // Errors are expected here, so this handler ignores the stops that the collection's own would
    // turn into test failures.
    faulty.set_stop_handler([](const FileDecl&, const Status&) {});
    UpdateFiles f(faulty);
    EXPECT_EQ(OpenFiles(f).outcome, OpenOutcome::kOpened);
    EXPECT_EQ(OpenYrstats(f).outcome, OpenOutcome::kOpened);
    // Armed after the files are open, so write number 1 is the first of the merge. It is disarmed
    // again before `f` is destroyed, so closing what is still open does not fail.
    vfs.fail_from(fail_from, FaultVfs::Calls::kWrites);
    MergeResult r = MergeDiskette(f, options);
    vfs.fail_from(0, FaultVfs::Calls::kWrites);
    return r;
  };

  int64_t writes = 0;
  {
    Collection c;
    c.diskette(ManyLines(kPlayers, kYears));
    vfs.fail_from(0, FaultVfs::Calls::kWrites);
    MergeResult clean = merge_through_vfs(c, 0);
    ASSERT_TRUE(IsOk(clean.status)) << clean.stop_text();
  }
  {
    // Count the writes of a clean run (fail_from(0) resets the count).
    Collection c;
    c.diskette(ManyLines(kPlayers, kYears));
    // The merge is spelled out here because merge_through_vfs() resets the count before it
    // returns.
    DataDir counted(c.path());
    counted.set_sqlite_vfs(vfs.name());
    UpdateFiles f(counted);
    ASSERT_EQ(OpenFiles(f).outcome, OpenOutcome::kOpened);
    ASSERT_EQ(OpenYrstats(f).outcome, OpenOutcome::kOpened);
    vfs.fail_from(0, FaultVfs::Calls::kWrites);
    ASSERT_TRUE(IsOk(MergeDiskette(f, options).status));
    writes = vfs.calls();
  }
  ASSERT_GT(writes, 0);

  // The Nth write fails, for N spread over the whole run.
  const int64_t step = std::max<int64_t>(1, writes / 50);
  int failures = 0;
  // With 220 writes the step is 4, so N runs 1, 5, 9 up to 217, which makes 55 runs. Each starts
  // from a new collection, so failures do not add up.
  for (int64_t n = 1; n <= writes; n += step) {
    SCOPED_TRACE("writes fail from number " + std::to_string(n) + " of " + std::to_string(writes));
    Collection c;
    c.diskette(ManyLines(kPlayers, kYears));
    MergeResult r = merge_through_vfs(c, n);
    // A write that fails after everything is safe (a checkpoint when a file
    // is closed) may end in success; whatever is reported as success must be
    // complete, which the check below shows.
    if (!r.status.ok()) {
      ++failures;
      // A failure must name its file, since the stop message begins with that file's label; the
      // next check reads it.
      ASSERT_NE(r.file, nullptr);
      EXPECT_EQ(r.stop_text().rfind(std::string(r.file->label), 0), 0u) << r.stop_text();
    }
    // A failure before the diskette's removal leaves it in place for a rerun.
    if (c.exists("YRSTATS.DAT") && c.exists("UPTEAMS.DAT")) c.merge(options);
    // Applies to all outcomes: a reported success, a failure followed by a rerun, and a failure
    // during the removal, when the lines and keys are already stored.
    ExpectComplete(c, kPlayers, kYears);
  }
  // From 50 writes up the loop makes at least 50 runs, so this leaves room for a few late failures
  // that end in success.
  EXPECT_GT(failures, 40) << "the failing writes were not noticed";
}

}  // namespace
}  // namespace dk::yearload
