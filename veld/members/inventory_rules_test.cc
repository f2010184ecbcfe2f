#include "veld/members/inventory_rules.h"

#include <string>

#include "runtime/testing/status_check.h"
#include "veld/members/lists_forms_fixture.h"

using dk::testing::IsOk;

namespace dk::veld {
namespace {

constexpr int32_t kCard = 7;

// One player with one card; the card's items are added by the tests. The
// player and the card are in their buffers, as the card list leaves them.
class InventoryRules : public ListsFormsTest {
 protected:
  InventoryRules() {
    player_ = AddPlayer("RUTH", "BABE");
    build.AddCard({.UNIQUENUM = kCard, .NAMENUM = player_, .YEAR = 1933});
    build.AddCondition({.CODE = "MINT"});
  }

  void AddItem(int32_t number, std::string_view label, int32_t quantity) {
    build.AddItem({.NAMENUM = player_,
                   .UNIQUENUM = kCard,
                   .INVUNIQUE = number,
                   .LABEL = label,
                   .COND = "MINT",
                   .QUANTITY = quantity});
  }
  void AddSale(int32_t item, int32_t quantity) {
    build.AddSale({.INVUNIQUE = item, .ORGQTY = quantity});
  }
  // The quantity of item `number`; -99 when the item is gone.
  int32_t Quantity(int32_t number) {
    auto& inv = ctx().INV;
    inv.clear(0);
    inv->INVUNIQUE = number;
    return inv.get(INV::INV_KEY2).ok() ? inv->QUANTITY.get() : -99;
  }
  int32_t SaleQuantity(int32_t item) {
    auto& cds = ctx().CDS;
    cds.clear(0);
    cds->INVUNIQUE = item;
    EXPECT_TRUE(IsOk(cds.get(CDS::INV_KEY)));
    return cds->ORGQTY;
  }
  // Runs DIS_QUANT from the card list: player and card in their buffers.
  void RunItems() { RunOfCard("DIS_QUANT", player_, kCard); }
  // The total as row 23 shows it.
  std::string Total() {
    std::string s = term.rows[23].substr(56, 11);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  int32_t player_ = 0;
};

TEST_F(InventoryRules, ListShowsTheCardsTotalAndTheKeysLine) {
  AddItem(1, "A", 2);
  AddItem(2, "B", 3);
  RunItems();
  EXPECT_EQ(term.rows[23].substr(27, 25), "Total number of this card");
  EXPECT_EQ(Total(), "5");
  EXPECT_EQ(term.rows[24].substr(3, 16), "<F4> TO INCREASE");
  EXPECT_EQ(term.rows[24].substr(62, 15), "QUANTITY BY ONE");
  EXPECT_EQ(term.attrs[24][4], 0x3E);
}

TEST_F(InventoryRules, OneUpAndOneDownCarryIntoTheTotalAndTheSaleRecord) {
  struct Case {
    std::vector<int> keys;
    int32_t quantity, sale;
    std::string total;
  } cases[] = {
      {{key::F(4)}, 3, 3, "4"},
      {{key::F(5)}, 1, 1, "2"},
      {{key::F(4), key::F(5)}, 2, 2, "3"},
      {{key::F(4), key::F(4), key::F(4)}, 5, 5, "6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.size());
    AddItem(1, "A", 2);
    AddItem(2, "B", 1);
    AddSale(1, 2);
    term.last_screen.clear();
    for (int k : c.keys) term.type(k);
    RunItems();
    EXPECT_EQ(Quantity(1), c.quantity);
    EXPECT_EQ(SaleQuantity(1), c.sale);
    EXPECT_EQ(Quantity(2), 1) << "only the highlighted item changes";
    EXPECT_EQ(Total(), c.total);
    ctx().INV.clear(0);
    ASSERT_TRUE(IsOk(ctx().INV.create()));
    ASSERT_TRUE(IsOk(ctx().CDS.create()));
  }
}

// What the last copy takes with it is named first; Esc keeps everything.
TEST_F(InventoryRules, TakingTheLastCopyOfAnItemDeletesIt) {
  AddItem(1, "A", 1);
  AddItem(2, "B", 4);
  AddSale(1, 1);
  // An autograph and a market value on each item: the gone item's go with it.
  for (int32_t item : {1, 2}) {
    build.AddAutograph({.INVUNIQUENUM = item});
    build.AddMarketValue({.INVUNIQUE = item});
  }
  build.AddAutograph({.INVUNIQUENUM = 1});
  term.type(key::F(5));
  RunItems();
  for (const char* named :
       {"TAKING THE LAST COPY", "1 MARKET VALUE", "2 AUTOGRAPHS", "PRESS ENTER TO DELETE"})
    EXPECT_NE(term.last_screen.find(named), std::string::npos) << named << term.last_screen;
  EXPECT_EQ(term.last_screen.find("PERSONAL VALUE"), std::string::npos) << term.last_screen;
  term.type({key::F(5), key::kEsc});
  RunItems();
  EXPECT_EQ(Quantity(1), 1);
  EXPECT_EQ(ctx().AUT.records(), 3);
  EXPECT_EQ(ctx().MVA.records(), 2);
  EXPECT_EQ(Total(), "5");

  term.last_screen.clear();
  term.type({key::F(5), key::kEnter});
  RunItems();
  EXPECT_EQ(Quantity(1), -99);
  EXPECT_EQ(SaleQuantity(1), 0) << "the sale itself is kept";
  EXPECT_EQ(Total(), "4");
  EXPECT_EQ(Shown("DIS_QUANT"), (std::vector<std::string>{"B"}));
  for (auto [item, left] : {std::pair{1, false}, std::pair{2, true}}) {
    ctx().AUT.clear(0);
    ctx().AUT->INVUNIQUENUM = item;
    EXPECT_EQ(ctx().AUT.get(AUT::AUTO_KEY5).ok(), left) << item;
    ctx().MVA.clear(0);
    ctx().MVA->INVUNIQUE = item;
    EXPECT_EQ(ctx().MVA.get(MVA::INV_KEY).ok(), left) << item;
  }
}

TEST_F(InventoryRules, TakingTheCardsLastCopyLeavesTheList) {
  AddItem(1, "A", 1);
  term.type({key::F(5), key::kPgDn});
  RunItems();
  EXPECT_EQ(ctx().INV.records(), 0);
  EXPECT_EQ(term.keys_left(), 1u) << "the list was left before the next key";
}

TEST_F(InventoryRules, AnItemWithoutCopiesIsNotTakenBelowZero) {
  AddItem(1, "A", 0);
  AddItem(2, "B", 2);
  term.type(key::F(5));
  RunItems();
  EXPECT_EQ(Quantity(1), 0);
  EXPECT_EQ(term.beeps(), 1);
  EXPECT_EQ(Total(), "2");
  EXPECT_EQ(term.keys_left(), 0u) << "the list stays";
}

TEST_F(InventoryRules, OneStepProceduresWithoutASaleRecordChangeOnlyTheItem) {
  AddItem(1, "A", 2);
  UpOne(ctx());
  EXPECT_EQ(Quantity(1), 3);
  DownOne(ctx());
  EXPECT_EQ(Quantity(1), 2);
  EXPECT_EQ(ctx().CDS.records(), 0);
}

}  // namespace
}  // namespace dk::veld

namespace dk::veld {
namespace {

TEST_F(InventoryRules, FormChangesAddsAndDeletesKeepTheTotal) {
  AddItem(1, "A", 3);
  AddItem(2, "B", 1);
  AddSale(1, 3);
  // Enter on A: through label, condition, defects and stored to the
  // quantity, which becomes 5; then the closing field writes.
  term.type({key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  term.type_text("5");
  term.type(key::kEnter);
  RunItems();
  EXPECT_EQ(Quantity(1), 5) << term.last_screen;
  EXPECT_EQ(SaleQuantity(1), 5);
  EXPECT_EQ(Total(), "6");

  // Ins: a new item C of 4 copies; Del on B (the second row) with its
  // autograph, which goes with it.
  build.AddAutograph({.INVUNIQUENUM = 2});
  term.last_screen.clear();
  term.type(key::kIns);
  term.type_text("C");
  term.type(key::kEnter);
  term.type_text("MINT");
  term.type({key::kEnter, key::kEnter, key::kEnter});
  term.type_text("4");
  term.type({key::kEnter, key::kCtrlPgUp, key::kDown, key::kDel, key::kEnter});
  RunItems();
  EXPECT_EQ(Quantity(3), 4) << term.last_screen;
  EXPECT_EQ(Quantity(2), -99);
  EXPECT_EQ(ctx().AUT.records(), 0);
  EXPECT_EQ(Total(), "9");
  EXPECT_EQ(Shown("DIS_QUANT"), (std::vector<std::string>{"A", "C"}));
}

// F4 stops at the most the item form can show, so a line raised by F4 can
// always be opened and changed; the form takes every quantity up to it.
TEST_F(InventoryRules, QuantitiesStayWithinWhatTheFormShows) {
  AddItem(1, "A", 9998);
  AddSale(1, 9998);
  const int beeps = term.beeps();
  term.type({key::F(4), key::F(4), key::F(4)});
  RunItems();
  EXPECT_EQ(Quantity(1), 9999);
  EXPECT_EQ(SaleQuantity(1), 9999);
  EXPECT_EQ(term.beeps() - beeps, 2) << "the last two F4 are refused";

  // The form shows the line's quantity and changes it.
  term.last_screen.clear();
  term.clear_keys();
  term.type({key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  RunItems();
  EXPECT_EQ(term.rows[16].substr(41, 4), "9999") << term.last_screen;
  term.last_screen.clear();
  term.clear_keys();
  term.type({key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  term.type_text("1500");
  term.type(key::kEnter);
  RunItems();
  EXPECT_EQ(Quantity(1), 1500) << term.last_screen;
  EXPECT_EQ(SaleQuantity(1), 1500);
}

TEST_F(InventoryRules, AFormLeftWithoutWritingLeavesTheTotal) {
  AddItem(1, "A", 3);
  term.type({key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  term.type_text("9");
  term.type(key::kReject);
  RunItems();
  EXPECT_EQ(Quantity(1), 3);
  EXPECT_EQ(Total(), "3");
}

TEST_F(InventoryRules, FirstItemOfAnEmptyFileIsNumberOne) {
  // The empty list opens the add form at once.
  term.type(key::kEnter);
  term.type_text("A");
  term.type(key::kEnter);
  term.type_text("MINT");
  term.type({key::kEnter, key::kEnter, key::kEnter});
  term.type_text("2");
  term.type(key::kEnter);
  RunItems();
  ASSERT_EQ(ctx().INV.records(), 1) << term.last_screen;
  EXPECT_EQ(Quantity(1), 2);
  EXPECT_EQ(ctx().INV->UNIQUENUM, kCard);
  EXPECT_EQ(ctx().INV->NAMENUM, player_);
  EXPECT_EQ(Total(), "2");
}

}  // namespace
}  // namespace dk::veld
