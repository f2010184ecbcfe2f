#include "veld/members/want_rules.h"

#include <string>
#include <vector>

#include "data/for_each_record.h"
#include "veld/members/lists_forms_fixture.h"

namespace dk::veld {
namespace {

using dk::testing::IsOk;

// Ruth has 1933 #53 and #54 of set T33; #53 is held in EX. Conditions MT
// and EX, and the grader PSA, are on file.
class WantScreens : public ListsFormsTest {
 protected:
  WantScreens() {
    build.AddCondition({.CODE = "MT", .PERCENT = 10000});
    build.AddCondition({.CODE = "EX", .PERCENT = 5000});
    build.Add(ctx().GRS, [](GradersRecord& r) {
      r.CODE = "PSA";
      r.GRADES = "1 2 3 4 5 6 7 8 9 10";
    });
    build.Add(ctx().COM, [](CompsetRecord& r) {
      r.CODE = "T33";
      r.DESC = "1933 GOUDEY";
    });
    ruth_ = AddPlayer("RUTH", "GEORGE");
    card53_ = build.AddCard(
        {.NAMENUM = ruth_, .YEAR = 1933, .MANUFACTURER = "T", .CARDNUMB = 53, .SET = "T33"});
    card54_ = build.AddCard(
        {.NAMENUM = ruth_, .YEAR = 1933, .MANUFACTURER = "T", .CARDNUMB = 54, .SET = "T33"});
    build.AddItem({.NAMENUM = ruth_, .UNIQUENUM = card53_, .COND = "EX", .QUANTITY = 1});
  }

  // Types each value, then Enter.
  void Fill(std::initializer_list<const char*> values) {
    for (const char* v : values) {
      term.type_text(v);
      term.type(key::kEnter);
    }
  }

  std::vector<WantRecord> Wants() {
    std::vector<WantRecord> wants;
    EXPECT_TRUE(IsOk(ForEachRecord(ctx().WAN, [&] { wants.push_back(ctx().WAN.rec()); })));
    return wants;
  }

  // Columns `col` to `col + width - 1` of screen row `row`.
  std::string At(int row, int col, int width) { return term.rows[row].substr(col - 1, width); }

