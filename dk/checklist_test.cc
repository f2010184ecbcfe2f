/*
 * Runs the import and the status report on data files in scratch directories, then reopens the
 * files to compare records and searches the returned text for the expected lines. The rules tests
 * build a collection of a few players and write their own JSON, so each expected number can be
 * worked out by hand. The later tests load two seasons once with the statdisk and yearload
 * programs, and each imports a shared checklist into its own copy. They are skipped where the data
 * or the programs are absent.
 */
#include "dk/checklist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "data/collection_files.h"
#include "data/for_each_record.h"
#include "data/testing/collection_builder.h"
#include "dk/checklist_names.h"
#include "dk/test_collection.h"
#include "runtime/testing/built_program.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"
#include "runtime/testing/tmux_session.h"

using dk::testing::IsOk;

namespace dk::housekeeping {
namespace {

namespace fs = std::filesystem;
using dk::testing::ScratchDir;
using testing::FileRecords;

// Folds both results into one string, so that a test can search it either way. On an error the
// summary written so far is dropped and the text starts with "error: ", which the tests look for
// at position 0.
std::string Import(const std::string& dir, const std::string& json, ChecklistOptions options = {}) {
  std::ostringstream out;
  std::string error = ImportChecklist(dir, json, options, out);
  return error.empty() ? out.str() : "error: " + error;
}

// Gives the report or the error in the same form as Import.
std::string Status(const std::string& dir, StatusOptions options = {}) {
  std::ostringstream out;
  std::string error = ChecklistStatus(dir, options, out);
  return error.empty() ? out.str() : "error: " + error;
}

// ---- A small collection and checklists made for the rules -----------------------------

class ChecklistRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file objects live only as long as this function; the import gets just the directory and
    // opens the collection by itself. The files must be created before the builder can add
    // records.
    CollectionFiles files(dir_.path());
    for (RecordFile* f : files.collection_files()) ASSERT_TRUE(IsOk(f->create()));
    // Two players named Ken Griffey: the one with the 1993 season is the
    // card's. One Ivan Rodriguez, stored without accent.
    dk::testing::CollectionBuilder build(files);
    // ReadCardName drops the "Jr." of a printed name, so the first and last name fit both
    // Griffeys. Only their seasons differ: 1991 for player 1, and 1993, the year of the release,
    // for player 2.
    build.AddPlayer(
        {.NAMENUM = 1, .LAST = "GRIFFEY", .FIRST = "KEN", .MIDDLE = "SR", .PITCHYN = "N"});
    build.AddPlayer(
        {.NAMENUM = 2, .LAST = "GRIFFEY", .FIRST = "KEN", .MIDDLE = "JR", .PITCHYN = "N"});
    build.AddPlayer({.NAMENUM = 3, .LAST = "RODRIGUEZ", .FIRST = "IVAN", .PITCHYN = "N"});
    build.AddPlayer(
        {.NAMENUM = 4, .LAST = "GLEATON", .FIRST = "JERRY", .MIDDLE = "DON", .PITCHYN = "Y"});
    // Games in the field a player of his kind keeps them in.
    auto games = [](int16_t n) { return [n](StatsRecord& r) { r.SB1 = n; }; };
    // Both helpers return a function that sets one field of a season record. SB1 is used for the
    // players with PITCHYN "N" and SB3 for Gleaton, who has "Y"; a count in the wrong field would
    // not test the choice of team.
    auto pitched = [](int16_t n) { return [n](StatsRecord& r) { r.SB3 = n; }; };
    build.AddSeason({.NAMENUM = 1, .YEAR = 1991, .TEAM = "MARINERS", .more = games(30)});
    build.AddSeason({.NAMENUM = 2, .YEAR = 1993, .TEAM = "MARINERS", .more = games(139)});
    // Two teams in the card's year, with 137 games against 20, so the card must get RANGERS.
    build.AddSeason({.NAMENUM = 3, .YEAR = 1993, .TEAM = "RANGERS", .more = games(137)});
    build.AddSeason({.NAMENUM = 3, .YEAR = 1993, .TEAM = "EXPOS", .more = games(20)});
    // Gleaton has no 1993 season, which makes the import fall back on 1992 for his team.
    build.AddSeason({.NAMENUM = 4, .YEAR = 1992, .TEAM = "ROYALS", .more = pitched(23)});
  }
  // Writes list.json anew at each call and returns its path. `sets_after` goes in right behind the
  // first set's closing brace, so it must begin with a comma when it is not empty.
  std::string Checklist(const std::string& cards, const std::string& sets_after = "") {
    dir_.write("list.json", "{\"name\": \"1993 Topps Baseball\", \"sets\": [{\"name\": \"Series 1\", "
                            "\"cards\": [" + cards + "]}" + sets_after + "]}");
    return dir_.file("list.json");
  }
  // The cards of the collection: number -> (player, team, set, company, year).
  std::map<int32_t, std::string> Cards() {
    CollectionFiles files(dir_.path());
    std::map<int32_t, std::string> out;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return the map.
    EXPECT_TRUE(IsOk(ForEachRecord(files.CAR, [&] {
      // The key is the card number alone. Two records with one number would leave only the later
      // one here, so tests that look for duplicates compare the raw records instead.
      out[files.CAR->CARDNUMB] = std::to_string(files.CAR->NAMENUM.get()) + " " +
                                 files.CAR->TEAM.str() + " " + files.CAR->SET.str() + " " +
                                 files.CAR->MANUFACTURER.str() + " " +
                                 std::to_string(files.CAR->YEAR.get());
    })));
    return out;
  }
  // The test framework makes a new fixture object for each test, so each one starts with its own
  // directory.
  ScratchDir dir_;
};

