/*
 * Checks the season import at two levels: the naming and arithmetic rules called directly, then
 * ImportSeasons run on CSV files written to a scratch directory. The import tests share a small
 * People.csv and Teams.csv, to which each test adds its own batting and pitching rows; a test that
 * needs other content rewrites a file before it imports. Results are read from the returned
 * diskette or, for bad input, compared with the exact error text. The last import test runs on
 * real seasons and is skipped when that data is not on the machine.
 */
#include "yearload/season_import.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "runtime/text/csv_reader.h"
#include "yearload/test_files.h"

namespace dk::yearload {
namespace {

// ---- Rules -----------------------------------------------------------------------

TEST(SeasonImport, MiddleNameIsWhatTheGivenNamesHoldBesideTheFirstName) {
  struct Case {
    const char* first;
    const char* given;
    const char* want;
  };
  // The first name is matched as whole words, wherever they stand in the given names. "J. T."
  // shares no word with "Joseph Timothy", so the fallback drops "Joseph" and leaves "Timothy"; the
  // same fallback leaves nothing of "Christian", which is a single word.
  const Case cases[] = {
      {"Kurt", "Kurt Thomas", "Thomas"},      // first name leads the given names
      {"Jim", "James Anthony", "Anthony"},    // familiar form of the first given name
      {"Kyle", "Lawrence Kyle", "Lawrence"},  // goes by his second given name
      {"Pedro", "Pedro", ""},                 // nothing beside the first name
      {"Chris", "Christian", ""},             // one given name, another form of it
      {"Bobby", "Roberto Martin Antonio", "Martin Antonio"},
      {"J. T.", "Joseph Timothy", "Timothy"},
      {"Juan Carlos", "Juan Carlos Perez", "Perez"},
      {"Joe", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MiddleName(c.first, c.given), c.want) << c.first << " / " << c.given;
}

TEST(SeasonImport, FieldTextUpperCasesInThePcSetAndCuts) {
  EXPECT_EQ(FieldText("Abbott", 20), "ABBOTT");
  // The first 15 characters are "Roberto Martin " with its blank, so the result is 14 long: the
  // cut comes before trailing blanks are dropped.
  EXPECT_EQ(FieldText("Roberto Martin Antonio", 15), "ROBERTO MARTIN");  // trailing blank dropped
  // The literal is split because a hex escape takes every hex digit after it: "\xA4a" in one piece
  // would be read as a single, too large character code. The size of 3 is exactly the length of
  // the name, so nothing is cut.
  EXPECT_EQ(FieldText("Pe\xA4"
                      "a",
                      3),
            "PE\xA5");  // n tilde to N tilde, as a form's upper-case field stores it
  EXPECT_EQ(FieldText("Jos\x82", 20), "JOS\x90");
}

TEST(SeasonImport, AccentedNamesArriveInThePcSetAndUnheldCharactersAreRefused) {
  ScratchDir dir;
  dir.write("Teams.csv", "yearID,lgID,teamID,name\n1993,AL,NYA,New York Yankees\n");
  dir.write("Batting.csv", "playerID,yearID,stint,teamID,lgID,G,AB,R,H,2B,3B,HR,RBI,SB,CS,BB,SO\n"
                           "penato01,1993,1,NYA,AL,5,5,0,0,0,0,0,0,0,0,0,0\n");
  // A header without rows is valid input here: the batting row alone is enough for 1993 to count
  // as found.
  dir.write("Pitching.csv", "playerID,yearID,stint,teamID,lgID,W,L,G,GS,CG,SHO,SV,IPouts,H,ER,HR,"
                            "BB,SO,R\n");
  // The CSV is UTF-8, two bytes for each accented letter, while the diskette holds one byte of the
  // PC set. The literal is split before "a" so that the letter does not join the hex escape.
  dir.write("People.csv",
            "playerID,nameFirst,nameLast,nameGiven\n"
            "penato01,Tony,Pe\xC3\xB1"
            "a,Antonio Jos\xC3\xA9 Tony\n");
  auto r = ImportSeasons(dir.path(), {1993});
  // Comparing the text rather than ok() prints the message on failure. ASSERT stops the test here,
  // before lines[0] would be read from an empty vector.
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.diskette.lines.size(), 1u);
  EXPECT_EQ(r.diskette.lines[0].last, "PE\xA5"
                                      "A");
  // The first name "Tony" is the last of the three given names, and is taken out there; "Antonio"
  // stays although it leads.
  EXPECT_EQ(r.diskette.lines[0].mid, "ANTONIO JOS\x90");

  dir.write("People.csv",
            "playerID,nameFirst,nameLast,nameGiven\n"
            "penato01,Tony,\xC5\x81uk,Tony\n");
  r = ImportSeasons(dir.path(), {1993});
  EXPECT_EQ(r.error,
            "People.csv: line 2: column nameLast: \"\xC5\x81uk\" holds \xC5\x81, which the "
            "collection's character set cannot hold");
}

TEST(SeasonImport, CardTeamNameIsTheClubNickname) {
  struct Case {
    const char* full;
    const char* want;
  };
  // Only a colour or "Devil" brings the word before along: "Tampa Bay Devil Rays" keeps two words,
  // "St. Louis Cardinals" one. A name of one word is its own nickname, and an empty name stays
  // empty.
  const Case cases[] = {{"Atlanta Braves", "BRAVES"},
                        {"Boston Red Sox", "RED SOX"},
                        {"Chicago White Sox", "WHITE SOX"},
                        {"Toronto Blue Jays", "BLUE JAYS"},
                        {"Tampa Bay Devil Rays", "DEVIL RAYS"},
                        {"St. Louis Cardinals", "CARDINALS"},
                        {"Athletics", "ATHLETICS"},
                        {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(CardTeamName(c.full), c.want) << c.full;
}

TEST(SeasonImport, AveragesTheFieldsCannotHoldAreStoredAsTheirLargestValue) {
  struct Case {
    int64_t num, den, want;
  };
  // Exact halves round up: 1/2000 is .0005 and gives 1, 1997/2000 is .9985 and gives 999. The
  // limit must be applied after rounding, because 1999/2000 is below 1 but rounds to 1000. 4/1 is
  // the slugging average of a home run in a single at bat.
  const Case averages[] = {
      {0, 0, 0},         {1, 3, 333}, {2, 3, 667},       {287, 1000, 287},
      {1, 1, 999},       {4, 1, 999}, {1999, 2000, 999},  // .9995 rounds to 1.000
      {1997, 2000, 999}, {1, 2000, 1}};
  for (const auto& c : averages)
    EXPECT_EQ(AverageScaled(c.num, c.den), c.want) << c.num << "/" << c.den;

  // 27 * 65 / 633 is 2.772, stored as 277. The last two large cases lie on either side of the
  // limit of 999.99: 27 * 37 is 999 and fits, 27 * 38 is 1026 and does not.
  const Case eras[] = {{65, 633, 277},  // 2.77 over 211 innings
                       {0, 0, 0},       // never pitched an out, no runs
                       {1, 0, 99999},   // earned runs without an out: no finite average
                       {38, 1, 99999},  // 1026.00 does not fit DECIMAL(3,2)
                       {37, 1, 99900},  // 999.00 fits
                       {0, 27, 0}};
  for (const auto& c : eras) EXPECT_EQ(EraScaled(c.num, c.den), c.want) << c.num << "/" << c.den;
}

TEST(SeasonImport, NamesThatWouldCollideAreToldApartByTheLaterIds) {
  // smithjo02 stands before smithjo01 on purpose: the name must go to the lowest id, not to the
  // first entry, or the order of rows in People.csv would decide who is renamed.
  std::vector<PersonName> people = {
      {"smithjo02", "SMITH", "JOHN", "HENRY"},
      {"smithjo01", "SMITH", "JOHN", "HENRY"},
      {"smithjo03", "SMITH", "JOHN", "HENRY"},
      {"smithja01", "SMITH", "JAMES", ""},
      {"smithja02", "SMITH", "JAMES", ""},
      {"jonesbo01", "JONES", "BOB", "ALEXANDER HAMILTON"},
      {"jonesbo02", "JONES", "BOB", "ALEXANDER HAMILTON"},
  };
  DisambiguateNames(people);
  EXPECT_EQ(people[1].mid, "HENRY");  // lowest id keeps the name
  // "HENRY", a blank and the id of nine characters fill the 15 of the field exactly, so nothing is
  // cut here.
  EXPECT_EQ(people[0].mid, "HENRY SMITHJO02");
  EXPECT_EQ(people[2].mid, "HENRY SMITHJO03");
  EXPECT_EQ(people[3].mid, "");
  // With a blank middle name the id stands alone, without a leading blank.
  EXPECT_EQ(people[4].mid, "SMITHJA02");
  EXPECT_EQ(people[6].mid, "ALEXA JONESBO02");  // middle name cut to make room
  std::set<std::string> distinct;
  // The bars keep the three names apart in the key, so that a letter moving from one name to the
  // next cannot make two different players look equal.
  for (const auto& p : people) distinct.insert(p.last + "|" + p.first + "|" + p.mid);
  EXPECT_EQ(distinct.size(), people.size());
}

// ---- Imports of small fixtures -------------------------------------------------------

const char kPeople[] =
    "playerID,birthYear,nameFirst,nameLast,nameGiven\n"
    "abbotji01,1967,Jim,Abbott,James Anthony\n"
    "ruthba01,1895,Babe,Ruth,George Herman\n"
    "smithjo01,1960,John,Smith,John\n"
    "smithjo02,1961,John,Smith,John\n"
    "tradeto01,1970,Tom,Trader,Thomas Lee\n";
// The 1993 rows cover two major clubs and one of a league that is not counted as major. The 1992
// row lets a test ask for a second season. The park column, like birthYear in People.csv, is
// extra: other tests leave it out and import just as well.
const char kTeams[] =
    "yearID,lgID,teamID,name,park\n"
    "1993,AL,NYA,New York Yankees,Yankee Stadium\n"
    "1993,AL,BOS,Boston Red Sox,Fenway\n"
    "1993,NA,OLD,Old Town Reds,Field\n"
    "1992,AL,NYA,New York Yankees,Yankee Stadium\n";
const char kBattingHeader[] =
    "playerID,yearID,stint,teamID,lgID,G,AB,R,H,2B,3B,HR,RBI,SB,CS,BB,SO\n";
// IPouts counts outs, not innings, so 643 stands for 214 innings and one out.
const char kPitchingHeader[] =
    "playerID,yearID,stint,teamID,lgID,W,L,G,GS,CG,SHO,SV,IPouts,H,ER,HR,BB,SO,R\n";

struct Fixture {
  ScratchDir dir;
  Fixture(const std::string& batting, const std::string& pitching) {
    dir.write("People.csv", kPeople);
    dir.write("Teams.csv", kTeams);
    dir.write("Batting.csv", kBattingHeader + batting);
    dir.write("Pitching.csv", kPitchingHeader + pitching);
  }
};

// Finds a line by last name, middle name and year; the first name is not compared, so the first
// match wins when only that differs. The pointer leads into d.lines and holds only as long as that
// diskette does. Tests check it for null before using it.
const DisketteLine* Find(const Diskette& d, const std::string& last, const std::string& mid,
                         int year) {
  for (const auto& l : d.lines)
    if (l.last == last && l.mid == mid && l.year == year) return &l;
  return nullptr;
}

TEST(SeasonImport, SumsStintsAndTakesTheTeamOfMostGames) {
  Fixture f(
      "tradeto01,1993,1,NYA,AL,40,100,10,30,5,1,2,12,3,0,8,20\n"
      "tradeto01,1993,2,BOS,AL,60,200,20,50,10,2,8,30,1,0,12,40\n"
      "tradeto01,1993,3,NYA,AL,30,50,5,10,1,0,0,4,0,0,2,5\n",
      "");
  auto r = ImportSeasons(f.dir.path(), {1993});
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.diskette.lines.size(), 1u);
  const auto& l = r.diskette.lines[0];
  EXPECT_EQ(l.last, "TRADER");
  EXPECT_EQ(l.first, "TOM");
  EXPECT_EQ(l.mid, "LEE");
  EXPECT_FALSE(l.pitcher);
  EXPECT_EQ(l.team, "YANKEES");  // 70 games for New York against 60 for Boston
  // Other-player order: G, AB, R, H, 2B, 3B, HR, RBI, SB, BB, SO. CS has no place, so 4 steals are
  // followed by 22 walks.
  EXPECT_EQ(l.sb, (std::array<int, 11>{130, 350, 35, 90, 16, 3, 10, 46, 4, 22, 65}));
  // Averages come from the summed counts, not from the stints: the mean of .300, .250 and .200
  // would be 250.
  EXPECT_EQ(l.avg_scaled, 257);  // 90 / 350
  EXPECT_EQ(l.slg_scaled, 406);  // total bases 90 + 16 + 2 * 3 + 3 * 10 = 142, over 350
}

TEST(SeasonImport, OnATieTheEarlierStintsTeamIsTaken) {
  // Stint 2 comes first in the file; stint 1 is met in the pitching file only.
  Fixture f("tradeto01,1993,2,BOS,AL,12,0,0,0,0,0,0,0,0,0,0,0\n",
            "tradeto01,1993,1,NYA,AL,0,0,12,0,0,0,0,30,5,2,1,3,4,2\n");
  auto r = ImportSeasons(f.dir.path(), {1993});
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.diskette.lines.size(), 1u);
  // Both stints have 12 games. The games of stint 1 come from the pitching row alone, and it wins
  // although Boston's row is read first.
  EXPECT_EQ(r.diskette.lines[0].team, "YANKEES");
}

TEST(SeasonImport, PitcherWhenHalfHisGamesWerePitched) {
  Fixture f(
      "abbotji01,1993,1,NYA,AL,32,0,0,0,0,0,0,0,0,0,0,0\n"
      "ruthba01,1993,1,BOS,AL,100,300,50,90,20,5,11,60,5,0,40,50\n"
      "smithjo01,1993,1,BOS,AL,20,10,1,2,0,0,0,1,0,0,0,5\n",
      "abbotji01,1993,1,NYA,AL,11,14,32,32,4,1,0,643,221,104,22,73,95,115\n"
      "ruthba01,1993,1,BOS,AL,2,1,49,3,1,0,0,60,15,6,1,5,10,7\n"
      "smithjo01,1993,1,BOS,AL,1,0,10,0,0,0,2,30,9,3,0,4,8,4\n");
  auto r = ImportSeasons(f.dir.path(), {1993});
  ASSERT_TRUE(r.ok()) << r.error;
  const auto* abbott = Find(r.diskette, "ABBOTT", "ANTHONY", 1993);
  ASSERT_TRUE(abbott);
  EXPECT_TRUE(abbott->pitcher);
  // Pitcher order: W, L, G, CG, SV, H, R, ER, BB, SO, SHO. This is not the column order of the
  // CSV; GS and the outs go to fields of their own, and home runs allowed are not among these.
  EXPECT_EQ(abbott->sb, (std::array<int, 11>{11, 14, 32, 4, 0, 221, 115, 104, 73, 95, 1}));
  EXPECT_EQ(abbott->innings, 214);  // 643 outs: 214 innings and 1 out
  EXPECT_EQ(abbott->outs, 1);
  EXPECT_EQ(abbott->games_started, 32);
  EXPECT_EQ(abbott->era_scaled, 437);  // 27 * 104 / 643 = 4.367
  EXPECT_EQ(abbott->avg_scaled, 0);

  const auto* ruth = Find(r.diskette, "RUTH", "HERMAN", 1993);  // 49 of 100 games pitched
  ASSERT_TRUE(ruth);
  EXPECT_FALSE(ruth->pitcher);
  // sb[0] holds games for him, where a pitcher's line has wins (he won 2).
  EXPECT_EQ(ruth->sb[0], 100);
  // His 6 earned runs in 60 outs would make 2.70, but the line of another player carries no
  // pitching average.
  EXPECT_EQ(ruth->era_scaled, 0);

  const auto* smith = Find(r.diskette, "SMITH", "", 1993);  // 10 of 20 games pitched
  ASSERT_TRUE(smith);
  // Exactly half is enough. The blank middle name finds him because smithjo01 has the lower id of
  // the two John Smiths.
  EXPECT_TRUE(smith->pitcher);
}

TEST(SeasonImport, PlayersWithEqualNamesBothArrive) {
  Fixture f(
      "smithjo01,1993,1,BOS,AL,20,10,1,2,0,0,0,1,0,0,0,5\n"
      "smithjo02,1993,1,NYA,AL,30,40,1,9,0,0,0,1,0,0,0,5\n",
      "");
  auto r = ImportSeasons(f.dir.path(), {1993});
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.diskette.lines.size(), 2u);
  EXPECT_TRUE(Find(r.diskette, "SMITH", "", 1993));
  const auto* other = Find(r.diskette, "SMITH", "SMITHJO02", 1993);
  ASSERT_TRUE(other);
  // The 30 games show that the line under the changed name is that of smithjo02 and that the two
  // were not swapped.
  EXPECT_EQ(other->sb[0], 30);
}

TEST(SeasonImport, TeamsOfTheSeasonsWithNicknameAndLeagueFlag) {
  Fixture f("ruthba01,1993,1,BOS,AL,1,1,0,0,0,0,0,0,0,0,0,0\n", "");
  auto r = ImportSeasons(f.dir.path(), {1993});
  ASSERT_TRUE(r.ok()) << r.error;
  // All three 1993 clubs arrive, though only Boston is named by a batting row: the teams come from
  // Teams.csv, not from the lines.
  ASSERT_EQ(r.diskette.teams.size(), 3u);
  const auto& t = r.diskette.teams;  // by location
  // "RED SOX" sorts before "REDS" because a blank is lower than a letter.
  EXPECT_EQ(t[0].location, "RED SOX");
  EXPECT_EQ(t[0].nickname, "Boston Red Sox");
  EXPECT_TRUE(t[0].major);
  EXPECT_EQ(t[1].location, "REDS");
  EXPECT_FALSE(t[1].major);  // NA is not counted as a major league
  EXPECT_EQ(t[2].location, "YANKEES");
}

TEST(SeasonImport, ClubsOfOneSeasonWithOneNicknameKeepTheirFullNames) {
  Fixture f(
      "ruthba01,1884,1,WS7,UA,5,5,0,0,0,0,0,0,0,0,0,0\n"
      "abbotji01,1884,1,WS8,AA,5,5,0,0,0,0,0,0,0,0,0,0\n",
      "");
  f.dir.write("Teams.csv",
              "yearID,lgID,teamID,name\n"
              "1884,UA,WS7,Washington Nationals\n"
              "1884,AA,WS8,Washington Nationals\n"
              "1884,NL,BSN,Boston Beaneaters\n"
              "1884,UA,BSU,Boston Reds\n"
              "1884,NL,PRO,Providence Grays\n"
              "1884,UA,CNU,Cincinnati Outlaw Reds\n");
  auto r = ImportSeasons(f.dir.path(), {1884});
  ASSERT_TRUE(r.ok()) << r.error;
  std::vector<std::string> locations;
  for (const auto& t : r.diskette.teams) locations.push_back(t.location);
  // Beaneaters and Grays are unique and keep the short name. The two clubs called Reds take their
  // full names, cut to 15. For the two Washington clubs that cut would give "WASHINGTON NATI"
  // twice, so the team id tells them apart.
  EXPECT_EQ(locations, (std::vector<std::string>{"BEANEATERS", "BOSTON REDS", "CINCINNATI OUTL",
                                                 "GRAYS", "WASHINGTON WS7", "WASHINGTON WS8"}));
  ASSERT_EQ(r.diskette.lines.size(), 2u);
  // The line must carry the same location as the team record, or it would name a club that the
  // diskette does not hold.
  EXPECT_EQ(r.diskette.lines[0].team, "WASHINGTON WS8");  // Abbott, sorted first
}

TEST(SeasonImport, PerSeasonFilesAreReadInsteadOfTheFileOfAllSeasons) {
  Fixture f(
      "ruthba01,1993,1,BOS,AL,5,5,0,0,0,0,0,0,0,0,0,0\n"
      "ruthba01,1992,1,NYA,AL,6,5,0,0,0,0,0,0,0,0,0,0\n",
      "");
  f.dir.write("Batting-1993.csv",
              std::string(kBattingHeader) + "ruthba01,1993,1,BOS,AL,77,5,0,0,0,0,0,0,0,0,0,0\n");
  auto r = ImportSeasons(f.dir.path(), {1992, 1993});
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.diskette.lines.size(), 2u);
  EXPECT_EQ(r.diskette.lines[0].year, 1992);
  // 1992 has no file of its own, so its row still comes from Batting.csv.
  EXPECT_EQ(r.diskette.lines[0].sb[0], 6);
  EXPECT_EQ(r.diskette.lines[1].year, 1993);
  // 77 and not 82: the 1993 row of Batting.csv is passed over, not added to the one of the
  // season's own file.
  EXPECT_EQ(r.diskette.lines[1].sb[0], 77);
}

