#include "veld/members/value_rules.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/screen/help_file.h"
#include "runtime/screen/virtual_terminal.h"
#include "runtime/testing/status_check.h"
#include "veld/members/collection_fixture.h"
#include "veld/members/gains.h"
#include "veld/members/lists.h"

using dk::testing::IsOk;

namespace dk::veld {
namespace {

constexpr int32_t kCard = 10;
constexpr int32_t kItem = 100;

// A player SMITH with card 10 (1989) and its item 100 ("A1", condition EX
// worth 80%, 10 copies).
class ValueRules : public CollectionTest {
 protected:
  ValueRules() {
    player_ = AddPlayer("SMITH", "JOHN");
    AddCondition("EX", 8000);
    AddCard(player_, kCard, 1989);
    AddItem(player_, kCard, kItem, "A1", "EX", 10);
    ctx().MVA.clear(0);
    ctx().PER.clear(0);
  }
  // Types the chain of an add. The player and item reads fail on the
  // cleared buffers, so they are chosen from their lists (Enter on the only
  // record); the card is read by year alone unless `card_list`.
  void ChooseSmithsItem(bool card_list) {
    term.type_text("smith");
    term.type({key::kEnter, key::kEnter});
    term.type_text("1989");
    term.type(key::kEnter);
    if (card_list) term.type(key::kEnter);
    term.type_text("A1");
    term.type({key::kEnter, key::kEnter});
  }
  int32_t player_ = 0;
};

TEST_F(ValueRules, MarketValueAddedThroughTheChainKeepsTheItemAndItsGains) {
  ChooseSmithsItem(/*card_list=*/true);  // the company and number are blank
  term.type(key::kEnter);                // purchase date left blank
  term.type_text("1.00");
  term.type({key::kEnter, key::kEnter, key::kEnter});  // price; place and how blank
  term.type_text("2.00");
  term.type({key::kEnter});
  term.type_text("5.00");
  term.type({key::kAccept});
  Form("ENT_MARVAL", action::kAdd);
  ASSERT_EQ(ctx().MVA.records(), 1) << term.last_screen;
  auto& v = ctx().MVA;
  v.clear(0);
  v->INVUNIQUE = kItem;
  ASSERT_TRUE(IsOk(v.get(MVA::INV_KEY)));
  EXPECT_EQ(v->NAMENUM, player_);
  EXPECT_EQ(v->UNIQUENUM, kCard);
  EXPECT_EQ(v->LASTNAME.str(), "SMITH");
  EXPECT_EQ(v->CARDYR, 1989);
  EXPECT_EQ(v->INVLABEL.str(), "A1");
  EXPECT_EQ(v->GAIN1.scaled(), 60);
  EXPECT_EQ(v->GAIN2.scaled(), 300);
  EXPECT_EQ(v->GAIN3.scaled(), 240);
  EXPECT_EQ(ctx().action, action::kDone);
  EXPECT_EQ(Trim(ctx().heading.str()), "MARKET VALUE CARD INVENTORY DISPLAY");
}

// Gains up to what their fields hold show as numbers.
TEST_F(ValueRules, MarketValueShowsGainsOfFiveDigits) {
  AddMarketValue(player_, kCard, kItem, 100, 200, 9'000'000);  // worth 90,000.00 now
  ctx().MVA->LASTNAME = "SMITH";
  ctx().MVA->CARDYR = 1989;
  ctx().MVA->INVLABEL = "A1";
  ASSERT_TRUE(IsOk(ctx().MVA.put()));
  term.type({key::kEnter, key::kEnter, key::kEnter});
  Form("ENT_MARVAL", action::kChange);
  EXPECT_EQ(Screen(20, 7, 10), "0.60");
  EXPECT_EQ(Screen(20, 18, 10), "71,999.00");
  EXPECT_EQ(Screen(20, 29, 10), "71,998.40");
}

TEST_F(ValueRules, MarketValueShowsTheItemAndItsGainsBeforeEachField) {
  AddMarketValue(player_, kCard, kItem, 100, 200, 500);
  ctx().MVA->LASTNAME = "SMITH";
  ctx().MVA->CARDYR = 1989;
  ctx().MVA->INVLABEL = "A1";
  ASSERT_TRUE(IsOk(ctx().MVA.put()));
  term.type({key::kEnter, key::kEnter, key::kEnter});  // the chain reads what the record names
  Form("ENT_MARVAL", action::kChange);
  EXPECT_EQ(Screen(7, 36, 20), "JOHN");
  EXPECT_EQ(Screen(8, 38, 15), "YANKEES");
  EXPECT_EQ(Screen(9, 27, 4), "EX");
  EXPECT_EQ(Screen(9, 71, 4), "10");
  EXPECT_EQ(Screen(10, 55, 4), "EX");
  EXPECT_EQ(Screen(20, 7, 10), "0.60");
  EXPECT_EQ(Screen(20, 18, 10), "3.00");
  EXPECT_EQ(Screen(20, 29, 10), "2.40");
}

// A market value written with a current value or day other than it had is
// a value point of its copy; the points before stay. A write that leaves
// both as they were adds none, a value without a day gives none, and a
// deleted value keeps its points.
TEST_F(ValueRules, AMarketValueWithAChangedCurrentValueOrDayIsAValuePoint) {
  ChooseSmithsItem(/*card_list=*/true);
  term.type(key::kEnter);  // purchase date left blank
  term.type_text("1.00");
  term.type({key::kEnter, key::kEnter, key::kEnter});
  term.type_text("2.00");
  term.type(key::kEnter);
  term.type_text("5.00");
  term.type(key::kEnter);
  term.type_text("show price");
  term.type(key::kEnter);
  term.type_text("03011999");
  term.type(key::kAccept);
  Form("ENT_MARVAL", action::kAdd);
  ASSERT_EQ(ctx().MVA.records(), 1) << term.last_screen;
  std::vector<ValhistRecord> points = Points();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].NAMENUM, player_);
  EXPECT_EQ(points[0].UNIQUENUM, kCard);
  EXPECT_EQ(points[0].INVUNIQUE, kItem);
  EXPECT_EQ(points[0].DATE, *DayNumber(1999, 3, 1));
  EXPECT_EQ(points[0].AMOUNT.scaled(), 500);
  EXPECT_EQ(points[0].BASIS.str(), "M");
  EXPECT_EQ(points[0].SOURCE.str(), "show price");
  EXPECT_EQ(points[0].QTY, 10);

