// The kind of a card sale: copies that leave traded, given or lost, with or
// without a market value, keep the history of their item.
#include <string>

#include "data/sale_kinds.h"
#include "runtime/testing/status_check.h"
#include "veld/members/collection_fixture.h"
#include "veld/members/sale_rules.h"

using dk::testing::IsOk;

namespace dk::veld {
namespace {

constexpr int32_t kCard = 10;
constexpr int32_t kItem = 100;

// A player SMITH with card 10 and its item 100 (10 copies in condition EX),
// with a market value, an autograph and a slab: the item's history.
class SaleKind : public CollectionTest {
 protected:
  SaleKind() {
    player_ = AddPlayer("SMITH", "JOHN");
    AddCondition("EX", 8000);
    AddCard(player_, kCard, 1989);
    AddItem(player_, kCard, kItem, "A1", "EX", 10);
    AddMarketValue(player_, kCard, kItem, 100, 200, 500);
    build.AddAutograph({.INVUNIQUENUM = kItem});
    build.Add(ctx().GRD, [](GradedRecord& r) {
      r.INVUNIQUE = kItem;
      r.GRADER = "PSA";
    });
  }
  // The fields of the sale form from the date on: `quantity` copies on
  // 12/25/1995 to JONES, the price left blank, then the kind by its first
  // letter.
  void TypeSale(int quantity, char kind) {
    term.type_text("12251995");
    term.type(key::kEnter);
    term.type_text(std::to_string(quantity));
    term.type({key::kEnter, key::kEnter});  // no price
    term.type_text("JONES");
    // Address, city, state, zip and phone stay blank.
    term.type({key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter});
    term.type(kind);
    term.type(key::kAccept);
  }
  // The kind records, as "KIND QTY BUYER".
  std::vector<std::string> Kinds() {
    std::vector<std::string> out;
    auto& k = ctx().SKD;
    if (!k.set_record_order(0).ok()) return out;
    while (k.next().ok())
      out.push_back(k->KIND.str() + " " + std::to_string(k->CURQTY.get()) + " " + k->SOLDTO.str());
    return out;
  }
  // Opens the copies list of the card, with the keys typed so far.
  void CopiesList() {
    ctx().PLA.clear(0);
    ctx().PLA->NAMENUM = player_;
    ctx().CAR.clear(0);
    ctx().CAR->UNIQUENUM = kCard;
    ASSERT_TRUE(IsOk(ctx().CAR.get(CAR::CARD_UNIQUE)));
    term.last_screen.clear();
    Run("DIS_QUANT");
  }
  int32_t player_ = 0;
};

// Every copy leaves, by each kind that is not a sale: the sale record holds
// them, the kind is kept beside it, and the item stays at no copies with
// its market value, autograph and slab.
TEST_F(SaleKind, EveryCopyLeavingWithoutASaleKeepsTheItemsHistory) {
  const struct {
    char key;
    std::string_view kind;
  } cases[] = {{'T', kKindTraded}, {'G', kKindGift}, {'L', kKindLost}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind));
    ASSERT_EQ(Quantity(kItem), c.key == 'T' ? 10 : 0);
    ctx().INV->QUANTITY = 10;
    ASSERT_TRUE(IsOk(ctx().INV.put()));
    const int64_t sales = ctx().CDS.records();
    term.type(key::kEnter);  // the market value list: the highlighted value
    TypeSale(10, c.key);
    Form("ENT_CARDSOLD", action::kAdd);
    ASSERT_EQ(ctx().CDS.records(), sales + 1) << term.last_screen;
    ASSERT_FALSE(Kinds().empty());
    EXPECT_EQ(Kinds().back(), std::string(c.kind) + " 10 JONES");
    EXPECT_EQ(Quantity(kItem), 0) << "the item stays, with no copies";
    EXPECT_EQ(ctx().MVA.records(), 1);
    EXPECT_EQ(ctx().AUT.records(), 1);
    EXPECT_EQ(ctx().GRD.records(), 1);
    ASSERT_TRUE(IsOk(ctx().CDS.get(ctx().CDS.pointer())));
    EXPECT_EQ(ctx().CDS->CURQTY, 10);
    EXPECT_EQ(ctx().CDS->ORGQTY, 0);
  }
}