TEST(SeasonImport, BadInputIsReportedWithFileAndLine) {
  const std::string ok_line = "ruthba01,1993,1,BOS,AL,5,5,0,0,0,0,0,0,0,0,0,0\n";
  struct Case {
    const char* what;
    std::string batting;
    std::string pitching;
    std::string want;
  };
  const Case cases[] = {
      {"non-numeric count", ok_line + "abbotji01,1993,1,NYA,AL,5,x5,0,0,0,0,0,0,0,0,0,0\n", "",
       "Batting.csv: line 3: column AB: \"x5\" is not a count"},
      {"negative count", ok_line, "abbotji01,1993,1,NYA,AL,1,1,-3,0,0,0,0,3,0,0,0,0,0,0\n",
       "Pitching.csv: line 2: column G: \"-3\" is not a count"},
      {"unknown player", "nobody01,1993,1,NYA,AL,5,5,0,0,0,0,0,0,0,0,0,0\n", "",
       "Batting.csv: line 2: player nobody01 is not in People.csv"},
      {"unknown team", "ruthba01,1993,1,XXX,AL,5,5,0,0,0,0,0,0,0,0,0,0\n", "",
       "Batting.csv: line 2: team XXX of 1993 is not in Teams.csv"},
      {"repeated stint", ok_line + ok_line, "",
       "Batting.csv: line 3: a second line for ruthba01, 1993, stint 1"},
      {"count too large for the field", "ruthba01,1993,1,BOS,AL,5,40000,0,0,0,0,0,0,0,0,0,0\n", "",
       "the 1993 season of ruthba01 holds a count larger than 32767"},
      {"no line of the season", "ruthba01,1992,1,NYA,AL,5,5,0,0,0,0,0,0,0,0,0,0\n", "",
       "no batting or pitching line of 1993 was found"},
  };
  for (const auto& c : cases) {
    // A new directory for each case, so no rows of the case before are left in it.
    Fixture f(c.batting, c.pitching);
    auto r = ImportSeasons(f.dir.path(), {1993});
    EXPECT_EQ(r.error, c.want) << c.what;
  }
}

