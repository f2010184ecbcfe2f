#include "veld/members/set_rules.h"

#include <string>

#include "data/for_each_record.h"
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

// Ins on the third card: the form names that card, and the copy is the
// third card's.
TEST_F(SetLists, InsAddsACopyOfTheHighlightedCardThroughAFormThatNamesIt) {
  build.AddCondition({.CODE = "MT"});
  // A card of no set lies first in the set index.
  build.AddCard({.NAMENUM = AddPlayer("BOYD", "OIL CAN"), .YEAR = 1992, .MANUFACTURER = "U",
                 .CARDNUMB = 2});
  term.type({key::kEnter, key::kDown, key::kDown, key::kIns});
  Run("SEL_SETS");
  EXPECT_EQ(At(6, 30, 24), "Card     :  1993 T #   3") << term.last_screen;
  EXPECT_EQ(At(7, 42, 41 - 5), "BARRY           BONDS               ") << term.last_screen;
  term.last_screen.clear();
  term.type({key::kEnter, key::kDown, key::kDown, key::kIns});
  for (const char* value : {"A", "MT", "", "", "2"}) {
    term.type_text(value);
    term.type(key::kEnter);
  }
  Run("SEL_SETS");
  EXPECT_NE(term.last_screen.find("SET 93TOP: 2 OF 3 CARDS HELD, 66.7% COMPLETE"),
            std::string::npos)
      << term.last_screen;
  int copies = 0;
  ASSERT_TRUE(dk::testing::IsOk(ForEachRecord(ctx().INV, [&] {
    if (ctx().INV->LABEL.str() != "A") return;
    ++copies;
    EXPECT_EQ(ctx().INV->UNIQUENUM.get(), cards_[2]);
    EXPECT_EQ(ctx().INV->QUANTITY.get(), 2);
  })));
  EXPECT_EQ(copies, 1);
}

// A set owned whole counts no card held by itself; the checklist says so,
// and says nothing once that set is sold or for another set.
TEST_F(SetLists, TheChecklistSaysASetOwnedWholeCountsOnlyItsCopies) {
  constexpr std::string_view kNote =
      "OWNED WHOLE (4. COMPLETE SET): ONLY COPIES IN CARD INVENTORY COUNT HERE";
  build.Add(ctx().STI, [](StinfRecord& r) { r.CODE = "93TOP"; });
  build.Add(ctx().STI, [](StinfRecord& r) {
    r.CODE = "94FLR";
    r.SOLDYN = "Y";
  });
  build.AddCard({.NAMENUM = AddPlayer("ABBOTT", "JIM"), .YEAR = 1994, .MANUFACTURER = "F",
                 .CARDNUMB = 1, .SET = "94FLR"});
  struct Case {
    std::vector<int> keys;
    std::string note;
  };
  for (const Case& c : {Case{{key::kEnter}, std::string(kNote)},
                        Case{{key::kDown, key::kEnter}, std::string(kNote.size(), ' ')}}) {
    for (int k : c.keys) term.type(k);
    term.last_screen.clear();
    Run("SEL_SETS");
    EXPECT_NE(term.last_screen.find("CARDS HELD"), std::string::npos) << term.last_screen;
    EXPECT_EQ(At(23, 5, kNote.size()), c.note) << term.last_screen;
  }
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