// Of eight cards four are entered: three match players 1 to 4 and one brings a new player. The
// other four are a pair of players, a checklist, a club and T8, whose name is a player's but whose
// number is not a plain one.
TEST_F(ChecklistRulesTest, PlayersAreMatchedAndTeamsTakenFromTheirSeasons) {
  const std::string json = Checklist(
      R"({"number": "1", "name": "Ken Griffey Jr."},)"
      R"({"number": "2", "name": "Iván Rodríguez"},)"
      R"({"number": "3", "name": "Jerry Don Gleaton"},)"
      R"({"number": "4", "name": "Peña Nuñez RC"},)"
      R"({"number": "5", "name": "Barry Bonds / Joe Carter"},)"
      R"({"number": "6", "name": "Checklist 1"},)"
      R"({"number": "7", "name": "Boston Red Sox"},)"
      R"({"number": "T8", "name": "Joe Carter"})");
  const std::string summary = Import(dir_.path(), json);
  // The set code is made from the release name: 93 from the year and TOP for Topps, with T as the
  // manufacturer letter.
  EXPECT_NE(summary.find("1993 Topps Baseball: Series 1 as set 93TOP (manufacturer T)"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("cards entered:       4"), std::string::npos) << summary;
  EXPECT_NE(summary.find("players matched:     3"), std::string::npos) << summary;
  EXPECT_NE(summary.find("players added:       1"), std::string::npos) << summary;
  EXPECT_NE(summary.find("cards not entered:   4"), std::string::npos) << summary;
  for (const char* listed : {"5 Barry Bonds / Joe Carter", "6 Checklist 1", "7 Boston Red Sox",
                             "T8 Joe Carter"})
    EXPECT_NE(summary.find(listed), std::string::npos) << listed << "\n" << summary;

  const std::map<int32_t, std::string> want = {
      {1, "2 MARINERS 93TOP T 1993"},  // the Griffey of the 1993 season
      {2, "3 RANGERS 93TOP T 1993"},   // accents ignored; the team of most games
      {3, "4 ROYALS 93TOP T 1993"},    // a pitcher's games; the season of the year before
      {4, "5 UNKNOWN 93TOP T 1993"},   // added; no season
  };
  EXPECT_EQ(Cards(), want);
  CollectionFiles files(dir_.path());
  // A lookup takes its key from the record, so the field is set before the get. The new player has
  // 5, the number after the four of SetUp.
  files.PLA->NAMENUM = 5;
  ASSERT_TRUE(IsOk(files.PLA.get(PLA::PLA_KEY)));
  EXPECT_EQ(files.PLA->LAST.str(), "NU\xA5" "EZ");  // Nuñez in upper case: N tilde is 0xA5
  // Card 4 names UNKNOWN as its team, so a team record with that location has to exist as well.
  files.TEA->LOCATION = "UNKNOWN";
  EXPECT_TRUE(IsOk(files.TEA.get(TEA::TEAM_KEY)));
  files.COM->CODE = "93TOP";
  ASSERT_TRUE(IsOk(files.COM.get(COM::COM_KEY)));
  EXPECT_EQ(files.COM->DESC.str(), "1993 Topps Baseball");
}

// Names of several words, middle initials and nicknames are matched against
// the first, middle and nicknames of the collection; a name that matches no
// one is added with its last word as the last name (or the words from "De",
// "Van", "St." on), as an other player, and listed in the summary.
TEST_F(ChecklistRulesTest, NamesOfSeveralWordsMatchFirstMiddleAndNicknames) {
  {
    // These players join the four of SetUp. The block ends the builder's use of the files before
    // the import opens them.
    CollectionFiles files(dir_.path());
    dk::testing::CollectionBuilder build(files);
    build.AddPlayer({.NAMENUM = 10, .LAST = "RHODES", .FIRST = "ARTHUR LEE", .PITCHYN = "Y"});
    build.AddPlayer(
        {.NAMENUM = 11, .LAST = "BOYD", .FIRST = "DENNIS", .NICKNAME = "OIL CAN", .PITCHYN = "Y"});
    build.AddPlayer({.NAMENUM = 12, .LAST = "HARRIS", .FIRST = "GREG", .MIDDLE = "ALLEN"});
    build.AddPlayer({.NAMENUM = 13, .LAST = "HARRIS", .FIRST = "GREG", .MIDDLE = "WADE"});
    build.AddPlayer({.NAMENUM = 14, .LAST = "VAN SLYKE", .FIRST = "ANDY"});
    build.AddPlayer({.NAMENUM = 9, .LAST = "ROBINSON", .FIRST = "JEFF"});
    // Both Greg Harrises pitched in 1993: only the initial tells them apart.
    build.AddSeason({.NAMENUM = 12, .YEAR = 1993, .TEAM = "RED SOX"});
    build.AddSeason({.NAMENUM = 13, .YEAR = 1993, .TEAM = "PADRES"});
  }
  struct Case {
    const char* printed;
    const char* player;  // the player's number, or the name of one added
  };
  // A row's place in the table is its card number, counted from 1. The expected summary below
  // names cards 9 to 12, so a row put in before them shifts those numbers.
  const Case cases[] = {
      {"Jerry Don Gleaton", "4"},   // FIRST JERRY, MIDDLE DON
      {"Arthur Lee Rhodes", "10"},  // FIRST ARTHUR LEE
      {"Oil Can Boyd", "11"},       // NICKNAME OIL CAN
      {"Dennis Boyd", "11"},
      {"Greg W. Harris", "13"},
      {"Greg A. Harris", "12"},
      {"Andy Van Slyke", "14"},
      {"Jeff Mark Robinson", "9"},  // the first and the last word, when nothing else matches
      {"Jerry Don Smith", "SMITH, JERRY DON"},
      {"Juan De La Rosa", "DE LA ROSA, JUAN"},
      {"Oil Can Jones", "JONES, OIL CAN"},
      {"Randy St. Claire", "ST. CLAIRE, RANDY"},
      {"Jerry Don Smith", "SMITH, JERRY DON"},  // a second card: the same new player
  };
  std::string cards;
  for (size_t k = 0; k < std::size(cases); ++k)
    cards += std::string(k ? "," : "") + R"({"number": ")" + std::to_string(k + 1) +
             R"(", "name": ")" + cases[k].printed + "\"}";
  const std::string summary = Import(dir_.path(), Checklist(cards));
  // Cards 9 and 13 both show Jerry Don Smith, yet the count is 4 and he is listed once, with the
  // card that added him. The list follows the order of the cards.
  EXPECT_NE(summary.find("players added:       4\n"
                         "    SMITH, JERRY DON (card 9, Jerry Don Smith)\n"
                         "    DE LA ROSA, JUAN (card 10, Juan De La Rosa)\n"
                         "    JONES, OIL CAN (card 11, Oil Can Jones)\n"
                         "    ST. CLAIRE, RANDY (card 12, Randy St. Claire)\n"),
            std::string::npos)
      << summary;

  // The highest player number given out above. A larger number marks a player the import added, so
  // this must grow if the test adds a player beyond 14.
  constexpr int32_t kHighestBefore = 14;
  CollectionFiles files(dir_.path());
  std::map<int32_t, int32_t> player_of_card;
  ASSERT_TRUE(IsOk(
      ForEachRecord(files.CAR, [&] { player_of_card[files.CAR->CARDNUMB] = files.CAR->NAMENUM; })));
  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].printed);
    // A card that was not entered gives player number 0 here. No player has that number, so the
    // lookup fails and the test stops at that card.
    files.PLA->NAMENUM = player_of_card[static_cast<int32_t>(k + 1)];
    ASSERT_TRUE(IsOk(files.PLA.get(PLA::PLA_KEY)));
    const bool added = files.PLA->NAMENUM.get() > kHighestBefore;
    // An added player is compared by name and an existing one by number, which is how the `player`
    // column of the table is written.
    const std::string found = added ? files.PLA->LAST.str() + ", " + files.PLA->FIRST.str()
                                    : std::to_string(files.PLA->NAMENUM.get());
    if (added) {
      // Added players are other players, listed with them.
      EXPECT_EQ(files.PLA->POSITION.str(), "OTHER PLAYER");
      EXPECT_EQ(files.PLA->PITCHYN.str(), "N");
    }
    EXPECT_EQ(found, cases[k].player);
  }
  // The position given to added players needs a record of its own, with the same PITCHYN as
  // theirs.
  files.POS->POSITION = "OTHER PLAYER";
  ASSERT_TRUE(IsOk(files.POS.get(POS::POS_KEY)));
  EXPECT_EQ(files.POS->PITCHYN.str(), "N");
}

