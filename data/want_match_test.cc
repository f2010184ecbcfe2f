/*
 * Checks WantMatcher against a small collection built in a scratch directory. The fixture creates
 * the files and fills them with two players, five cards and five inventory lines; each row of a
 * table is made into a want, matched, and compared by cards, held, open and met. A second test
 * leaves the files uncreated and expects nothing held.
 */
#include "data/want_match.h"

#include <gtest/gtest.h>

#include "data/testing/collection_builder.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"

namespace dk {
namespace {

using testing::CollectionBuilder;
using testing::IsOk;

// One want and the result expected of it. A row that leaves out open expects no open cards, and
// one that leaves out met expects an unmet want.
struct WantCase {
  const char* name;
  char kind;
  int32_t player = 0, card = 0;
  const char* set = "";
  const char* min_cond = "";
  const char* min_grader = "";
  int64_t min_grade = 0;  // tenths
  int cards = 0, held = 0;
  std::vector<int32_t> open;
  bool met = false;
};

// Ruth has cards 11 (T33 #1), 12 (T33 #2) and 13 (no set); Cobb has 21
// (T33 #3) and 22 (D93 #5). Copies: 11 in EX; 12 in VG and a slab graded
// PSA 8; 13 sold out (quantity 0); 22 in MT; 21 none.
class WantMatchTest : public ::testing::Test {
 protected:
  WantMatchTest() {
    // The files must exist before the records below are added. The matcher is already built at
    // this point, which works because its constructor does no more than keep references to them.
    for (RecordFile* f : files.collection_files()) EXPECT_TRUE(IsOk(f->create()));
    // The rows depend on the order MT above EX above VG, and on NM not being in the table.
    build.AddCondition({.CODE = "MT", .PERCENT = 10000});
    build.AddCondition({.CODE = "EX", .PERCENT = 5000});
    build.AddCondition({.CODE = "VG", .PERCENT = 2500});
    build.AddPlayer({.NAMENUM = 1, .LAST = "RUTH"});
    build.AddPlayer({.NAMENUM = 2, .LAST = "COBB"});
    build.AddCard({.UNIQUENUM = 11, .NAMENUM = 1, .CARDNUMB = 1, .SET = "T33"});
    build.AddCard({.UNIQUENUM = 12, .NAMENUM = 1, .CARDNUMB = 2, .SET = "T33"});
    build.AddCard({.UNIQUENUM = 13, .NAMENUM = 1, .CARDNUMB = 9});
    build.AddCard({.UNIQUENUM = 21, .NAMENUM = 2, .CARDNUMB = 3, .SET = "T33"});
    build.AddCard({.UNIQUENUM = 22, .NAMENUM = 2, .CARDNUMB = 5, .SET = "D93"});
    build.AddItem({.NAMENUM = 1, .UNIQUENUM = 11, .INVUNIQUE = 101, .COND = "EX", .QUANTITY = 1});
    build.AddItem({.NAMENUM = 1, .UNIQUENUM = 12, .INVUNIQUE = 102, .COND = "VG", .QUANTITY = 2});
    // The slab of card 12. The grade record below is tied to it by INVUNIQUE 103, and 80 there is
    // a grade of 8.0.
    build.AddItem({.NAMENUM = 1, .UNIQUENUM = 12, .INVUNIQUE = 103, .QUANTITY = 1});
    // MT is the best condition here, yet quantity 0 keeps card 13 open in the rows that cover it.
    build.AddItem({.NAMENUM = 1, .UNIQUENUM = 13, .INVUNIQUE = 104, .COND = "MT", .QUANTITY = 0});
    build.AddItem({.NAMENUM = 2, .UNIQUENUM = 22, .INVUNIQUE = 105, .COND = "MT", .QUANTITY = 1});
    build.Add(files.GRD, [](GradedRecord& r) {
      r.INVUNIQUE = 103;
      r.GRADER = "PSA";
      EXPECT_TRUE(r.GRADE.set_scaled(80));
    });
  }

  WantMatch Match(const WantCase& c) {
    WantRecord w{};
    w.KIND = std::string(1, c.kind);
    w.NAMENUM = c.player;
    w.UNIQUENUM = c.card;
    w.SET = c.set;
    w.MINCOND = c.min_cond;
    w.MINGRADER = c.min_grader;
    // In tenths like the fixture's grade, so a minimum of 85 is half a grade above the slab's 80.
    EXPECT_TRUE(w.MINGRADE.set_scaled(c.min_grade));
    WantMatch m;
    EXPECT_TRUE(IsOk(matcher.Match(w, &m))) << c.name;
    return m;
  }

