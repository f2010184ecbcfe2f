/*
 * Runs `dk want` over a small collection of three cards and four wants, and compares its lists,
 * errors and exit status. SetUp builds the collection afresh for each test; Dk runs one command
 * and keeps its output, which the CSV tests pass on to CsvWants to be parsed back into rows. Two
 * wants are met and two are open, so that order, filtering and the cost to finish each have
 * something to show.
 */
#include "dk/want_list.h"

#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

#include "data/collection_files.h"
#include "data/testing/collection_builder.h"
#include "dk/command_line.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"
#include "runtime/text/csv_reader.h"

namespace dk::housekeeping {
namespace {

using dk::testing::IsOk;
using dk::testing::ScratchDir;

// Ruth's 1933 #53 (set T33) is held in EX; Peña's two cards are not held.
// Wants, with their priorities: 1 Ruth's card in EX or better (1, met),
// 2 every card of Peña (3), 3 the missing cards of T33 (1, met), 4 Peña's
// 1993 #101 in PSA 8 or better (2).
class WantListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CollectionFiles files(dir_.path());
    for (RecordFile* f : files.collection_files()) ASSERT_TRUE(IsOk(f->create()));
    dk::testing::CollectionBuilder build(files);
    build.AddCondition({.CODE = "EX", .PERCENT = 5000});
    build.Add(files.COM, [](CompsetRecord& r) {
      r.CODE = "T33";
      r.DESC = "1933 GOUDEY";
    });
    build.AddPlayer({.NAMENUM = 1, .LAST = "RUTH", .FIRST = "GEORGE"});
    // 0xA5 is Ñ in CP437, the encoding of the records. The literal is split because the A would
    // otherwise be read as a further digit of the hex escape.
    build.AddPlayer({.NAMENUM = 2,
                     .LAST = "PE\xA5"
                             "A",
                     .FIRST = "TONY"});
    build.AddCard({.UNIQUENUM = 11, .NAMENUM = 1, .YEAR = 1933, .MANUFACTURER = "T",
                   .CARDNUMB = 53, .SET = "T33"});
    // This card and the next carry no set code, so the want for T33 has Ruth's card alone to look
    // for.
    build.AddCard({.UNIQUENUM = 12, .NAMENUM = 2, .YEAR = 1993, .MANUFACTURER = "T",
                   .CARDNUMB = 101});
    build.AddCard({.UNIQUENUM = 13, .NAMENUM = 2, .YEAR = 1994, .MANUFACTURER = "B",
                   .CARDNUMB = 5});
    // The one copy held. It meets want 1 by its condition and want 3 by being the only card of
    // T33.
    build.AddItem({.NAMENUM = 1, .UNIQUENUM = 11, .INVUNIQUE = 1, .COND = "EX", .QUANTITY = 1});
    build.AddWant({.WANTNUM = 1, .KIND = "C", .NAMENUM = 1, .UNIQUENUM = 11, .PRIORITY = 1,
                   .MAXPRICE = 5000, .MINCOND = "EX", .NOTE = "UPGRADE", .ADDED = kAdded});
    build.AddWant({.WANTNUM = 2, .KIND = "P", .NAMENUM = 2, .PRIORITY = 3, .ADDED = kAdded});
    build.AddWant({.WANTNUM = 3, .KIND = "M", .SET = "T33", .PRIORITY = 1, .ADDED = kAdded});
    // Peña's 1994 #5 was worth 5.00, then 7.50; Ruth's held card 99.00.
    for (auto [card, day, cents] : {std::tuple{13, 100, 500}, {13, 200, 750}, {11, 300, 9900}})
      build.Add(files.VAL, [&](ValhistRecord& r) {
        // The points are for the card, with no copy named. The later one of card 13 must win, and
        // the 99.00 of card 11 must stay out of any cost, as that card is held.
        r.UNIQUENUM = card;
        r.DATE = day;
        EXPECT_TRUE(r.AMOUNT.set_scaled(cents));
      });
    // MINGRADE has one decimal: 80 is grade 8.0.
    build.AddWant({.WANTNUM = 4, .KIND = "C", .NAMENUM = 2, .UNIQUENUM = 12, .PRIORITY = 2,
                   .MINGRADER = "PSA", .MINGRADE = 80, .ADDED = kAdded});
  }
  static constexpr int32_t kAdded = 4;  // 1 January 1801
  // dk's exit status; out_ and err_ hold what it wrote.
  int Dk(std::vector<std::string> args) {
    // Puts the directory and the word "want" in front, so a test passes just what follows it, such
    // as "list" and its options.
    args.insert(args.begin(), {"--data", dir_.path(), "want"});
    out_.str("");
    err_.str("");
    return RunDk(args, out_, err_);
  }
  // The want numbers of the rows of a CSV list, in order.
  std::vector<std::string> CsvWants() {
    // CsvReader reads from a file, so the captured output is saved first. The reader takes the
    // heading itself; next() yields the wants. Rows are appended to rows_, which is not emptied
    // between calls, so a test that indexes rows_ should call this once.
    dir_.write("wants.csv", out_.str());
    CsvReader csv(dir_.file("wants.csv"), "wants.csv");
    EXPECT_TRUE(csv.ok()) << csv.error();
    std::vector<std::string> wants;
    while (csv.next()) {
      wants.push_back(csv.fields()[0]);
      rows_.push_back(csv.fields());
    }
    // next() also returns false on an error, so ok() is asked again to tell a bad line from the
    // end of the file.
    EXPECT_TRUE(csv.ok()) << csv.error();
    return wants;
  }
  ScratchDir dir_;
  std::ostringstream out_, err_;
  std::vector<std::vector<std::string>> rows_;
};

