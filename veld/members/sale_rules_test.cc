#include "veld/members/sale_rules.h"

#include <string>
#include <vector>

#include "runtime/testing/status_check.h"
#include "veld/members/collection_fixture.h"
#include "veld/members/gains.h"

using dk::testing::IsOk;

namespace dk::veld {
namespace {

constexpr int32_t kCard = 10;
constexpr int32_t kItem = 100;

// A player SMITH with card 10 and its item 100 (10 copies in condition EX,
// worth 80%), with a market value: bought at 1.00, worth 2.00 then and
// 5.00 now.
class CardSale : public CollectionTest {
 protected:
  CardSale() {
    player_ = AddPlayer("SMITH", "JOHN");
    AddCondition("EX", 8000);
    AddCard(player_, kCard, 1989);
    AddItem(player_, kCard, kItem, "A1", "EX", 10);
    AddMarketValue(player_, kCard, kItem, 100, 200, 500);
  }
  // Adds a sale of `quantity` copies at `price`, choosing the market value
  // from its list; returns where the sale was written (0: not written).
  Pointer Sell(int quantity, std::string_view price = "3.50") {
    term.type(key::kEnter);  // the market value list: the highlighted value
    term.type_text("06151992");
    term.type(key::kEnter);
    term.type_text(std::to_string(quantity));
    term.type(key::kEnter);
    term.type_text(price);
    term.type(key::kAccept);
    int64_t before = ctx().CDS.records();
    Form("ENT_CARDSOLD", action::kAdd);
    return ctx().CDS.records() > before ? ctx().CDS.pointer() : 0;
  }
  // Changes the quantity of the sale at `sale`.
  void Change(Pointer sale, int quantity) {
    ASSERT_TRUE(IsOk(ctx().CDS.get(sale)));
    term.type(key::kEnter);  // the date stands
    term.type_text(std::to_string(quantity));
    term.type(key::kAccept);
    Form("ENT_CARDSOLD", action::kChange);
  }
  int32_t LeftOnSale(Pointer sale) {
    EXPECT_TRUE(IsOk(ctx().CDS.get(sale)));
    return ctx().CDS->ORGQTY;
  }
  int32_t player_ = 0;
};

TEST_F(CardSale, ASaleCopiesTheItemAndStoresSixGainsForTheQuantitySold) {
  Pointer sale = Sell(4);
  ASSERT_NE(sale, 0u) << term.last_screen;
  auto& s = ctx().CDS;
  ASSERT_TRUE(IsOk(s.get(sale)));
  EXPECT_EQ(s->LASTNAME.str(), "SMITH");
  EXPECT_EQ(s->FIRSTNAME.str(), "JOHN");
  EXPECT_EQ(s->CARDYR, 1989);
  EXPECT_EQ(s->CARDCOMP.str(), "T");
  EXPECT_EQ(s->CARDNUM, 5);
  EXPECT_EQ(s->INVLABEL.str(), "A1");
  EXPECT_EQ(s->COND.str(), "EX");
  EXPECT_EQ(s->INVUNIQUE, kItem);
  EXPECT_EQ(s->NAMENUM, player_);
  EXPECT_EQ(s->UNIQUENUM, kCard);
  EXPECT_EQ(s->SOLD_YEAR, 1992);
  EXPECT_EQ(s->CURQTY, 4);
  EXPECT_EQ(s->ORGQTY, 6);
  const std::array<int64_t, 6> want = {240, 1200, 960, 1000, 760, -200};
  const Decimal<5, 2>* gains[] = {&s->GAIN1, &s->GAIN2, &s->GAIN3, &s->GAIN4, &s->GAIN5, &s->GAIN6};
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(gains[i]->scaled(), want[i]) << "gain " << i + 1;
  EXPECT_EQ(Quantity(kItem), 6);
  EXPECT_EQ(ctx().action, action::kDone);
}

// The buyer is kept in capitals, as in the other sales.
TEST_F(CardSale, TheBuyerIsKeptInCapitals) {
  build.Add(ctx().ST, [&](StatesRecord& r) { r.ST = "NY"; });
  term.type(key::kEnter);  // the market value list: the highlighted value
  term.type_text("06151992");
  term.type(key::kEnter);
  term.type_text("1");
  term.type(key::kEnter);
  term.type_text("3.50");
  term.type(key::kEnter);
  term.type_text("Mary Jones");
  term.type(key::kEnter);
  term.type_text("12 Elm St");
  term.type(key::kEnter);
  term.type_text("Utica");
  term.type(key::kEnter);
  term.type_text("ny");
  term.type(key::kAccept);
  Form("ENT_CARDSOLD", action::kAdd);
  ASSERT_EQ(ctx().CDS.records(), 1) << term.last_screen;
  ASSERT_TRUE(IsOk(ctx().CDS.get(ctx().CDS.pointer())));
  EXPECT_EQ(ctx().CDS->SOLDTO.str(), "MARY JONES");
  EXPECT_EQ(ctx().CDS->SOLDTOADD.str(), "12 ELM ST");
  EXPECT_EQ(ctx().CDS->SOLDTOCITY.str(), "UTICA");
  EXPECT_EQ(ctx().CDS->SOLDTOST.str(), "NY");
  std::vector<ValhistRecord> points = Points();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].SOURCE.str(), "MARY JONES");
}

