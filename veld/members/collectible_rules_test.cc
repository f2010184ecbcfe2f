/*
 * Key-script tests of entry forms for collectibles: memorabilia, complete sets, price guides and
 * autographed cards. Each test puts the records it needs straight into the files, queues the keys
 * a user would press, runs the form through Form and then reads the record left in the file's
 * buffer. The keys are queued before the form starts, so a field that is wrongly skipped or
 * visited shifts the later keys into the wrong fields, and the checks on values and beeps show it.
 */
#include "veld/members/collectible_rules.h"

#include <string>
#include <vector>

#include "runtime/testing/status_check.h"
#include "veld/members/collection_fixture.h"

using dk::testing::IsOk;

namespace dk::veld {
namespace {

// The memo text without its trailing blanks. An empty or shorter memo is no trouble for the
// callers' substr(0, 5), which then returns what there is, so the comparison fails instead of
// throwing.
std::string MemoText(RecordFile& file) {
  std::string s(file.memo().begin(), file.memo().end());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class CollectibleRules : public CollectionTest {};

// In the last case Up is pressed on Price, and the N typed next ends in GUARENT while AUTOPUR
// keeps its Y: going back does not run the skip of the purchase answer again.
TEST_F(CollectibleRules, MemorabiliaFieldsAreSkippedByTheAnswers) {
  const int32_t day = *DayNumber(1992, 6, 15);
  struct Case {
    const char* name;
    const char* keys;  // after Purchased "N", from Autographed on; '\n' Enter, '^' Up
    const char* autographed;
    const char* bought;  // the autograph purchased
    int64_t price, value;
    const char* guaranteed;
    int32_t date;
    const char* place;
  };
  // clang-format off
  const Case cases[] = {
      {"not autographed: on to the story", "N\n", "N", "", 0, 0, "", 0, ""},
      {"bought and guaranteed: the group column by column",
       "Y\nY\n10\n20\nY\n06151992\nSHOW\n", "Y", "Y", 1000, 2000, "Y", day, "SHOW"},
      {"not bought, not guaranteed", "Y\nN\nN\n", "Y", "N", 0, 0, "N", 0, ""},
      {"back from Price takes no skip", "Y\nY\n^N\n", "Y", "Y", 0, 0, "N", 0, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from an empty buffer, so that nothing of the record the previous case wrote can pass
    // for this case's result.
    ctx().MRB.clear(0);
    term.type_text("BAT");
    term.type(key::kEnter);
    term.type_text("06151992");
    term.type({key::kEnter, key::kEnter, key::kEnter, key::kEnter});  // place, who, stored
    term.type({'N', key::kEnter});  // not purchased: on to Autographed
    for (const char* k = c.keys; *k != '\0'; ++k)
      term.type(*k == '\n' ? key::kEnter : *k == '^' ? key::kUp : *k);
    term.type_text("story");  // My Story
    term.type(key::kAccept);
    // The beep count and the file both carry over from case to case, so the checks compare with
    // the values taken here.
    int beeps = term.beeps();
    int64_t before = ctx().MRB.records();
    Form("ENT_MEMBIL", action::kAdd);
    ASSERT_EQ(ctx().MRB.records(), before + 1) << term.last_screen;
    auto& m = ctx().MRB;
    EXPECT_EQ(term.beeps(), beeps);
    EXPECT_EQ(m->PURYN.str(), "N");
    EXPECT_EQ(m->PURDATE, 0);
    EXPECT_EQ(m->AUTOYN.str(), c.autographed);
    EXPECT_EQ(m->AUTOPUR.str(), c.bought);
    // Amounts are held in hundredths: the typed 10 is stored as 1000.
    EXPECT_EQ(m->AUTOAMT.scaled(), c.price);
    EXPECT_EQ(m->AUTOVAL.scaled(), c.value);
    EXPECT_EQ(m->GUARENT.str(), c.guaranteed);
    EXPECT_EQ(m->AUTODATE, c.date);
    EXPECT_EQ(m->PLACE.str(), c.place);
    EXPECT_EQ(MemoText(m).substr(0, 5), "story");
  }
}

// EX is typed right after the answer N. If the purchase fields were not passed over, it would land
// in one of them and CONDITION would stay empty. No accept key is needed: the Enter on the
// condition leads to the write.
TEST_F(CollectibleRules, ACompleteSetNotPurchasedGoesOnToItsCondition) {
  build.Add(ctx().COM, [&](CompsetRecord& r) { r.CODE = "TOPPS"; });
  AddCondition("EX", 8000);
  term.type_text("TOPPS");
  for (int i = 0; i < 6; ++i) term.type(key::kEnter);  // numbers, value, complete, stored
  term.type({'N', key::kEnter});
  term.type_text("EX");
  term.type(key::kEnter);
  Form("ENT_COMPSET", action::kAdd);
  ASSERT_EQ(ctx().STI.records(), 1) << term.last_screen;
  EXPECT_EQ(ctx().STI->PURCHASED.str(), "N");
  EXPECT_EQ(ctx().STI->CONDITION.str(), "EX");
  EXPECT_EQ(ctx().STI->PURDATE, 0);
  EXPECT_EQ(term.beeps(), 0);
}

TEST_F(CollectibleRules, APriceGuideIsEnteredAsOneCopyHeld) {
  term.type_text("BECKETT");
  term.type(key::kEnter);
  term.type_text("12");
  term.type(key::kEnter);
  term.type_text("06151992");
  term.type(key::kAccept);
  Form("ENT_PRG", action::kAdd);
  ASSERT_EQ(ctx().PRG.records(), 1) << term.last_screen;
  EXPECT_EQ(ctx().PRG->QUANTITY, 1);
  EXPECT_EQ(ctx().PRG->SOLDQTY, 0);
  // A change keeps what the guide holds.
  ctx().PRG->QUANTITY = 0;
  // Stores the zero first, so that the change starts from a guide with no copy left; a rule that
  // set the quantity on a change too would turn it back into 1.
  ASSERT_TRUE(IsOk(ctx().PRG.put()));
  term.type(key::kAccept);
  Form("ENT_PRG", action::kChange);
  // Shows that the change went through, so the 0 below is not just the buffer of a form that was
  // left early.
  EXPECT_EQ(ctx().action, action::kDone);
  EXPECT_EQ(ctx().PRG->QUANTITY, 0);
}

TEST_F(CollectibleRules, AnAutographedCardKeepsItsItemAndIsStoredWithIt) {
  int32_t player = AddPlayer("SMITH", "JOHN");
  AddCard(player, 10, 1989);
  AddItem(player, 10, 100, "A1", "EX", 2);
  ctx().AUT.clear(0);
  term.type_text("smith");
  term.type({key::kEnter, key::kEnter});  // the player list
  term.type_text("1989");
  term.type({key::kEnter, key::kEnter});  // the card list on that year
  term.type_text("A1");
  term.type({key::kEnter, key::kEnter});  // the item list
  term.type({key::kEnter, key::kEnter});  // date, place
  term.type_text("my father");
  term.type(key::kEnter);
  term.type({'N', key::kEnter});  // not purchased: on to Authenticity Guaranteed
  term.type({'N', key::kEnter});  // not guaranteed: on to My Story
  term.type_text("story");
  term.type(key::kAccept);
  Form("ENT_AUTOCARD", action::kAdd);
  ASSERT_EQ(ctx().AUT.records(), 1) << term.last_screen;
  auto& a = ctx().AUT;
  EXPECT_EQ(a->NAMENUM, player);
  // The card's own number given to AddCard, not its printed number, which is 5 here by default. It
  // comes from the card picked in the list, as no key types it.
  EXPECT_EQ(a->CARDNUM, 10);
  EXPECT_EQ(a->INVUNIQUENUM, 100);
  EXPECT_EQ(a->LASTNAME.str(), "SMITH");
  // No key types this: BOX1 is where AddItem puts the item.
  EXPECT_EQ(a->STORED.str(), "BOX1");
  EXPECT_EQ(a->WHO.str(), "my father");
  EXPECT_EQ(a->PURYN.str(), "N");
  EXPECT_EQ(a->GUARENT.str(), "N");
  EXPECT_EQ(MemoText(a).substr(0, 5), "story");
  EXPECT_EQ(term.beeps(), 0);
}

}  // namespace
}  // namespace dk::veld