TEST_F(ChecklistRulesTest, SecondImportAddsNothingAndSaysSo) {
  const std::string json = Checklist(R"({"number": "1", "name": "Ken Griffey Jr."},)"
                                     R"({"number": "9", "name": "New Man"})");
  // Searching backwards from position 0 can match only at the start, so npos means that the text
  // does not begin with "error".
  ASSERT_EQ(Import(dir_.path(), json).rfind("error", 0), std::string::npos);
  const auto cards = FileRecords(dir_.path(), kCardDecl);
  const auto players = FileRecords(dir_.path(), kPlayerDecl);
  const std::string again = Import(dir_.path(), json);
  EXPECT_NE(again.find("nothing to add: the 2 cards are in the collection already"),
            std::string::npos)
      << again;
  // Whole records are compared, so a changed field would show as well as an extra card.
  EXPECT_EQ(FileRecords(dir_.path(), kCardDecl), cards);
  EXPECT_EQ(FileRecords(dir_.path(), kPlayerDecl), players);
}

TEST_F(ChecklistRulesTest, SetsCodesAndLettersFromTheReleaseOrTheCommandLine) {
  const std::string json = Checklist(R"({"number": "1", "name": "Ken Griffey Jr."})",
                                     R"(, {"name": "Black Gold", "cards": [)"
                                     R"({"number": "2", "name": "Barry Bonds"}]})");
  // Only the base set may take the release's own code; another set under that code would mix its
  // card numbers with the base set's.
  EXPECT_NE(Import(dir_.path(), json, {.set_name = "Black Gold"})
                .find("is not the base set: give its own set code with --code CODE"),
            std::string::npos);
  // The set name is found whatever its case, and the code is stored in upper case.
  const std::string gold = Import(dir_.path(), json, {.set_name = "black gold", .code = "93tbg"});
  EXPECT_NE(gold.find("Black Gold as set 93TBG"), std::string::npos) << gold;
  EXPECT_EQ(Cards().at(2), "5 UNKNOWN 93TBG T 1993");  // Barry Bonds, added
  // TOOLONG7 has eight characters; 93ACME below has six, the most allowed.
  EXPECT_NE(Import(dir_.path(), json, {.code = "TOOLONG7"}).find("up to 6 letters and digits"),
            std::string::npos);

  dir_.write("other.json", R"({"name": "1993 Acme Baseball", "sets": [{"name": "Base Set",)"
                           R"( "cards": [{"number": "1", "name": "Ken Griffey Jr."}]}]})");
  EXPECT_NE(Import(dir_.path(), dir_.file("other.json"))
                .find("no set code is known for \"Acme\" releases"),
            std::string::npos);
  // A maker without a known set code is accepted once a code is given, and its cards get the
  // manufacturer letter O.
  const std::string acme = Import(dir_.path(), dir_.file("other.json"), {.code = "93ACME"});
  EXPECT_NE(acme.find("as set 93ACME (manufacturer O)"), std::string::npos) << acme;
}