// What a card fetched is a value point of its copy, written with the sale;
// it follows the sale through changes and goes when the sale is deleted. A
// sale without a price (a gift) says nothing of what the card is worth.
TEST_F(CardSale, ASaleAtAPriceIsAValuePointThatFollowsTheSale) {
  Pointer sale = Sell(3, "4.25");
  ASSERT_NE(sale, 0u) << term.last_screen;
  std::vector<ValhistRecord> points = Points();
  ASSERT_EQ(points.size(), 1u);
  const ValhistRecord& p = points[0];
  EXPECT_EQ(p.NAMENUM, player_);
  EXPECT_EQ(p.UNIQUENUM, kCard);
  EXPECT_EQ(p.INVUNIQUE, kItem);
  EXPECT_EQ(p.DATE, *DayNumber(1992, 6, 15));
  EXPECT_EQ(p.AMOUNT.scaled(), 425);
  EXPECT_EQ(p.BASIS.str(), "S");
  EXPECT_EQ(p.QTY, 3);

  Change(sale, 5);
  ASSERT_TRUE(IsOk(ctx().CDS.get(sale)));
  term.type({key::kEnter, key::kEnter});  // the date and quantity stand
  term.type_text("6.00");
  term.type(key::kAccept);
  Form("ENT_CARDSOLD", action::kChange);
  points = Points();
  ASSERT_EQ(points.size(), 1u) << "a change keeps one point for the sale";
  EXPECT_EQ(points[0].QTY, 5);
  EXPECT_EQ(points[0].AMOUNT.scaled(), 600);

  ASSERT_NE(Sell(1, "0"), 0u);  // a gift
  EXPECT_EQ(Points().size(), 1u);
  ASSERT_NE(Sell(2, "7.00"), 0u);
  ASSERT_EQ(Points().size(), 2u);

  ASSERT_TRUE(IsOk(ctx().CDS.get(sale)));
  term.type({key::kEnter, key::kEnter});
  Form("ENT_CARDSOLD", action::kDelete);
  points = Points();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].AMOUNT.scaled(), 700) << "the other sale's point stays";
}

TEST_F(CardSale, TheSoldCardsListSellsAndShowsTheSale) {
  // The list of sales is empty: the form of a new sale opens at once.
  term.type(key::kEnter);  // the market value to sell from
  term.type(key::kEnter);  // no date
  term.type_text("2");
  term.type(key::kAccept);
  Run("SEL_CARDSOLD");
  ASSERT_EQ(ctx().CDS.records(), 1) << term.last_screen;
  EXPECT_EQ(Quantity(kItem), 8);
  std::vector<std::string> rows = ListRows("SEL_CARDSOLD");
  ASSERT_FALSE(rows.empty());
  EXPECT_NE(rows[0].find("SMITH"), std::string::npos) << rows[0];
}