// F9 on the copies list: copies of an item without any market value leave;
// the sale's purchase fields are blank.
TEST_F(SaleKind, CopiesOfAnItemWithoutAMarketValueLeaveFromTheCopiesList) {
  ASSERT_TRUE(IsOk(ctx().MVA.set_record_order(0)));
  ASSERT_TRUE(IsOk(ctx().MVA.next()));
  ASSERT_TRUE(IsOk(ctx().MVA.erase()));
  term.type(key::F(9));
  TypeSale(3, 'G');
  CopiesList();
  ASSERT_EQ(ctx().CDS.records(), 1) << term.last_screen;
  ASSERT_TRUE(IsOk(ctx().CDS.set_record_order(0)));
  ASSERT_TRUE(IsOk(ctx().CDS.next()));
  const auto& s = ctx().CDS;
  EXPECT_EQ(s->INVUNIQUE, kItem);
  EXPECT_EQ(s->UNIQUENUM, kCard);
  EXPECT_EQ(s->NAMENUM, player_);
  EXPECT_EQ(s->LASTNAME.str(), "SMITH");
  EXPECT_EQ(s->CURQTY, 3);
  EXPECT_EQ(s->PURPRICE.scaled(), 0);
  EXPECT_EQ(s->ORGVAL.scaled(), 0);
  EXPECT_EQ(s->CURVALUE.scaled(), 0);
  EXPECT_EQ(Kinds(), std::vector<std::string>{"GIFT 3 JONES"});
  EXPECT_EQ(Quantity(kItem), 7);
  // Back on the copies list, which names the key.
  EXPECT_NE(term.last_screen.find("<F9> LEAVE"), std::string::npos) << term.last_screen;
  EXPECT_NE(term.last_screen.find("A1"), std::string::npos) << term.last_screen;
}

// The kind follows its sale: shown when the sale is opened, kept when the
// sale changes, gone when the sale becomes SOLD or is deleted (its copies
// then go back to the item, which stayed).
TEST_F(SaleKind, TheKindFollowsItsSaleThroughChangesAndDelete) {
  term.type(key::kEnter);
  TypeSale(10, 'T');
  Form("ENT_CARDSOLD", action::kAdd);
  ASSERT_EQ(Kinds(), std::vector<std::string>{"TRADED 10 JONES"}) << term.last_screen;
  const Pointer sale = ctx().CDS.pointer();

  ASSERT_TRUE(IsOk(ctx().CDS.get(sale)));
  term.type(key::kEnter);  // the date stands
  term.type_text("4");
  term.type(key::kEnter);
  Form("ENT_CARDSOLD", action::kChange);
  EXPECT_EQ(Screen(12, 35, 6), "TRADED") << term.last_screen;

  ASSERT_TRUE(IsOk(ctx().CDS.get(sale)));
  term.type(key::kEnter);
  term.type_text("4");
  term.type(key::kAccept);
  Form("ENT_CARDSOLD", action::kChange);
  EXPECT_EQ(Kinds(), std::vector<std::string>{"TRADED 4 JONES"});
  EXPECT_EQ(Quantity(kItem), 6);

  ASSERT_TRUE(IsOk(ctx().CDS.get(sale)));
  TypeSale(4, 'S');
  Form("ENT_CARDSOLD", action::kChange);
  EXPECT_TRUE(Kinds().empty()) << "a sale for money has no kind record";

  ASSERT_TRUE(IsOk(ctx().CDS.get(sale)));
  TypeSale(4, 'L');
  Form("ENT_CARDSOLD", action::kChange);
  EXPECT_EQ(Kinds(), std::vector<std::string>{"LOST 4 JONES"});

  ASSERT_TRUE(IsOk(ctx().CDS.get(sale)));
  term.type({key::kEnter, key::kEnter});  // "Press Enter to Delete", then the warning
  Form("ENT_CARDSOLD", action::kDelete);
  EXPECT_EQ(ctx().CDS.records(), 0) << term.last_screen;
  EXPECT_TRUE(Kinds().empty());
  EXPECT_EQ(Quantity(kItem), 10);
}

}  // namespace
}  // namespace dk::veld