  struct Step {
    const char* what;
    int enters;  // from the first field to the one typed in
    std::string_view text;
    size_t points;  // after the write
    int64_t amount;
    int32_t date;
  };
  const Step steps[] = {
      {"the price", 4, "1.50", 1, 500, *DayNumber(1999, 3, 1)},
      {"nothing", 0, "", 1, 500, *DayNumber(1999, 3, 1)},
      {"the current value", 8, "6.00", 2, 600, *DayNumber(1999, 3, 1)},
      {"the day", 10, "04012000", 3, 600, *DayNumber(2000, 4, 1)},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    ctx().MVA->INVUNIQUE = kItem;
    ASSERT_TRUE(IsOk(ctx().MVA.get(MVA::INV_KEY)));
    for (int k = 0; k < st.enters; ++k) term.type(key::kEnter);
    term.type_text(st.text);
    term.type(key::kAccept);
    Form("ENT_MARVAL", action::kChange);
    EXPECT_EQ(ctx().action, action::kDone) << term.last_screen;
    points = Points();
    ASSERT_EQ(points.size(), st.points);
    EXPECT_EQ(points.back().AMOUNT.scaled(), st.amount);
    EXPECT_EQ(points.back().DATE, st.date);
  }
  EXPECT_EQ(points.front().AMOUNT.scaled(), 500) << "the first point stays as it was";

  ctx().MVA->INVUNIQUE = kItem;
  ASSERT_TRUE(IsOk(ctx().MVA.get(MVA::INV_KEY)));
  term.type(key::kEnter);  // "Press Enter to Delete"
  Form("ENT_MARVAL", action::kDelete);
  EXPECT_EQ(ctx().MVA.records(), 0);
  EXPECT_EQ(Points().size(), 3u);
}