TEST(SeasonImport, MissingFilesAndColumnsAreReported) {
  {
    Fixture f("", "");
    f.dir.write("Pitching.csv", "playerID,yearID,stint,teamID,W,L,G\n");
    auto r = ImportSeasons(f.dir.path(), {1993});
    // lgID is absent from this header too, yet GS is the column named.
    EXPECT_EQ(r.error, "Pitching.csv: line 1: missing column GS");
  }
  {
    Fixture f("", "");
    std::filesystem::remove(f.dir.path() + "/People.csv");
    auto r = ImportSeasons(f.dir.path(), {1993});
    // rfind with position 0 tests how the text starts; the rest of the message is left open.
    EXPECT_EQ(r.error.rfind("People.csv: cannot open", 0), 0u) << r.error;
  }
  {
    Fixture f("", "");
    f.dir.write("Teams.csv", "yearID,lgID,teamID\n");
    auto r = ImportSeasons(f.dir.path(), {1993});
    // There are no season rows either, but the missing column is what gets reported.
    EXPECT_EQ(r.error, "Teams.csv: line 1: missing column name");
  }
}

// ---- The real seasons ----------------------------------------------------------------------

std::string SharedMlb() {
  // An empty result means there is no data to test with, either because the variable is unset or
  // because the directory lacks People.csv; the caller then skips.
  const char* d = std::getenv("DK_SHARED_DATA");
  if (!d) return "";
  std::string dir = std::string(d) + "/mlb";
  return std::filesystem::exists(dir + "/People.csv") ? dir : "";
}

