/*
 * Drives the card form ENT_CARDS with queued keys and checks what it shows and writes. A test
 * fills the CAR buffer, queues its keys on the terminal and then calls Form, which runs the form
 * on that buffer; keys must therefore be queued first. The fixture's player, team and sets are
 * what the form's hooks look up.
 */
#include "veld/members/card_rules.h"

#include <string>

#include "runtime/testing/status_check.h"
#include "veld/family_names.h"
#include "veld/members/forms.h"
#include "veld/members/lists_forms_fixture.h"

using dk::testing::IsOk;

namespace dk::veld {
namespace {

// A player in his buffer, a team, and a complete set T87 ending at 792.
class CardRules : public ListsFormsTest {
 protected:
  CardRules() {
    player_ = AddPlayer("RUTH", "BABE");
    // The form's entry hook copies NAMENUM from the PLA buffer to the card, so the player is read
    // back into it here.
    ctx().PLA.clear(0);
    ctx().PLA->NAMENUM = player_;
    EXPECT_TRUE(IsOk(ctx().PLA.get(PLA::PLA_KEY)));
    AddTeam("METS");
    build.Add(ctx().COM, [](CompsetRecord& r) { r.CODE = "T87"; });
    // F88 gets no STI record, which makes it the set without a last number.
    build.Add(ctx().COM, [](CompsetRecord& r) { r.CODE = "F88"; });
    build.Add(ctx().STI, [](StinfRecord& r) {
      r.CODE = "T87";
      r.ENDNUM.set_clamped(792);
    });
  }
  void AddTeam(std::string_view location) { build.AddTeam({.LOCATION = location}); }
  // A card whose required fields are filled in, in the buffer.
  void NewCard(int32_t number, std::string_view set = "T87") {
    auto& car = ctx().CAR;
    car.clear(0);
    // The delete test's inventory item carries the same number 1, which ties it to this card.
    car->UNIQUENUM = 1;
    car->YEAR = 1987;
    car->MANUFACTURER = "T";
    car->CARDNUMB = number;
    car->TEAM = "METS";
    car->SET = set;
  }
  void Form(int action) {
    ctx().action = action;
    RunForm(ctx(), *FindForm("ENT_CARDS"));
  }
  std::string Message() { return term.rows[5].substr(25, 30); }

  int32_t player_ = 0;
};

TEST_F(CardRules, YearNeedsFourDigits) {
  struct Case {
    const char* year;
    const char* message;
  } cases[] = {{"987", "ENTER 4 DIGITS FOR YEAR"}, {"1987", "Record will be Added"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    term.last_screen.clear();
    ctx().CAR.clear(0);
    term.type_text(c.year);
    term.type(key::kEnter);
    Form(action::kAdd);
    EXPECT_EQ(Message(), CentredMessage(c.message));
  }
}

TEST_F(CardRules, CardHeldToThePlayerWhoseNameItShows) {
  NewCard(5);
  term.type(key::kEnter);
  Form(action::kAdd);
  EXPECT_EQ(term.rows[7].substr(23, 4), "BABE");
  EXPECT_EQ(term.rows[7].substr(43, 4), "RUTH");
  term.type(key::kAccept);
  Form(action::kAdd);
  ASSERT_EQ(ctx().CAR.records(), 1);
  EXPECT_EQ(ctx().CAR->NAMENUM, player_);
}

TEST_F(CardRules, NumberAboveItsSetsLastNumberIsRefused) {
  // 792 equals the set's ENDNUM and passes, since only a greater number is refused; 793 is the
  // first one too high. F88 and the blank set find no STI record, so 9999 passes.
  struct Case {
    int32_t number;
    const char* set;
    bool written;
  } cases[] = {{792, "T87", true}, {793, "T87", false}, {9999, "F88", true}, {9999, "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    SCOPED_TRACE(c.set);
    // Each round needs an empty card file, or a card from an earlier round would spoil the count
    // of 0 or 1.
    ASSERT_TRUE(IsOk(ctx().CAR.create()));
    term.last_screen.clear();
    NewCard(c.number, c.set);
    term.type(key::kAccept);
    Form(action::kAdd);
    EXPECT_EQ(ctx().CAR.records(), c.written ? 1 : 0) << term.last_screen;
    if (!c.written) {
      EXPECT_EQ(Message(), CentredMessage("NUMBER IS GREATER THAN SET MAX"));
    }
    EXPECT_FALSE(ctx().STI.is_open()) << "the set file is closed after the check";
  }
}

TEST_F(CardRules, RefusedNumberIsCorrectedOnTheNumberField) {
  NewCard(793);
  term.type(key::kAccept);
  term.type_text("792");  // on the Number field the check sent the cursor to
  term.type(key::kAccept);
  Form(action::kAdd);
  ASSERT_EQ(ctx().CAR.records(), 1) << term.last_screen;
  EXPECT_EQ(ctx().CAR->CARDNUMB, 792);
}

TEST_F(CardRules, ACardNotDraftedSkipsToTheJerseyNumber) {
  NewCard(5);
  for (int i = 0; i < 9; ++i) term.type(key::kEnter);  // Year to Acquired
  term.type({'N', key::kEnter});
  // Answering N moves the cursor to CAR:JERSEY, so 44 must land there; the zero DRAFTDATE checked
  // below shows that the digits did not go into the draft date.
  term.type_text("44");
  term.type(key::kAccept);
  Form(action::kAdd);
  ASSERT_EQ(ctx().CAR.records(), 1) << term.last_screen;
  EXPECT_EQ(ctx().CAR->JERSEY, 44);
  EXPECT_EQ(ctx().CAR->DRAFTDATE, 0);
}

TEST_F(CardRules, ATeamRecordWithoutANameIsNoTeam) {
  // With a team of blank LOCATION on file, the refusal has to come from the blank name, even when
  // the lookup finds a record.
  AddTeam("");
  NewCard(5);
  ctx().CAR->TEAM = "";
  term.type(key::kAccept);
  Form(action::kAdd);
  EXPECT_EQ(ctx().CAR.records(), 0);
  EXPECT_EQ(Message(), CentredMessage("TEAM IS REQUIRED"));
}

TEST_F(CardRules, DeleteOnTheWarningScreenTakesTheCardsInventory) {
  for (int warning_key : {key::kEsc, key::kEnter}) {
    SCOPED_TRACE(warning_key);
    term.last_screen.clear();
    NewCard(5);
    // The card is added directly, without the form's entry hook, so its player is set by hand.
    ctx().CAR->NAMENUM = player_;
    ASSERT_TRUE(IsOk(ctx().CAR.add()));
    build.AddItem({.UNIQUENUM = 1, .INVUNIQUE = 1});
    term.type({key::kEnter, warning_key});
    Form(action::kDelete);
    bool deleted = warning_key == key::kEnter;
    // The scope is 2 even after Esc, because the entry hook sets it before the warning screen is
    // reached.
    EXPECT_EQ(ctx().delete_scope, 2);
    EXPECT_EQ(ctx().CAR.records(), deleted ? 0 : 1);
    EXPECT_EQ(ctx().INV.records(), deleted ? 0 : 1);
    EXPECT_EQ(ctx().action, deleted ? 0 : 3);
    // The card and item kept in the Esc round must be gone before the Enter round, which expects
    // both counts to be 0.
    ASSERT_TRUE(IsOk(ctx().CAR.create()));
    ASSERT_TRUE(IsOk(ctx().INV.create()));
  }
}

}  // namespace
}  // namespace dk::veld