// A bad file is refused with the file and card named, and no data file changes.
TEST_F(ChecklistRulesTest, BadFilesAreRefusedAndNothingIsWritten) {
  // `error` is a part of the message and may stand anywhere in it; the path at its start is
  // checked apart.
  struct Case {
    std::string text;
    std::string error;
  };
  const std::string good =
      R"({"name": "1993 Topps Baseball", "sets": [{"name": "Series 1", "cards": [)"
      R"({"number": "1", "name": "Ken Griffey Jr."}, {"number": "2", "name": "Barry Bonds"}]}]})";
  // Several rows have a good first card before the bad one. They show that the whole list is
  // checked before the first write, since card 1 would otherwise already be in the collection. The
  // number 1e999 is well-formed JSON but too large for a double.
  const Case cases[] = {
      {good.substr(0, good.size() / 2), "not JSON (truncated or damaged) at byte"},
      {R"({"name": "1993 Topps Baseball", "sets": [{"name": "Series 1", "cards": [)"
       R"({"number": 1e999, "name": "Ken Griffey Jr."}]}]})",
       "not JSON (a number out of range)"},
      {R"({"name": "1993 Topps Baseball", "sets": [{"name": "Series 1", "cards": [)"
       R"({"number": "1", "name": "Ken Griffey Jr."}, {"name": "Barry Bonds"}]}]})",
       "list.json: set \"Series 1\", card 2 (Barry Bonds): no number"},
      {R"({"name": "1993 Topps Baseball", "cards": []})", "not a release checklist: no \"sets\""},
      {R"([{"number": "1", "name": "Ken Griffey Jr."}])", "not a release checklist"},
      {R"({"name": "Topps", "sets": [{"name": "Series 1", "cards": []}]})", "starts with no year"},
      {R"({"name": "1700 Topps Baseball", "sets": [{"name": "Series 1", "cards": []}]})",
       "the release year 1700 is not a card year (1860 to "},
      {R"({"name": "1993 Topps Baseball", "sets": [{"name": "Series 1", "cards": [)"
       R"({"number": "1", "name": "Ken Griffey Jr."}, {"number": "2", "name": "Łukasz Nowak"}]}]})",
       "list.json: set \"Series 1\", card 2 (Łukasz Nowak): 'Ł' is not in the PC character set"},
      {R"({"name": "1993 Topps Baseball", "sets": [{"name": "Inserts", "cards": []}]})",
       "no base set; choose one with --set NAME: \"Inserts\""},
  };
  // One snapshot serves all the cases: none may change a file, so the state before the first case
  // is also the state expected after the last.
  std::map<const FileDecl*, std::vector<std::string>> before;
  for (const FileDecl* decl : {&kCardDecl, &kPlayerDecl, &kCompsetDecl, &kTeamsDecl})
    before[decl] = FileRecords(dir_.path(), *decl);
  for (const Case& c : cases) {
    dir_.write("list.json", c.text);
    const std::string result = Import(dir_.path(), dir_.file("list.json"));
    // The message must begin with the path of the file, so the position found has to be 0.
    EXPECT_EQ(result.rfind("error: " + dir_.file("list.json") + ": ", 0), 0u) << result;
    EXPECT_NE(result.find(c.error), std::string::npos) << result;
    for (const auto& [decl, records] : before)
      EXPECT_EQ(FileRecords(dir_.path(), *decl), records) << decl->file_name << " " << c.error;
  }
}