TEST_F(CardSale, TheGainsAndTheItemAreShownOnTheForm) {
  term.type(key::kEnter);
  term.type(key::kEnter);
  term.type_text("4");
  term.type(key::kEnter);
  term.type_text("3.50");
  term.type(key::kEnter);  // on To Whom now: the display step has run
  Form("ENT_CARDSOLD", action::kAdd);
  EXPECT_EQ(Screen(9, 21, 15), "SMITH");
  // Both commas stay clear of the names: last, first and middle.
  EXPECT_EQ(term.rows[9].substr(35, 1), ",");
  EXPECT_EQ(Screen(9, 38, 15), "JOHN");
  EXPECT_EQ(term.rows[9].substr(52, 1), ",");
  EXPECT_EQ(Screen(11, 62, 4), "10");
  EXPECT_EQ(Screen(12, 15, 4), "EX");
  EXPECT_EQ(Screen(21, 8, 10), "2.40");
  EXPECT_EQ(Screen(21, 63, 10), "-2.00");
  EXPECT_EQ(ctx().CDS.records(), 0);
}

// Gains up to what their fields hold show as numbers, each in its place.
TEST_F(CardSale, GainsOfFiveDigitsAreShown) {
  term.type(key::kEnter);
  term.type(key::kEnter);
  term.type_text("9");
  term.type(key::kEnter);
  term.type_text("9000.00");
  term.type(key::kEnter);
  Form("ENT_CARDSOLD", action::kAdd);
  EXPECT_EQ(term.rows[21].find('*'), std::string::npos) << term.rows[21];
  const std::array<std::pair<int, const char*>, 6> shown = {{{8, "5.40"},
                                                             {19, "27.00"},
                                                             {30, "21.60"},
                                                             {41, "80,991.00"},
                                                             {52, "80,985.60"},
                                                             {63, "80,964.00"}}};
  for (const auto& [col, text] : shown) EXPECT_EQ(Screen(21, col, 10), text) << col;
}

TEST_F(CardSale, QuantitiesFollowTheItemThroughChanges) {
  Pointer sale = Sell(3);
  ASSERT_NE(sale, 0u) << term.last_screen;
  EXPECT_EQ(Quantity(kItem), 7);
  EXPECT_EQ(LeftOnSale(sale), 7);
  struct Step {
    int quantity;
    int32_t left;  // on the item and on the sale
  } steps[] = {{5, 5}, {9, 1}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.quantity);
    Change(sale, st.quantity);
    EXPECT_EQ(Quantity(kItem), st.left);
    EXPECT_EQ(LeftOnSale(sale), st.left);
  }
  // 1 left plus the 9 this sale took: 11 is too many.
  int beeps = term.beeps();
  Change(sale, 11);
  EXPECT_EQ(Message("ENT_CARDSOLD"), kQuantityTooHigh);
  EXPECT_EQ(term.beeps(), beeps + 1);
  EXPECT_EQ(Quantity(kItem), 1);
  EXPECT_EQ(ctx().CDS.records(), 1);
}

TEST_F(CardSale, ASecondSaleCannotTakeMoreThanIsLeft) {
  ASSERT_NE(Sell(3), 0u);
  EXPECT_EQ(Sell(8), 0u);
  EXPECT_EQ(Message("ENT_CARDSOLD"), kQuantityTooHigh);
  EXPECT_EQ(ctx().action, action::kAdd);
  EXPECT_EQ(Quantity(kItem), 7);
}