TEST_F(WantListTest, OrdersAndOpenOnly) {
  // Wants 1 and 3 share priority 1 and come out by number. The first two cases expect the same
  // list because priority is the default order, and --open drops 1 and 3, which are met.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> wants;
  } cases[] = {
      {{"list", "--csv"}, {"1", "3", "4", "2"}},
      {{"list", "--csv", "--by", "priority"}, {"1", "3", "4", "2"}},
      // Peña before Ruth; the set want after the players'.
      {{"list", "--csv", "--by", "player"}, {"4", "2", "1", "3"}},
      // The wants of no set code by priority, then T33's.
      {{"list", "--csv", "--by", "set"}, {"1", "4", "2", "3"}},
      {{"list", "--csv", "--open"}, {"4", "2"}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Dk(c.args), kExitOk) << err_.str();
    EXPECT_EQ(CsvWants(), c.wants) << c.args.back();
  }
}

TEST_F(WantListTest, CsvRowsNameTheCardsAndWhatIsStillOpen) {
  ASSERT_EQ(Dk({"list", "--csv"}), kExitOk) << err_.str();
  // CsvWants fills rows_, so it has to run before the rows are looked at; the assertion on the
  // size keeps rows_[3] within bounds.
  ASSERT_EQ(CsvWants().size(), 4u);
  using Row = std::vector<std::string>;
  // The cost to finish: the latest value of each open card that has one.
  EXPECT_EQ(rows_[0], (Row{"1", "1", "card", "RUTH, GEORGE", "1933", "TOPPS", "53", "T33",
                           "1933 GOUDEY", "EX", "", "", "50.00", "UPGRADE", "1801-01-01", "1",
                           "1", "Y", "", "", "0"}));
  EXPECT_EQ(rows_[1], (Row{"3", "1", "missing", "", "", "", "", "T33", "1933 GOUDEY", "", "", "",
                           "", "", "1801-01-01", "1", "1", "Y", "", "", "0"}));
  // Card 12 is open but has no value point, so the cost is left empty, not 0.00, and 0 cards are
  // valued.
  EXPECT_EQ(rows_[2], (Row{"4", "2", "card", "PE\xC3\x91" "A, TONY", "1993", "TOPPS", "101", "",
                           "", "", "PSA", "8.0", "", "", "1801-01-01", "1", "0", "N", "", "",
                           "0"}));
  // Both of the player's cards are open but only 1994 #5 has a value: its latest, 7.50, is the
  // cost, and the last cell tells that it covers 1 card of the 2.
  EXPECT_EQ(rows_[3], (Row{"2", "3", "player", "PE\xC3\x91" "A, TONY", "", "", "", "", "", "",
                           "", "", "", "", "1801-01-01", "2", "0", "N",
                           "1993 TOPPS #101; 1994 BOWMAN #5", "7.50", "1"}));
}

TEST_F(WantListTest, TextListSaysMetOrWhatIsHeld) {
  ASSERT_EQ(Dk({"list"}), kExitOk) << err_.str();
  const std::string text = out_.str();
  // Whole lines are compared, so the column widths are tested too. Ñ takes two bytes here but one
  // column, and the lines are looked for in no particular order.
  for (const char* line : {
           "WANT PRI KIND     WANTED                                   MINIMUM           MAX  STATE\n",
           "   1   1 card     1933 TOPPS #53 RUTH, GEORGE              EX              50.00  met\n",
           "   4   2 card     1993 TOPPS #101 PE\xC3\x91"
           "A, TONY               PSA 8.0                0 of 1 held\n",
           "   2   3 player   every card of PE\xC3\x91"
           "A, TONY                                        0 of 2 held\n",
           "   3   1 missing  missing cards of T33 1933 GOUDEY                                met\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
}

TEST_F(WantListTest, WrongUsageAndNoCollection) {
  // No subcommand, an unknown one, an unknown order, a stray argument and an option without its
  // value.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"frob"}, {"list", "--by", "colour"}, {"list", "extra"},
        {"list", "--by"}})
    EXPECT_EQ(Dk(args), kExitUsage) << (args.empty() ? "(none)" : args.back());
  // Dk is tied to the fixture's directory, so RunDk is called directly with an empty one.
  ScratchDir empty;
  std::ostringstream out, err;
  EXPECT_EQ(RunDk({"--data", empty.path(), "want", "list"}, out, err), kExitBadInput);
  EXPECT_NE(err.str().find("PLAYER.DAT: no collection here"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace dk::housekeeping