// A copy keeps one market value: Ins on a copy that has one opens it to
// change, and its value before stays as a point; a change cannot be moved
// onto another copy that has its own.
TEST_F(ValueRules, ACopyKeepsOneMarketValue) {
  AddMarketValue(player_, kCard, kItem, 100, 200, 500);
  ctx().MVA->LASTNAME = "SMITH";
  ctx().MVA->CARDYR = 1989;
  ctx().MVA->INVLABEL = "A1";
  ctx().MVA->ASOF = *DayNumber(1999, 3, 1);
  ASSERT_TRUE(IsOk(ctx().MVA.put()));
  ctx().MVA.clear(0);
  ChooseSmithsItem(/*card_list=*/true);
  for (int k = 0; k < 5; ++k) term.type(key::kEnter);  // to the current value
  term.type_text("6.00");
  term.type(key::kEnter);
  term.type(key::kEnter);
  term.type_text("04012000");
  term.type(key::kAccept);
  Form("ENT_MARVAL", action::kAdd);
  ASSERT_EQ(ctx().MVA.records(), 1);
  ctx().MVA->INVUNIQUE = kItem;
  ASSERT_TRUE(IsOk(ctx().MVA.get(MVA::INV_KEY)));
  EXPECT_EQ(ctx().MVA->CURVAL.scaled(), 600);
  EXPECT_EQ(ctx().MVA->PURPRICE.scaled(), 100) << "the value's other fields stay";
  std::vector<ValhistRecord> points = Points();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].AMOUNT.scaled(), 600);
  EXPECT_EQ(points[0].DATE, *DayNumber(2000, 4, 1));

  // Item B2 of the card has a value of its own: the value of A1 is not
  // moved onto it.
  AddItem(player_, kCard, kItem + 1, "B2", "EX", 1);
  AddMarketValue(player_, kCard, kItem + 1, 300, 300, 300);
  ctx().MVA->INVUNIQUE = kItem;
  ASSERT_TRUE(IsOk(ctx().MVA.get(MVA::INV_KEY)));
  term.type({key::kEnter, key::kEnter});
  term.type_text("B2");
  term.type({key::kEnter, key::kDown, key::kEnter});  // the list: A1, B2
  Form("ENT_MARVAL", action::kChange);
  EXPECT_EQ(Message("ENT_MARVAL"), kCopyHasAValue);
  EXPECT_EQ(ctx().MVA.records(), 2);
  for (auto [item, curval] : {std::pair{kItem, 600}, std::pair{kItem + 1, 300}}) {
    ctx().MVA->INVUNIQUE = item;
    ASSERT_TRUE(IsOk(ctx().MVA.get(MVA::INV_KEY)));
    EXPECT_EQ(ctx().MVA->CURVAL.scaled(), curval) << item;
  }
}

TEST_F(ValueRules, AConditionWithoutARecordCountsAsNothing) {
  AddItem(player_, kCard, kItem + 1, "B2", "ZZ", 1);  // no condition ZZ
  // The condition buffer holds EX (80%) from before: it must not be used.
  ctx().CON->CODE = "EX";
  ASSERT_TRUE(IsOk(ctx().CON.get(CON::CON_KEY)));
  term.type_text("smith");
  term.type({key::kEnter, key::kEnter});
  term.type_text("1989");
  term.type({key::kEnter, key::kEnter});
  term.type_text("B2");
  term.type({key::kEnter, key::kDown, key::kEnter});  // the list: A1, B2
  term.type(key::kEnter);
  term.type_text("1.00");
  term.type({key::kEnter, key::kEnter, key::kEnter});
  term.type_text("2.00");
  term.type({key::kEnter});
  term.type_text("5.00");
  term.type({key::kAccept});
  Form("ENT_MARVAL", action::kAdd);
  ASSERT_EQ(ctx().MVA.records(), 1) << term.last_screen;
  auto& v = ctx().MVA;
  v.clear(0);
  v->INVUNIQUE = kItem + 1;
  ASSERT_TRUE(IsOk(v.get(MVA::INV_KEY))) << term.last_screen;
  EXPECT_EQ(v->GAIN1.scaled(), -100);
  EXPECT_EQ(v->GAIN2.scaled(), -100);
  EXPECT_EQ(v->GAIN3.scaled(), 0);
}