TEST_F(CardSale, AChangeCountsWhatTheItemHoldsNowNotWhatTheSaleRecorded) {
  Pointer first = Sell(3);  // 7 left
  ASSERT_NE(Sell(5), 0u);   // 2 left; the first sale still says 7
  // The first sale may grow by the 2 left, to 5; 9 would sell copies that
  // are gone.
  Change(first, 9);
  EXPECT_EQ(Message("ENT_CARDSOLD"), kQuantityTooHigh);
  EXPECT_EQ(Quantity(kItem), 2);
  Change(first, 5);  // every copy now: the item goes
  EXPECT_EQ(Quantity(kItem), -1);
  EXPECT_EQ(LeftOnSale(first), 0);
}

TEST_F(CardSale, SellingEveryCopyRemovesTheItemAndWhatHangsOnIt) {
  build.AddAutograph({.INVUNIQUENUM = kItem});
  AddItem(player_, kCard, kItem + 1, "B2", "EX", 4);  // another item of the card stays
  Pointer sale = Sell(10);
  ASSERT_NE(sale, 0u) << term.last_screen;
  EXPECT_EQ(Quantity(kItem), -1);
  EXPECT_EQ(Quantity(kItem + 1), 4);
  EXPECT_EQ(ctx().AUT.records(), 0);
  EXPECT_EQ(ctx().MVA.records(), 0);
  EXPECT_EQ(ctx().VAL.records(), 1) << "the sale's value point stays";
  EXPECT_EQ(LeftOnSale(sale), 0);
  EXPECT_EQ(ctx().CDS->CURQTY, 10);
  EXPECT_EQ(ctx().delete_scope, 3);
}

// Selling every copy of the highest-numbered line deletes it; the sale
// keeps its number. A line added later to another card gets a number of its
// own, so neither the sale nor the new line ever meets the other's stock.
TEST_F(CardSale, AnOldSaleNeverMeetsALineAddedLater) {
  Pointer sale = Sell(10);
  ASSERT_NE(sale, 0u) << term.last_screen;
  ASSERT_EQ(Quantity(kItem), -1) << "the highest line is gone";
  constexpr int32_t kNewCard = kCard + 1;
  AddCard(player_, kNewCard, 1993);
  ctx().PLA.clear(0);
  ctx().PLA->NAMENUM = player_;
  ctx().CAR.clear(0);
  ctx().CAR->UNIQUENUM = kNewCard;
  ASSERT_TRUE(IsOk(ctx().CAR.get(CAR::CARD_UNIQUE)));
  // The card has no copies yet: its list opens the add form at once.
  term.type_text("C1");
  term.type(key::kEnter);
  term.type_text("EX");
  term.type({key::kEnter, key::kEnter, key::kEnter});
  term.type_text("3");
  term.type(key::kEnter);
  term.last_screen.clear();
  Run("DIS_QUANT");
  ctx().INV.clear(0);
  ctx().INV->NAMENUM = player_;
  ctx().INV->UNIQUENUM = kNewCard;
  ASSERT_TRUE(IsOk(ctx().INV.set_from_buffer(INV::INV_KEY)));
  ASSERT_TRUE(IsOk(ctx().INV.next())) << term.last_screen;
  const int32_t line = ctx().INV->INVUNIQUE;
  EXPECT_GT(line, kItem) << "a number no sale keeps";
  EXPECT_EQ(Quantity(line), 3);
  EXPECT_EQ(LeftOnSale(sale), 0) << "the sale keeps its own quantity left";

  Change(sale, 2);
  EXPECT_EQ(Quantity(line), 3) << "changing the old sale leaves the new line alone";
  EXPECT_EQ(LeftOnSale(sale), 8) << "counted from the sale alone: its 10 copies less 2";
}

TEST_F(CardSale, NoMarketValueChosenLeavesWithoutASale) {
  term.type(key::kEsc);  // out of the market value list
  term.type({key::kEnter, key::kEnter, key::kAccept});
  Form("ENT_CARDSOLD", action::kAdd);
  EXPECT_EQ(ctx().CDS.records(), 0);
  EXPECT_EQ(ctx().action, action::kAdd);
  EXPECT_EQ(Quantity(kItem), 10);
}