// Distinct playerIDs of one season over its batting and pitching files.
std::set<std::string> PlayersOf(const std::string& dir, int year) {
  std::set<std::string> ids;
  for (std::string base : {"Batting-", "Pitching-"}) {
    std::string label = base + std::to_string(year) + ".csv";
    // The set counts a player once even when he batted and pitched or changed teams. The id is
    // taken by position, so playerID must be the first column, and both files of the year must
    // exist here: there is no falling back to the files of all seasons.
    CsvReader csv(dir + "/" + label, label);
    while (csv.next()) ids.insert(csv.fields()[0]);
  }
  return ids;
}

TEST(SeasonImport, RealSeasonsGiveOneLinePerPlayerAndSeason) {
  std::string dir = SharedMlb();
  if (dir.empty()) GTEST_SKIP() << "shared season data not found (DK_SHARED_DATA/mlb)";
  auto r = ImportSeasons(dir, {1992, 1993});
  ASSERT_TRUE(r.ok()) << r.error;

  // A player of both seasons counts twice, as he has a line in each.
  size_t want_lines = PlayersOf(dir, 1992).size() + PlayersOf(dir, 1993).size();
  EXPECT_EQ(r.diskette.lines.size(), want_lines);
  std::set<std::string> keys;
  std::map<int, size_t> per_year;
  for (const auto& l : r.diskette.lines) {
    keys.insert(l.last + "|" + l.first + "|" + l.mid + "|" + std::to_string(l.year));
    ++per_year[l.year];
  }
  // The year is part of the key, so only two lines of one season with the same three names would
  // make the set smaller.
  EXPECT_EQ(keys.size(), r.diskette.lines.size()) << "two lines share a key";
  EXPECT_EQ(per_year[1992], PlayersOf(dir, 1992).size());
  EXPECT_EQ(per_year[1993], PlayersOf(dir, 1993).size());

  // One team per club of Teams.csv (26 in 1992, the same and two new ones in
  // 1993): no two clubs fall together under one name.
  std::set<std::string> clubs;
  CsvReader teams(dir + "/Teams.csv", "Teams.csv");
  auto name = teams.column("name");
  ASSERT_TRUE(name);
  while (teams.next()) clubs.insert(teams.fields()[*name]);
  // The rows are not filtered by year, so this holds only while Teams.csv names no club beyond
  // those of the two seasons. A club found in both years counts once on either side.
  EXPECT_EQ(r.diskette.teams.size(), clubs.size());
  for (const auto& t : r.diskette.teams) EXPECT_TRUE(t.major) << t.location;

  // Spot check a full pitching line: Jim Abbott, 1993 Yankees.
  const auto* abbott = Find(r.diskette, "ABBOTT", "ANTHONY", 1993);
  ASSERT_TRUE(abbott);
  EXPECT_TRUE(abbott->pitcher);
  EXPECT_EQ(abbott->team, "YANKEES");
  EXPECT_EQ(abbott->sb[0], 11);
  EXPECT_EQ(abbott->era_scaled, 437);
  EXPECT_EQ(abbott->innings, 214);
}

TEST(SeasonImport, ParseCountAcceptsDigitsAndMissingDataOnly) {
  struct Case {
    const char* text;
    std::optional<int64_t> want;
  };
  // Blanks around the digits are ignored, but the whole field must be a number: "12a" is refused,
  // not read as 12. Missing data gives 0, so it adds nothing to a sum and is no error.
  const Case cases[] = {{"0", 0},
                        {"123", 123},
                        {" 7 ", 7},
                        {"", 0},
                        {"NA", 0},
                        {"-1", std::nullopt},
                        {"1.5", std::nullopt},
                        {"x", std::nullopt},
                        {"12a", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ParseCount(c.text), c.want) << '"' << c.text << '"';
}

}  // namespace
}  // namespace dk::yearload