  int32_t ruth_ = 0, card53_ = 0, card54_ = 0;
};

// F2 on the second card of Ruth's list: the form names the card, and the
// want written is that card's with what was typed.
TEST_F(WantScreens, F2OnACardAddsAWantOfThatCard) {
  term.type({key::kEnter, key::kDown, key::F(2)});  // Ruth's cards, #54
  Run("SEL_CARD");
  EXPECT_EQ(At(7, 20, 38), "Player   : RUTH                 GEORGE") << term.last_screen;
  EXPECT_EQ(At(8, 20, 24), "Card     : 1933 T #  54 ") << term.last_screen;
  term.last_screen.clear();
  term.type({key::kEnter, key::kDown, key::F(2)});
  // Kind C as it came, priority 1, most 25.00, EX, no grader (the grade
  // is passed over), a note.
  Fill({"", "1", "25", "EX", "", "CENTRED"});
  Run("SEL_CARD");
  const std::vector<WantRecord> wants = Wants();
  ASSERT_EQ(wants.size(), 1u) << term.last_screen;
  const WantRecord& w = wants[0];
  EXPECT_EQ(w.WANTNUM.get(), 1);
  EXPECT_EQ(w.KIND.str(), "C");
  EXPECT_EQ(w.NAMENUM.get(), ruth_);
  EXPECT_EQ(w.UNIQUENUM.get(), card54_);
  EXPECT_TRUE(w.SET.blank());
  EXPECT_EQ(w.PRIORITY.get(), 1);
  EXPECT_EQ(w.MAXPRICE.scaled(), 2500);
  EXPECT_EQ(w.MINCOND.str(), "EX");
  EXPECT_TRUE(w.MINGRADER.blank());
  EXPECT_EQ(w.NOTE.str(), "CENTRED");
  EXPECT_EQ(w.ADDED.get(), Today());
}

// The accept key writes the want as it was filled in.
TEST_F(WantScreens, TheAcceptKeyWritesTheWantAsItStands) {
  term.type({key::kEnter, key::F(2), key::kAccept});
  Run("SEL_CARD");
  const std::vector<WantRecord> wants = Wants();
  ASSERT_EQ(wants.size(), 1u) << term.last_screen;
  EXPECT_EQ(wants[0].UNIQUENUM.get(), card53_);
  EXPECT_EQ(wants[0].PRIORITY.get(), 3);
}

// A grader not on file opens the graders' list; the one picked is kept.
TEST_F(WantScreens, AnUnknownGraderIsPickedFromTheGradersList) {
  build.Add(ctx().GRS, [](GradersRecord& r) { r.CODE = "BGS"; });
  term.type({key::kEnter, key::F(2)});
  Fill({"", "", "", "", "XYZ"});  // kind, priority, most, condition, grader
  term.type({key::kDown, key::kEnter});  // PSA, below BGS
  Fill({"8", ""});
  Run("SEL_CARD");
  const std::vector<WantRecord> wants = Wants();
  ASSERT_EQ(wants.size(), 1u) << term.last_screen;
  EXPECT_EQ(wants[0].MINGRADER.str(), "PSA");
  EXPECT_EQ(wants[0].MINGRADE.scaled(), 80);
}

// F2 on a player wants his cards; F2 on a set its missing cards.
TEST_F(WantScreens, F2OnAPlayerOrASetAddsAWantOfItsCards) {
  term.type(key::F(2));
  Fill({"", "2", "", "", "PSA", "8", ""});  // a player want, PSA 8 or better
  Run("SEL_NAME");
  term.type(key::F(2));
  Fill({"", "", "", "", "", "", ""});  // kind M and the set code as they came
  Run("SEL_SETS");
  const std::vector<WantRecord> wants = Wants();
  ASSERT_EQ(wants.size(), 2u) << term.last_screen;
  EXPECT_EQ(wants[0].KIND.str(), "P");
  EXPECT_EQ(wants[0].NAMENUM.get(), ruth_);
  EXPECT_EQ(wants[0].UNIQUENUM.get(), 0);
  EXPECT_EQ(wants[0].PRIORITY.get(), 2);
  EXPECT_EQ(wants[0].MINGRADER.str(), "PSA");
  EXPECT_EQ(wants[0].MINGRADE.scaled(), 80);
  EXPECT_EQ(wants[1].KIND.str(), "M");
  EXPECT_EQ(wants[1].SET.str(), "T33");
  EXPECT_EQ(wants[1].NAMENUM.get(), 0);
  EXPECT_EQ(wants[1].PRIORITY.get(), 3);
  EXPECT_EQ(wants[1].WANTNUM.get(), 2);
}

// Each bad value is refused with its message on the form, and nothing is
// written.
TEST_F(WantScreens, TheFormRefusesWhatAWantCannotHold) {
  const struct {
    const char* what;
    std::vector<const char*> values;  // typed on the form that Ins opens
    const char* message;
  } cases[] = {
      {"a card want without a card", {"C"}, "NO CARD: PRESS F2 ON A CARD"},
      {"a player want without a player", {"P"}, "NO PLAYER: F2 ON A PLAYER"},
      {"a set want without a code", {"", ""}, "ENTER THE SET CODE"},
      {"priority 0", {"", "T33", "0"}, "PRIORITY IS 1 TO 5"},
      {"priority 7", {"", "T33", "7"}, "PRIORITY IS 1 TO 5"},
      {"a grade above 10", {"", "T33", "", "", "", "PSA", "12"}, "A GRADE IS 10 AT MOST"},
      {"a grade the grader does not give", {"", "T33", "", "", "", "PSA", "9.5"},
       "NOT A GRADE OF THAT GRADER"},
  };
  for (const auto& c : cases) {
    term.last_screen.clear();
    term.type(key::kIns);
    for (const char* v : c.values) {
      term.type_text(v);
      term.type(key::kEnter);
    }
    Run("WANT_LIST");
    EXPECT_NE(term.last_screen.find(c.message), std::string::npos) << c.what << term.last_screen;
    EXPECT_EQ(ctx().WAN.records(), 0) << c.what;
  }
}

// The list by priority, each row with what the collection holds of it; a
// copy that meets a want marks it met the next time the list is shown.
TEST_F(WantScreens, TheListSaysWhichWantsAreMet) {
  // Held in EX: met; not held; one of two held; held, but below MT.
  build.AddWant({.WANTNUM = 1, .KIND = "C", .NAMENUM = ruth_, .UNIQUENUM = card53_,
                 .PRIORITY = 2, .MINCOND = "EX"});
  build.AddWant(
      {.WANTNUM = 2, .KIND = "C", .NAMENUM = ruth_, .UNIQUENUM = card54_, .PRIORITY = 1});
  build.AddWant({.WANTNUM = 3, .KIND = "M", .SET = "T33", .PRIORITY = 3});
  build.AddWant({.WANTNUM = 4, .KIND = "C", .NAMENUM = ruth_, .UNIQUENUM = card53_,
                 .PRIORITY = 4, .MINCOND = "MT"});
  Run("WANT_LIST");
  const std::vector<std::string> rows = ListRows("WANT_LIST");
  EXPECT_EQ(rows[0].substr(0, 35), "1  C    RUTH           1933 T    54") << term.last_screen;
  EXPECT_EQ(At(6, 70, 9), "0 OF 1   ") << term.last_screen;
  EXPECT_EQ(At(7, 70, 9), "MET      ");
  EXPECT_EQ(At(8, 70, 9), "1 OF 2   ");
  EXPECT_EQ(At(8, 41, 6), "T33   ");
  EXPECT_EQ(At(9, 70, 9), "0 OF 1   ");
  build.AddItem({.NAMENUM = ruth_, .UNIQUENUM = card54_, .COND = "MT", .QUANTITY = 1});
  term.last_screen.clear();
  Run("WANT_LIST");
  EXPECT_EQ(At(6, 70, 9), "MET      ") << term.last_screen;
  EXPECT_EQ(At(8, 70, 9), "MET      ");
  EXPECT_EQ(At(9, 70, 9), "0 OF 1   ") << "an EX copy and an MT copy of another card";
}

// A card want changed to every card of its player keeps the player, not
// the card; Del takes a want away.
TEST_F(WantScreens, AChangedKindKeepsOnlyWhatItNamesAndDelDeletes) {
  build.AddWant(
      {.WANTNUM = 1, .KIND = "C", .NAMENUM = ruth_, .UNIQUENUM = card53_, .PRIORITY = 1});
  build.AddWant({.WANTNUM = 2, .KIND = "M", .SET = "T33", .PRIORITY = 2});
  term.type(key::kEnter);
  term.type(key::kRight);  // CARD -> PLAYER
  Fill({"", "", "", "", "", ""});
  term.type({key::kDown, key::kDel, key::kEnter});
  Run("WANT_LIST");
  const std::vector<WantRecord> wants = Wants();
  ASSERT_EQ(wants.size(), 1u) << term.last_screen;
  EXPECT_EQ(wants[0].WANTNUM.get(), 1);
  EXPECT_EQ(wants[0].KIND.str(), "P");
  EXPECT_EQ(wants[0].NAMENUM.get(), ruth_);
  EXPECT_EQ(wants[0].UNIQUENUM.get(), 0);
}

}  // namespace
}  // namespace dk::veld
