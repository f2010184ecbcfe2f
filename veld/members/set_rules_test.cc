#include "veld/members/set_rules.h"

#include <string>

#include "veld/members/lists_forms_fixture.h"

namespace dk::veld {
namespace {

// Two sets; set 93TOP has three cards of which the second is held.
class SetLists : public ListsFormsTest {
 protected:
  SetLists() {
    build.Add(ctx().COM, [](CompsetRecord& r) {
      r.CODE = "93TOP";
      r.DESC = "1993 TOPPS";
    });
    build.Add(ctx().COM, [](CompsetRecord& r) {
      r.CODE = "94FLR";
      r.DESC = "1994 FLEER";
    });
    const int32_t player = AddPlayer("BONDS", "BARRY");
    for (int32_t number : {1, 2, 3})
      cards_[number - 1] = build.AddCard(
          {.NAMENUM = player, .YEAR = 1993, .MANUFACTURER = "T", .CARDNUMB = number,
           .SET = "93TOP"});
    build.AddItem({.NAMENUM = player, .UNIQUENUM = cards_[1], .QUANTITY = 2});
  }
  // Columns `col` to `col + width - 1` of screen row `row`.
  std::string At(int row, int col, int width) { return term.rows[row].substr(col - 1, width); }

  int32_t cards_[3] = {};
};

TEST_F(SetLists, EachSetShowsItsCardsHeldAndCompletionBesideItsRow) {
  Run("SEL_SETS");
  EXPECT_EQ(At(6, 47, 21), "    3      1    33.3%") << term.last_screen;
  // A set without cards has no completion.
  EXPECT_EQ(At(7, 47, 21), "    0      0        -") << term.last_screen;
  // Rows without a set show no counts.
  EXPECT_EQ(At(8, 47, 21), std::string(21, ' ')) << term.last_screen;
  EXPECT_EQ(term.attrs[6][47], 0x1E);
}

// Cards of another set, one of no set and one of a set code sorting between
// them lie around 93TOP in the set index: none is the chosen set's.
TEST_F(SetLists, TheChecklistShowsOnlyTheChosenSetsCardsInNumberOrder) {
  const int32_t other = AddPlayer("GLEATON", "JERRY DON");
  build.AddCard({.NAMENUM = other, .YEAR = 1992, .MANUFACTURER = "U", .CARDNUMB = 2});
  build.AddCard({.NAMENUM = other, .YEAR = 1992, .MANUFACTURER = "U", .CARDNUMB = 1,
                 .SET = "92UD"});
  build.AddCard({.NAMENUM = other, .YEAR = 1993, .MANUFACTURER = "T", .CARDNUMB = 7,
                 .SET = "93TOPT"});
  build.AddCard({.NAMENUM = other, .YEAR = 1994, .MANUFACTURER = "F", .CARDNUMB = 1,
                 .SET = "94FLR"});
  term.type(key::kEnter);  // the cards of 93TOP
  Run("SEL_SETS");
  EXPECT_EQ(Shown("SEL_SETCARDS"), (std::vector<std::string>{"1", "2", "3"}))
      << term.last_screen;
  EXPECT_EQ(At(4, 9, 48), "SET 93TOP: 1 OF 3 CARDS HELD, 33.3% COMPLETE    ") << term.last_screen;
}

TEST_F(SetLists, TheChecklistMarksHeldCardsAndSaysHowCompleteTheSetIs) {
  term.type(key::kEnter);  // the cards of 93TOP
  Run("SEL_SETS");
  EXPECT_EQ(At(4, 9, 48), "SET 93TOP: 1 OF 3 CARDS HELD, 33.3% COMPLETE    ") << term.last_screen;
  EXPECT_EQ(At(6, 73, 4), "    ") << term.last_screen;
  EXPECT_EQ(At(7, 73, 4), "HELD") << term.last_screen;
  EXPECT_EQ(At(8, 73, 4), "    ") << term.last_screen;
  EXPECT_EQ(term.attrs[7][73], 0x1E);
}

}  // namespace
}  // namespace dk::veld