TEST_F(ValueRules, AnotherCardOfThePlayerTakesAnItemOfThatCard) {
  // Card 11 has the same company and number in another year, and an item
  // with the same label: changing the year must not keep card 10's item.
  AddCard(player_, kCard + 1, 1990);
  AddItem(player_, kCard + 1, kItem + 1, "A1", "EX", 3);
  AddMarketValue(player_, kCard, kItem, 100, 200, 500);
  ctx().MVA->LASTNAME = "SMITH";
  ctx().MVA->CARDYR = 1989;
  ctx().MVA->INVLABEL = "A1";
  ASSERT_TRUE(IsOk(ctx().MVA.put()));
  term.type(key::kEnter);                 // the name stands
  term.type_text("1990");                 // the first digit replaces the year
  term.type(key::kEnter);                 // read: card 11
  term.type({key::kEnter, key::kEnter});  // label A1 is no item of card 11 yet: the list
  term.type(key::kAccept);
  Form("ENT_MARVAL", action::kChange);
  auto& v = ctx().MVA;
  v.clear(0);
  v->INVUNIQUE = kItem + 1;
  ASSERT_TRUE(IsOk(v.get(MVA::INV_KEY))) << term.last_screen;
  EXPECT_EQ(v->UNIQUENUM, kCard + 1);
  EXPECT_EQ(v->CARDYR, 1990);
  EXPECT_EQ(ctx().MVA.records(), 1);
}