TEST_F(ChecklistRulesTest, StatusCountsHeldCardsAndListsTheMissing) {
  std::string cards;
  for (int n = 1; n <= 8; ++n)
    cards += std::string(n > 1 ? "," : "") + R"({"number": ")" + std::to_string(n) +
             R"(", "name": "Player Number)" + std::string(1, static_cast<char>('A' + n)) + "\"}";
  ASSERT_EQ(Import(dir_.path(), Checklist(cards)).rfind("error", 0), std::string::npos);
  {
    // Card 1 and 2 held; card 3 only by a line of quantity 0; card 4 by a
    // second line after one of quantity 0.
    CollectionFiles files(dir_.path());
    dk::testing::CollectionBuilder build(files);
    // Items point to their card by UNIQUENUM, not by card number. The test relies on the cards of
    // a fresh import being numbered from 1 in list order, so that both numbers agree.
    auto item = [&](int32_t card, int32_t line, int32_t quantity) {
      build.AddItem({.UNIQUENUM = card, .INVUNIQUE = line, .QUANTITY = quantity});
    };
    item(1, 1, 1);
    item(2, 2, 3);
    item(3, 3, 0);
    item(4, 4, 0);
    // Any line with a quantity above 0 makes a card held, whatever its other lines say. Cards 1, 2
    // and 4 are held, 3 of 8, which gives 37.5%.
    item(4, 5, 2);
  }
  const std::string table = Status(dir_.path());
  EXPECT_NE(table.find("93TOP   1993 Topps Baseball              8       3     37.5%"),
            std::string::npos)
      << table;
  const std::string one = Status(dir_.path(), {.code = "93top"});
  EXPECT_NE(one.find("8 cards, 3 held, 37.5% complete"), std::string::npos) << one;
  // The five missing are the eight less the three held; card 3 is among them because its only line
  // has quantity 0.
  EXPECT_NE(one.find("missing (5):\n  3 5 6 7 8\n"), std::string::npos) << one;
  // The whole output is compared, with the CR LF that ends each CSV row.
  EXPECT_EQ(Status(dir_.path(), {.csv = true}),
            "code,description,cards,held,percent\r\n93TOP,1993 Topps Baseball,8,3,37.5%\r\n");
  const std::string csv = Status(dir_.path(), {.code = "93TOP", .csv = true});
  // Compares the header and the first three rows by cutting the text where card 4 starts. Without
  // such a row find gives npos, the whole text stays and the comparison fails.
  EXPECT_EQ(csv.substr(0, csv.find("93TOP,4")),
            "code,number,held\r\n93TOP,1,Y\r\n93TOP,2,Y\r\n93TOP,3,N\r\n");
  EXPECT_NE(Status(dir_.path(), {.code = "XX"}).find("no set code XX"), std::string::npos);
}