TEST_F(CardSale, WithoutAnyMarketValueNothingIsSold) {
  ASSERT_TRUE(IsOk(ctx().MVA.erase()));
  ASSERT_EQ(ctx().MVA.records(), 0);
  term.type({key::kEsc, key::kEsc, key::kEsc});
  Form("ENT_CARDSOLD", action::kAdd);
  EXPECT_EQ(ctx().CDS.records(), 0);
  EXPECT_EQ(ctx().action, action::kAdd);
  EXPECT_EQ(Quantity(kItem), 10);
}

TEST_F(CardSale, TheMarketValueListShowsBlankForACardOrItemThatIsGone) {
  AddMarketValue(player_, 99, 999, 200, 200, 500);  // neither card 99 nor item 999 exists
  ctx().MVA->LASTNAME = "GONE";
  ASSERT_TRUE(IsOk(ctx().MVA.put()));
  Run("VAL_MAR");
  std::vector<std::string> rows = ListRows("VAL_MAR");
  ASSERT_GE(rows.size(), 2u);
  // By purchase date, then price: the value of item 100 first.
  EXPECT_NE(rows[0].find("1989"), std::string::npos) << rows[0];
  EXPECT_NE(rows[0].find("A1"), std::string::npos) << rows[0];
  EXPECT_NE(rows[1].find("GONE"), std::string::npos) << rows[1];
  EXPECT_EQ(rows[1].find("1989"), std::string::npos) << rows[1];
  EXPECT_EQ(rows[1].find("A1"), std::string::npos) << rows[1];
}

TEST_F(CardSale, ASaleWhoseGainsDoNotFitTakesNothing) {
  // Every copy at 99,999.99 each: the sale's gain is far beyond the field.
  EXPECT_EQ(Sell(10, "99999.99"), 0u);
  EXPECT_EQ(Message("ENT_CARDSOLD"), kGainTooLarge);
  EXPECT_EQ(Quantity(kItem), 10);
  EXPECT_EQ(ctx().MVA.records(), 1);
}

// A deleted sale gives its copies back to its item, after a warning that
// says so; Esc there keeps the sale and the item as they are.
TEST_F(CardSale, DeletingASaleGivesItsCopiesBackAfterAWarning) {
  Pointer sale = Sell(3);
  ASSERT_NE(sale, 0u);
  ASSERT_TRUE(IsOk(ctx().CDS.get(sale)));
  term.type(key::kEnter);  // "Press Enter to Delete": the warning
  Form("ENT_CARDSOLD", action::kDelete);
  EXPECT_NE(term.last_screen.find("GIVES ITS 3 COPIES BACK TO ITEM A1,"), std::string::npos)
      << term.last_screen;
  EXPECT_NE(term.last_screen.find("WHICH THEN HOLDS 10."), std::string::npos);
  ASSERT_TRUE(IsOk(ctx().CDS.get(sale)));
  term.type({key::kEnter, key::kEsc});
  Form("ENT_CARDSOLD", action::kDelete);
  EXPECT_EQ(ctx().CDS.records(), 1);
  EXPECT_EQ(Quantity(kItem), 7);
  ASSERT_TRUE(IsOk(ctx().CDS.get(sale)));
  term.type({key::kEnter, key::kEnter});
  Form("ENT_CARDSOLD", action::kDelete);
  EXPECT_EQ(ctx().CDS.records(), 0);
  EXPECT_EQ(Quantity(kItem), 10);
}