  dk::testing::ScratchDir scratch;
  CollectionFiles files{scratch.path()};
  CollectionBuilder build{files};
  WantMatcher matcher{files.CAR, files.INV, files.CON, files.GRD};
};

// For player 1 in EX, card 11 is held; 12 has a VG copy and a slab, but the want names no grader;
// 13 is sold out. So held is 1 and open is 12, 13. For T33 in MT, kind S leaves 11, 12 and 21
// open, while kind M drops the minimum and leaves just 21.
TEST_F(WantMatchTest, CardsPlayersAndSetsAgainstConditionAndGradeMinimums) {
  const WantCase cases[] = {
      {.name = "a held card", .kind = 'C', .card = 11, .cards = 1, .held = 1, .met = true},
      {.name = "condition met exactly", .kind = 'C', .card = 11, .min_cond = "EX", .cards = 1,
       .held = 1, .met = true},
      {.name = "a better condition meets a lower minimum", .kind = 'C', .card = 11,
       .min_cond = "vg", .cards = 1, .held = 1, .met = true},
      {.name = "condition below the minimum", .kind = 'C', .card = 11, .min_cond = "MT",
       .cards = 1, .open = {11}},
      {.name = "a minimum not in the code table", .kind = 'C', .card = 11, .min_cond = "NM",
       .cards = 1, .open = {11}},
      {.name = "a slab at the grade", .kind = 'C', .card = 12, .min_grader = "PSA",
       .min_grade = 80, .cards = 1, .held = 1, .met = true},
      {.name = "a slab below the grade", .kind = 'C', .card = 12, .min_grader = "PSA",
       .min_grade = 85, .cards = 1, .open = {12}},
      {.name = "a slab of another grader", .kind = 'C', .card = 12, .min_grader = "BGS",
       .min_grade = 70, .cards = 1, .open = {12}},
      {.name = "a raw copy below the condition, a slab at the grade", .kind = 'C', .card = 12,
       .min_cond = "EX", .min_grader = "PSA", .min_grade = 80, .cards = 1, .held = 1,
       .met = true},
      {.name = "copies all gone", .kind = 'C', .card = 13, .cards = 1, .open = {13}},
      {.name = "a card no longer on file", .kind = 'C', .card = 99, .cards = 1, .open = {99}},
      {.name = "every card of a player", .kind = 'P', .player = 1, .cards = 3, .held = 2,
       .open = {13}},
      {.name = "every card of a player in EX", .kind = 'P', .player = 1, .min_cond = "EX",
       .cards = 3, .held = 1, .open = {12, 13}},
      {.name = "a player without cards", .kind = 'P', .player = 3},
      {.name = "every card of a set", .kind = 'S', .set = "T33", .cards = 3, .held = 2,
       .open = {21}},
      {.name = "a set code typed in lower case", .kind = 'S', .set = "t33", .cards = 3,
       .held = 2, .open = {21}},
      {.name = "every card of a set in MT", .kind = 'S', .set = "T33", .min_cond = "MT",
       .cards = 3, .open = {11, 12, 21}},
      {.name = "the missing cards of a set take held cards of any condition", .kind = 'M',
       .set = "T33", .min_cond = "MT", .cards = 3, .held = 2, .open = {21}},
      {.name = "a complete set", .kind = 'S', .set = "D93", .cards = 1, .held = 1, .met = true},
      {.name = "a set code without cards", .kind = 'M', .set = "X01"},
  };
  // One matcher runs all the rows, so the first set row reads the card file and the later ones use
  // the map it kept.
  for (const WantCase& c : cases) {
    const WantMatch m = Match(c);
    EXPECT_EQ(m.cards, c.cards) << c.name;
    EXPECT_EQ(m.held, c.held) << c.name;
    EXPECT_EQ(m.open, c.open) << c.name;
    EXPECT_EQ(m.met(), c.met) << c.name;
  }
}

TEST(WantMatchFilesTest, FilesNotThereHoldNothing) {
  dk::testing::ScratchDir scratch;
  CollectionFiles files{scratch.path()};
  WantMatcher matcher{files.CAR, files.INV, files.CON, files.GRD};
  // Kind C still covers card 5 and leaves it open, while P and S cover no cards at all. Those two
  // are unmet because met() needs at least one card, though held equals cards at 0.
  for (const char* kind : {"C", "P", "S"}) {
    WantRecord w{};
    w.KIND = kind;
    w.UNIQUENUM = 5;
    w.NAMENUM = 1;
    w.SET = "T33";
    w.MINCOND = "EX";
    w.MINGRADER = "PSA";
    WantMatch m;
    ASSERT_TRUE(IsOk(matcher.Match(w, &m))) << kind;
    EXPECT_FALSE(m.met()) << kind;
    EXPECT_EQ(m.held, 0) << kind;
  }
}

}  // namespace
}  // namespace dk