// ---- The shared 1993 checklist on a collection with the 1992 and 1993 seasons ---------

std::string SharedData() {
  // getenv gives null for an unset variable, and a std::string must not be built from null.
  const char* shared = std::getenv("DK_SHARED_DATA");
  if (shared == nullptr) return "";
  const std::string dir = shared;
  return fs::exists(dir + "/checklists/1993-Topps.json") && fs::exists(dir + "/mlb/People.csv")
             ? dir
             : "";
}

class SharedChecklistTest : public ::testing::Test {
 protected:
  // A collection holding the 1992 and 1993 seasons, loaded as a collector
  // does it: statdisk, then yearload.
  static void SetUpTestSuite() {
    // Loading the seasons is slow, so it is done once for the suite. If something needed is absent
    // this returns early and leaves `seasons_` null, which SetUp takes as the sign to skip.
    const std::string statdisk = dk::testing::BuiltProgram("statdisk"),
                      yearload_program = dk::testing::BuiltProgram("yearload");
    if (SharedData().empty() || !dk::TmuxSession::Available() || statdisk.empty() ||
        yearload_program.empty())
      return;
    seasons_ = new ScratchDir;
    const std::string dir = seasons_->path();
    {
      // The block ends the use of the new files before the two programs work on them.
      CollectionFiles files(dir);
      for (RecordFile* f : files.collection_files()) ASSERT_TRUE(IsOk(f->create()));
    }
    ASSERT_EQ(std::system((statdisk + " --csv " + SharedData() + "/mlb --year 1992-1993 --to " +
                           dir + " >/dev/null")
                              .c_str()),
              0);
    // yearload is a screen program, so it runs in a terminal session. The test waits for its
    // closing message, presses a key, and then waits for the exit, so that the program has
    // finished with the files before they are copied.
    dk::TmuxSession yearload({.command = {yearload_program}, .working_dir = dir});
    ASSERT_TRUE(yearload.started()) << yearload.error();
    ASSERT_TRUE(yearload.wait_for("UPDATING STATISTICS IS COMPLETE", std::chrono::seconds(60)))
        << yearload.capture();
    ASSERT_TRUE(yearload.send_keys({"Space"}));
    ASSERT_TRUE(yearload.wait_for_exit(std::chrono::seconds(30)));
  }
  static void TearDownTestSuite() {
    // Deleting null does nothing, so this also holds when the seasons were not loaded.
    delete seasons_;
    seasons_ = nullptr;
  }
  void SetUp() override {
    if (SharedData().empty()) GTEST_SKIP() << "no shared data (DK_SHARED_DATA/checklists, /mlb)";
    if (seasons_ == nullptr)
      GTEST_SKIP() << "tmux, or statdisk and yearload in DK_BIN, are not there to load the seasons";
    // Each test imports into a copy, which keeps the loaded seasons unchanged for the next one.
    for (const auto& entry : fs::directory_iterator(seasons_->path()))
      fs::copy(entry.path(), dir_.file(entry.path().filename().string()));
  }
  std::string Topps() const { return SharedData() + "/checklists/1993-Topps.json"; }
  static ScratchDir* seasons_;
  ScratchDir dir_;
};
ScratchDir* SharedChecklistTest::seasons_ = nullptr;