TEST_F(ValueRules, AValueWhoseGainsDoNotFitIsNotWritten) {
  AddCondition("SUPER", 20000);  // 200%
  AddItem(player_, kCard, kItem + 1, "B2", "SUPER", 1);
  term.type_text("smith");
  term.type({key::kEnter, key::kEnter});
  term.type_text("1989");
  term.type({key::kEnter, key::kEnter});
  term.type_text("B2");
  term.type({key::kEnter, key::kDown, key::kEnter});
  term.type({key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  term.type_text("60000.00");  // now worth 120000.00 in this condition
  term.type(key::kAccept);
  Form("ENT_MARVAL", action::kAdd);
  EXPECT_EQ(ctx().MVA.records(), 0);
  EXPECT_EQ(Message("ENT_MARVAL"), kGainTooLarge);
  EXPECT_GE(term.beeps(), 1);
  EXPECT_EQ(ctx().action, action::kAdd);
}

TEST_F(ValueRules, PersonalValueAddedThroughTheChainKeepsTheItem) {
  ChooseSmithsItem(/*card_list=*/true);
  term.type({key::kEnter, key::kEnter});
  term.type_text("rookie year");
  term.type(key::kAccept);
  Form("ENT_PERVAL", action::kAdd);
  ASSERT_EQ(ctx().PER.records(), 1) << term.last_screen;
  auto& p = ctx().PER;
  p.clear(0);
  p->INVUNIQUE = kItem;
  ASSERT_TRUE(IsOk(p.get(PER::PER_KEY5)));
  EXPECT_EQ(p->NAMENUM, player_);
  EXPECT_EQ(p->UNIQUENUM, kCard);
  EXPECT_EQ(p->LASTNAME.str(), "SMITH");
  EXPECT_EQ(p->VALUE.str(), "rookie year");
  EXPECT_EQ(Trim(ctx().heading.str()), "PERSONAL VALUE CARD INVENTORY DISPLAY");
}

// The forms that choose an item through the chain.
constexpr std::string_view kChainForms[] = {"ENT_MARVAL", "ENT_PERVAL", "ENT_AUTOCARD"};

// A year with several cards of the player opens the card list on that year,
// and the item chosen is one of the card picked there.
TEST_F(ValueRules, AYearOfSeveralCardsIsChosenFromTheCardList) {
  AddCard(player_, 11, 1989, "T", 7);
  AddItem(player_, 11, 101, "A1", "EX", 1);
  for (std::string_view form : kChainForms) {
    SCOPED_TRACE(form);
    term.type_text("smith");
    term.type({key::kEnter, key::kEnter});
    term.type_text("1989");
    term.type({key::kEnter, key::kDown, key::kEnter});  // the second card of 1989
    term.type_text("A1");
    term.type({key::kEnter, key::kEnter});
    term.last_screen.clear();
    Form(form, action::kAdd);
    EXPECT_EQ(ctx().CAR->UNIQUENUM.get(), 11) << term.last_screen;
    EXPECT_EQ(ctx().INV->INVUNIQUE.get(), 101) << term.last_screen;
  }
}

// A label for a card without copies says where copies are added.
TEST_F(ValueRules, ALabelForACardWithoutCopiesSaysWhereToAddOne) {
  AddCard(player_, 12, 1990);
  for (std::string_view form : kChainForms) {
    SCOPED_TRACE(form);
    term.type_text("smith");
    term.type({key::kEnter, key::kEnter});
    term.type_text("1990");
    term.type({key::kEnter, key::kEnter});
    term.type_text("A1");
    term.type(key::kEnter);
    term.last_screen.clear();
    Form(form, action::kAdd);
    EXPECT_NE(term.last_screen.find("NO COPIES OF THIS CARD: ADD ONE UNDER CARD INVENTORY"),
              std::string::npos)
        << term.last_screen;
  }
}

// The screens of the value, sale and collectible forms and of their lists.
constexpr std::string_view kForms[] = {"ENT_MARVAL", "ENT_PERVAL", "ENT_CARDSOLD", "ENT_AUTOCARD",
                                       "ENT_MEMBIL", "ENT_PRG",    "ENT_COMPSET",  "ENT_CSSOLD",
                                       "ENT_PRSOLD", "ENT_MEMSOLD"};
constexpr std::string_view kLists[] = {
    "VAL_MAR",    "VAL_PER",     "SEL_CARDSOLD", "SEL_CSSOLD",  "SEL_PGSOLD", "SEL_MEMSOLD",
    "SEL_CSNSLD", "SEL_PRGNSLD", "SEL_MEMNSLD",  "SEL_PERCARD", "SEL_INDP",   "SEL_AUTCARD",
    "SEL_INDA",   "AUTOGR",      "MEMBIL",       "PR_GUIDE",    "COMP_SET"};

TEST(ValueSaleScreens, EveryDisplayShowsAFieldOfTheFiles) {
  VirtualTerminal term;
  VeldContext ctx("/nonexistent-dir", term);
  int displays = 0;
  for (std::string_view name : kForms) {
    const FormMember* f = FindForm(name);
    ASSERT_NE(f, nullptr) << name;
    for (const FormDisplay& d : f->displays) {
      FieldRef ref = ResolveField(ctx, d.field);
      ASSERT_TRUE(ref) << name << " " << d.field;
      EXPECT_TRUE(ref.var().bound()) << name << " " << d.field;
      EXPECT_LE(d.col + std::max<int>(d.width, static_cast<int>(d.mask.size())), 81) << d.field;
      ++displays;
    }
  }
  EXPECT_GT(displays, 0);
}

TEST(ValueSaleScreens, HaveTheirHelpWindows) {
  const char* source = std::getenv("DK_SOURCE");
  if (source == nullptr) GTEST_SKIP() << "DK_SOURCE is not set: the help file is not found";
  auto help = HelpFile::Load(std::string(source) + "/veld/VELD.HLP");
  ASSERT_TRUE(help.has_value()) << "veld/VELD.HLP cannot be read";
  for (std::string_view name : kForms)
    EXPECT_NE(help->section(FindForm(name)->help_id), nullptr) << name;
  for (std::string_view name : kLists) {
    const ListMember* l = FindList(name);
    ASSERT_NE(l, nullptr) << name;
    EXPECT_NE(help->section(l->help_id), nullptr) << name << " " << l->help_id;
  }
}

}  // namespace
}  // namespace dk::veld