// A sale whose item went with its last copy has nothing to give back.
TEST_F(CardSale, DeletingASaleOfAnItemThatIsGoneSaysNoCopiesGoBack) {
  Pointer sale = Sell(10);
  ASSERT_NE(sale, 0u);
  ASSERT_TRUE(IsOk(ctx().CDS.get(sale)));
  term.type(key::kEnter);
  Form("ENT_CARDSOLD", action::kDelete);
  EXPECT_NE(term.last_screen.find("NO COPIES GO BACK."), std::string::npos) << term.last_screen;
  ASSERT_TRUE(IsOk(ctx().CDS.get(sale)));
  term.type({key::kEnter, key::kEnter});
  Form("ENT_CARDSOLD", action::kDelete);
  EXPECT_EQ(ctx().CDS.records(), 0);
  EXPECT_EQ(Quantity(kItem), -1);
  EXPECT_EQ(ctx().INV.records(), 0);
}

// Two sales took the item's copies, the second its last: the first cannot
// grow past what it took, whatever it recorded as left then.
TEST_F(CardSale, ASaleOfAnItemThatIsGoneCannotGrow) {
  Pointer first = Sell(3);
  ASSERT_NE(first, 0u) << term.last_screen;
  ASSERT_NE(Sell(7), 0u) << term.last_screen;
  ASSERT_EQ(Quantity(kItem), -1);
  EXPECT_EQ(LeftOnSale(first), 7) << "as recorded when it was made";
  Change(first, 4);
  EXPECT_EQ(Message("ENT_CARDSOLD"), kQuantityTooHigh);
  ASSERT_TRUE(IsOk(ctx().CDS.get(first)));
  EXPECT_EQ(ctx().CDS->CURQTY, 3);
  Change(first, 2);  // fewer is taken: the item is gone, nothing goes back
  EXPECT_EQ(ctx().action, action::kDone);
  EXPECT_EQ(Quantity(kItem), -1);
}

// ---- Sales of complete sets, price guides and memorabilia ------------------------------

class ItemSale : public CollectionTest {
 protected:
  void AddGuide(std::string_view company, bool sold = false) {
    build.Add(ctx().PRG, [&](PrguidesRecord& r) {
      r.CONAME = company;
      ASSERT_TRUE(r.ISSUE.set_scaled(12));
      r.DATE = 70000;
      r.QUANTITY = 1;
      r.SOLDYN = sold ? "Y" : "";
    });
  }
  void AddSet(std::string_view code) {
    build.Add(ctx().STI, [&](StinfRecord& r) { r.CODE = code; });
  }
  void AddMemorabilia(std::string_view object) {
    build.Add(ctx().MRB, [&](MemorbilRecord& r) { r.OBJECT = object; });
  }
};