TEST_F(SharedChecklistTest, BaseSetEnteredOnceWithTheSeasonsPlayers) {
  std::set<std::string> season_players;  // match keys of the players before
  int32_t highest = 0;
  {
    CollectionFiles files(dir_.path());
    ASSERT_TRUE(IsOk(ForEachRecord(files.PLA, [&] {
      // The key is last name, comma, first name, such as "GRIFFEY,KEN". Match keys hold letters
      // only, so the comma keeps the border between the names clear.
      season_players.insert(MatchKeyOfPc(files.PLA->LAST.text()) + "," +
                            MatchKeyOfPc(files.PLA->FIRST.text()));
      highest = std::max(highest, files.PLA->NAMENUM.get());
    })));
  }
  // Guards the checks below, which would mean little on an empty collection.
  ASSERT_GT(highest, 1000) << "the seasons are loaded";
  const std::string summary = Import(dir_.path(), Topps());
  ASSERT_EQ(summary.rfind("error", 0), std::string::npos) << summary;

  CollectionFiles files(dir_.path());
  std::map<int32_t, int> per_number;
  int32_t griffey = 0;
  ASSERT_TRUE(IsOk(ForEachRecord(files.CAR, [&] {
    ++per_number[files.CAR->CARDNUMB];
    if (files.CAR->CARDNUMB == 179) griffey = files.CAR->NAMENUM;  // Ken Griffey Jr.
  })));
  // Series 1 and 2 number 1 to 825; every number is entered once or listed.
  int listed = 0;
  for (int n = 1; n <= 825; ++n) {
    // Uses count because per_number[n] would insert a missing number and spoil the size taken
    // after the loop.
    const bool entered = per_number.count(n) > 0;
    // The blank after the number keeps 17 from being found in the line of 179.
    const bool in_summary = summary.find("\n      " + std::to_string(n) + " ") != std::string::npos;
    // The two flags must differ: a card that is both entered and listed fails, and so does one
    // that is neither.
    EXPECT_NE(entered, in_summary) << "card " << n;
    if (entered) {
      EXPECT_EQ(per_number[n], 1) << "card " << n;
    }
    listed += in_summary ? 1 : 0;
  }
  // The loop looks only at 1 to 825. This sum would also exceed 825 if a card with some other
  // number had been entered.
  EXPECT_EQ(per_number.size() + static_cast<size_t>(listed), 825u);
  EXPECT_NE(summary.find("cards entered:       " + std::to_string(per_number.size())),
            std::string::npos)
      << summary;

  // The checklist's Griffey is the season's Griffey: a player of 1993.
  ASSERT_NE(griffey, 0);
  // A number up to `highest` was given out before the import, so the card went to a player already
  // there.
  ASSERT_LE(griffey, highest);
  bool played_1993 = false;
  ASSERT_TRUE(IsOk(ForEachRecord(files.STA, [&] {
    played_1993 = played_1993 || (files.STA->NAMENUM == griffey && files.STA->YEAR == 1993);
  })));
  EXPECT_TRUE(played_1993);
  // Players added are players the seasons did not have.
  int added = 0;
  ASSERT_TRUE(IsOk(ForEachRecord(files.PLA, [&] {
    // Leaves only this record; the walk goes on with the next.
    if (files.PLA->NAMENUM <= highest) return;
    ++added;
    EXPECT_FALSE(season_players.count(MatchKeyOfPc(files.PLA->LAST.text()) + "," +
                                      MatchKeyOfPc(files.PLA->FIRST.text())))
        << files.PLA->LAST.str() << ", " << files.PLA->FIRST.str() << " was there";
  })));
  EXPECT_GT(added, 0);
  // The bounds are loose, since the exact count depends on the shared data. A rise to 300 or more
  // would mean that names fail to match the seasons' players.
  EXPECT_LT(added, 300) << "most players of the checklist played in 1992 or 1993";
  EXPECT_NE(summary.find("players added:       " + std::to_string(added)), std::string::npos);

  // A second import adds nothing.
  const auto cards = FileRecords(dir_.path(), kCardDecl);
  EXPECT_NE(Import(dir_.path(), Topps()).find("nothing to add"), std::string::npos);
  EXPECT_EQ(FileRecords(dir_.path(), kCardDecl), cards);
}