TEST_F(ItemSale, ASaleIsWrittenIntoTheItemAndMarksItSold) {
  AddGuide("BECKETT");
  AddSet("TOPPS");
  AddMemorabilia("BAT");
  struct Case {
    const char* form;
    const char* item;
    RecordFile* file;
    const char* flag;
    const char* amount;
    bool listed;  // not read as typed: chosen from the list of unsold items
  } cases[] = {
      // The guide's issue and date are blank in the cleared buffer.
      {"ENT_PRSOLD", "beckett", &ctx().PRG, "PRG:SOLDYN", "PRG:SOLDAMT", true},
      {"ENT_CSSOLD", "topps", &ctx().STI, "STI:SOLDYN", "STI:SALEAMT", false},
      {"ENT_MEMSOLD", "BAT", &ctx().MRB, "MRB:SOLDYN", "MRB:SOLDAMT", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    c.file->clear(0);
    term.type_text(c.item);
    term.type(key::kEnter);
    if (c.listed) term.type(key::kEnter);  // the only one
    term.type(key::kEnter);                // the date of the sale left blank
    term.type_text("250.00");
    term.type(key::kAccept);
    Form(c.form, 1);
    ASSERT_EQ(ctx().action, action::kDone) << term.last_screen;
    EXPECT_EQ(c.file->records(), 1) << "the sale is no new record";
    EXPECT_TRUE(FieldHolds(ResolveField(ctx(), c.flag), "Y"));
    EXPECT_EQ(ResolveField(ctx(), c.amount).scaled(), 25000);
  }
  EXPECT_EQ(ctx().PRG->SOLDQTY, 1);
  EXPECT_EQ(ctx().PRG->QUANTITY, 0);
  // The held lists no longer show the items (empty, they leave without
  // reading a key); the sold lists do.
  for (const char* held : {"SEL_PRGNSLD", "SEL_CSNSLD", "SEL_MEMNSLD"}) {
    term.clear_keys();
    term.type(key::kEsc);
    Run(held);
    EXPECT_EQ(term.keys_left(), 1) << held;
  }
  term.clear_keys();
  for (const auto& [sold, item] :
       {std::pair{"SEL_PGSOLD", "BECKETT"}, std::pair{"SEL_CSSOLD", "TOPPS"},
        std::pair{"SEL_MEMSOLD", "BAT"}}) {
    term.last_screen.clear();
    Run(sold);
    EXPECT_EQ(Shown(sold), std::vector<std::string>{item}) << sold;
  }
}

TEST_F(ItemSale, TheGuidesIssueAndDateAreShown) {
  AddGuide("BECKETT");
  ctx().PRG.clear(0);
  term.type_text("BECKETT");
  term.type({key::kEnter, key::kEnter});
  Form("ENT_PRSOLD", action::kAdd);
  EXPECT_EQ(Screen(11, 51, 3), "12");
  EXPECT_EQ(Screen(11, 56, 10), "8/23/1992");  // day 70000
}

TEST_F(ItemSale, AnItemSoldBeforeIsNotSoldAgain) {
  AddGuide("BECKETT", /*sold=*/true);
  ctx().PRG.clear(0);
  ctx().PRG->CONAME = "BECKETT";
  ASSERT_TRUE(ctx().PRG->ISSUE.set_scaled(12));
  ctx().PRG->DATE = 70000;  // as typed over a guide shown: the read finds it
  term.type({key::kEnter, key::kAccept});
  Form("ENT_PRSOLD", action::kAdd);
  EXPECT_EQ(Message("ENT_PRSOLD"), kAlreadySold);
  EXPECT_EQ(ctx().action, action::kAdd);
}

// The sale of a guide, set or piece of memorabilia is written into the
// item's record: deleting the sale deletes the item, after a warning that
// names it. Esc there keeps everything.
TEST_F(ItemSale, DeletingASaleWarnsThatTheItemGoesWithIt) {
  AddGuide("BECKETT", /*sold=*/true);
  AddSet("TOPPS");
  AddMemorabilia("BAT");
  struct Case {
    const char* form;
    RecordFile* file;
    const char* says;
    const char* item;
  } cases[] = {
      {"ENT_PRSOLD", &ctx().PRG, "REMOVES THE PRICE GUIDE ITSELF:", "BECKETT"},
      {"ENT_CSSOLD", &ctx().STI, "REMOVES THE COMPLETE SET ITSELF:", "TOPPS"},
      {"ENT_MEMSOLD", &ctx().MRB, "REMOVES THE MEMORABILIA ITEM ITSELF:", "BAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    ASSERT_TRUE(IsOk(c.file->set_record_order()));
    ASSERT_TRUE(IsOk(c.file->next()));
    term.type(key::kEnter);  // "Press Enter to Delete": the warning
    Form(c.form, 3);         // the script ends on the warning
    EXPECT_NE(term.last_screen.find(c.says), std::string::npos) << term.last_screen;
    EXPECT_NE(term.last_screen.find(c.item), std::string::npos);
    EXPECT_EQ(c.file->records(), 1);
    term.type({key::kEnter, key::kEsc});
    Form(c.form, 3);
    EXPECT_EQ(c.file->records(), 1) << "Esc on the warning keeps the item";
    EXPECT_EQ(ctx().action, action::kDelete);
    term.type({key::kEnter, key::kEnter});
    Form(c.form, 3);
    EXPECT_EQ(c.file->records(), 0);
    EXPECT_EQ(ctx().action, action::kDone);
  }
}

}  // namespace
}  // namespace dk::veld