// 1992 Upper Deck prints "Jerry Don Gleaton" (the seasons' FIRST JERRY DON)
// and "Oil Can Boyd" (no season in 1991 or 1992).
TEST_F(SharedChecklistTest, NamesOfSeveralWordsFindTheSeasonsPlayers) {
  const std::string deck = SharedData() + "/checklists/1992-Upper-Deck.json";
  if (!fs::exists(deck)) GTEST_SKIP() << "no " << deck;
  const std::string summary = Import(dir_.path(), deck);
  ASSERT_EQ(summary.rfind("error", 0), std::string::npos) << summary;
  EXPECT_EQ(summary.find("GLEATON"), std::string::npos) << "Gleaton is matched, not added";
  EXPECT_NE(summary.find("    BOYD, OIL CAN (card "), std::string::npos) << summary;

  CollectionFiles files(dir_.path());
  std::map<int32_t, std::string> names;
  std::vector<std::string> added;  // players without a season line
  std::set<int32_t> with_season;
  // This walk must come first: the next one tells added players by their absence from
  // `with_season`.
  ASSERT_TRUE(IsOk(ForEachRecord(files.STA, [&] { with_season.insert(files.STA->NAMENUM); })));
  ASSERT_TRUE(IsOk(ForEachRecord(files.PLA, [&] {
    const std::string name = files.PLA->LAST.str() + ", " + files.PLA->FIRST.str();
    names[files.PLA->NAMENUM] = name;
    // Players loaded from the seasons have season lines and the import writes none, so a player
    // without one counts as added.
    if (with_season.count(files.PLA->NAMENUM)) return;
    added.push_back(name);
    EXPECT_EQ(files.PLA->PITCHYN.str(), "N") << name << " is in the other players' list";
  })));
  int32_t gleaton = 0;
  ASSERT_TRUE(IsOk(ForEachRecord(files.CAR, [&] {
    if (files.CAR->SET == "92UD" && files.CAR->CARDNUMB == 601) gleaton = files.CAR->NAMENUM;
  })));
  // If card 601 was not entered, `gleaton` stays 0, the map gives an empty name and the check
  // fails.
  EXPECT_EQ(names[gleaton], "GLEATON, JERRY DON");
  EXPECT_TRUE(with_season.count(gleaton)) << "the card is the season's player's";
  ASSERT_FALSE(added.empty());
  // The line break after the number makes the count exact: 12 would not pass for 120. With the
  // loop below, the count and the names must both agree with the player file.
  EXPECT_NE(summary.find("players added:       " + std::to_string(added.size()) + "\n"),
            std::string::npos);
  for (const std::string& name : added)
    EXPECT_NE(summary.find("\n    " + name + " (card "), std::string::npos) << name;
}

}  // namespace
}  // namespace dk::housekeeping
