// The writes of the sale, inventory and value forms under a fault loop: the
// Nth write call to one data file fails, for N = 1, 2, ... until a run meets
// no fault. Every run must end with the unit wholly written (the sale, its
// item and its value point; the item and its sale's count; the value and
// its point) or not at all, and a run that writes nothing after a fault
// must have shown the stop message.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/testing/collection_builder.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/virtual_terminal.h"
#include "runtime/testing/fault_vfs.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"
#include "veld/context.h"
#include "veld/members/forms.h"
#include "veld/members/inventory_rules.h"

using dk::testing::IsOk;

namespace dk::veld {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kPlayer = 1, kCard = 10;
constexpr int32_t kSellItem = 100;  // 10 copies, with a market value to sell from
constexpr int32_t kSoldItem = 200;  // 4 copies left by a sale of 2
constexpr int32_t kSoldDay = 730'000;  // the day of that sale
constexpr int64_t kSoldPrice = 300;   // its price per card, hundredths

// Notes whether a stop message stood on the screen when a key was read.
class WatchingTerminal : public VirtualTerminal {
 public:
  int read_key(int timeout_ms = -1) override {
    const std::string screen = dump();
    for (const char* label : {"CARDSOLD: ", "INVENTR: ", "MVALUE: ", "VALHIST: "})
      if (screen.find(label) != std::string::npos) stop_shown = true;
    return VirtualTerminal::read_key(timeout_ms);
  }
  bool stop_shown = false;
};

// The collection every run starts from.
void MakeCollection(const std::string& folder) {
  VirtualTerminal term;
  VeldContext ctx(folder, term);
  for (RecordFile* f : ctx.files()) ASSERT_TRUE(IsOk(f->create()));
  dk::testing::CollectionBuilder build(ctx);
  build.AddPlayer({.NAMENUM = kPlayer, .LAST = "SMITH", .FIRST = "JOHN"});
  build.AddCondition({.CODE = "EX", .PERCENT = 8000});
  build.AddCard({.UNIQUENUM = kCard, .NAMENUM = kPlayer, .YEAR = 1989});
  for (auto [item, quantity] : {std::pair{kSellItem, 10}, std::pair{kSoldItem, 4}})
    build.AddItem({.NAMENUM = kPlayer,
                   .UNIQUENUM = kCard,
                   .INVUNIQUE = item,
                   .LABEL = item == kSellItem ? "A1" : "B2",
                   .COND = "EX",
                   .QUANTITY = quantity});
  build.AddMarketValue({.NAMENUM = kPlayer,
                        .UNIQUENUM = kCard,
                        .INVUNIQUE = kSellItem,
                        .PURPRICE = 100,
                        .LASTNAME = "SMITH",
                        .CARDYR = 1989,
                        .INVLABEL = "A1"});
  build.AddSale({.NAMENUM = kPlayer,
                 .UNIQUENUM = kCard,
                 .INVUNIQUE = kSoldItem,
                 .ORGQTY = 4,
                 .CURQTY = 2,
                 .SALEPRICE = kSoldPrice,
                 .SOLD_DATE = kSoldDay});
  // The value point that sale gave.
  build.Add(ctx.VAL, [](ValhistRecord& p) {
    p.NAMENUM = kPlayer;
    p.UNIQUENUM = kCard;
    p.INVUNIQUE = kSoldItem;
    p.DATE = kSoldDay;
    (void)p.AMOUNT.set_scaled(kSoldPrice);
    p.BASIS = "S";
    p.QTY = 2;
  });
  ctx.close_all();
}

// What the files hold after a run, of the records the scenarios touch; -1
// for a record that is not there.
struct Holding {
  int32_t sell_item = -1, sold_item = -1;  // INV:QUANTITY
  int32_t sales_of_sell_item = 0;
  int32_t sold_item_sale_left = -1;  // CDS:ORGQTY of the sale of kSoldItem
  int64_t price = -1;                // MVA:PURPRICE of kSellItem's value
  int32_t points = 0;                // records of VALHIST.DAT
  int64_t point_amounts = 0;         // the sum of their AMOUNTs
  bool operator==(const Holding&) const = default;
};

Holding Read(VeldContext& ctx) {
  Holding h;
  for (auto [item, out] : {std::pair{kSellItem, &h.sell_item}, std::pair{kSoldItem, &h.sold_item}}) {
    ctx.INV.clear(0);
    ctx.INV->INVUNIQUE = item;
    if (ctx.INV.get(INV::INV_KEY2).ok()) *out = ctx.INV->QUANTITY;
  }
  ctx.CDS.clear(0);
  ctx.CDS->INVUNIQUE = kSoldItem;
  if (ctx.CDS.get(CDS::INV_KEY).ok()) h.sold_item_sale_left = ctx.CDS->ORGQTY;
  ctx.CDS.clear(0);
  ctx.CDS->INVUNIQUE = kSellItem;
  if (ctx.CDS.set_from_buffer(CDS::INV_KEY).ok())
    while (ctx.CDS.next().ok() && ctx.CDS->INVUNIQUE == kSellItem) ++h.sales_of_sell_item;
  ctx.MVA.clear(0);
  ctx.MVA->INVUNIQUE = kSellItem;
  if (ctx.MVA.get(MVA::INV_KEY).ok()) h.price = ctx.MVA->PURPRICE.scaled();
  if (ctx.VAL.set_record_order().ok())
    while (ctx.VAL.next().ok()) {
      ++h.points;
      h.point_amounts += ctx.VAL->AMOUNT.scaled();
    }
  return h;
}

void Type(VirtualTerminal& term, std::initializer_list<int> keys, std::string_view text = "") {
  term.type(keys);
  term.type_text(text);
}

void RunFormAs(VeldContext& ctx, std::string_view name, int action) {
  ctx.action = action;
  RunForm(ctx, *FindForm(name));
}

// Reads record `item` of INVENTR.DAT into its buffer, with its card and
// player, as the inventory list leaves them.
void ReadItem(VeldContext& ctx, int32_t item) {
  ctx.PLA->NAMENUM = kPlayer;
  ASSERT_TRUE(IsOk(ctx.PLA.get(PLA::PLA_KEY)));
  ctx.CAR->UNIQUENUM = kCard;
  ASSERT_TRUE(IsOk(ctx.CAR.get(CAR::CARD_UNIQUE)));
  ctx.INV->INVUNIQUE = item;
  ASSERT_TRUE(IsOk(ctx.INV.get(INV::INV_KEY2)));
}

struct Scenario {
  const char* name;
  std::vector<std::string> files;  // each faulted in turn
  std::function<void(VeldContext&, VirtualTerminal&)> run;
  Holding done;  // what the files hold when the unit was written
};

const Holding kBefore{.sell_item = 10,
                      .sold_item = 4,
                      .sold_item_sale_left = 4,
                      .price = 100,
                      .points = 1,
                      .point_amounts = kSoldPrice};

std::vector<Scenario> Scenarios() {
  auto with = [](std::function<void(Holding&)> change) {
    Holding h = kBefore;
    change(h);
    return h;
  };
  // A sale at 3.50 a card, which gives a value point.
  auto sell = [](int quantity) {
    return [quantity](VeldContext& ctx, VirtualTerminal& term) {
      Type(term, {key::kEnter}, "06151992");
      Type(term, {key::kEnter}, std::to_string(quantity));
      Type(term, {key::kEnter}, "3.50");
      Type(term, {key::kAccept});
      RunFormAs(ctx, "ENT_CARDSOLD", action::kAdd);
    };
  };
  const std::vector<std::string> sale_files = {"CARDSOLD.DAT", "INVENTR.DAT"};
  const std::vector<std::string> sale_point_files = {"CARDSOLD.DAT", "INVENTR.DAT",
                                                     "VALHIST.DAT"};
  auto sold = [](Holding& h) {
    h.sales_of_sell_item = 1;
    ++h.points;
    h.point_amounts += 350;
  };
  return {
      {"sale of 3 copies", sale_point_files, sell(3), with([&](Holding& h) {
         h.sell_item = 7;
         sold(h);
       })},
      // The market value goes with the item afterwards, outside the unit;
      // the value point stays.
      {"sale of every copy", sale_point_files, sell(10), with([&](Holding& h) {
         h.sell_item = -1;
         h.price = -1;
         sold(h);
       })},
      {"sale deleted",
       sale_point_files,
       [](VeldContext& ctx, VirtualTerminal& term) {
         ctx.CDS->INVUNIQUE = kSoldItem;
         ASSERT_TRUE(IsOk(ctx.CDS.get(CDS::INV_KEY)));
         Type(term, {key::kEnter, key::kEnter});  // confirmed, and on the warning
         RunFormAs(ctx, "ENT_CARDSOLD", action::kDelete);
       },
       with([](Holding& h) {
         h.sold_item = 6;
         h.sold_item_sale_left = -1;
         h.points = 0;
         h.point_amounts = 0;
       })},
      {"one copy more",
       sale_files,
       [](VeldContext& ctx, VirtualTerminal&) {
         ReadItem(ctx, kSoldItem);
         UpOne(ctx);
       },
       with([](Holding& h) { h.sold_item = h.sold_item_sale_left = 5; })},
      {"one copy fewer",
       sale_files,
       [](VeldContext& ctx, VirtualTerminal&) {
         ReadItem(ctx, kSoldItem);
         DownOne(ctx);
       },
       with([](Holding& h) { h.sold_item = h.sold_item_sale_left = 3; })},
      {"item changed through its form",
       sale_files,
       [](VeldContext& ctx, VirtualTerminal& term) {
         ReadItem(ctx, kSoldItem);
         Type(term, {key::kEnter, key::kEnter, key::kEnter, key::kEnter}, "9");
         Type(term, {key::kEnter});
         RunFormAs(ctx, "ENT_QUANT", action::kChange);
       },
       with([](Holding& h) { h.sold_item = h.sold_item_sale_left = 9; })},
      {"market value changed",
       {"MVALUE.DAT"},
       [](VeldContext& ctx, VirtualTerminal& term) {
         ctx.MVA->INVUNIQUE = kSellItem;
         ASSERT_TRUE(IsOk(ctx.MVA.get(MVA::INV_KEY)));
         Type(term, {key::kEnter, key::kEnter, key::kEnter, key::kEnter}, "2.50");
         Type(term, {key::kAccept});
         RunFormAs(ctx, "ENT_MARVAL", action::kChange);
       },
       with([](Holding& h) { h.price = 250; })},
      {"market value given a current value",
       {"MVALUE.DAT", "VALHIST.DAT"},
       [](VeldContext& ctx, VirtualTerminal& term) {
         ctx.MVA->INVUNIQUE = kSellItem;
         ASSERT_TRUE(IsOk(ctx.MVA.get(MVA::INV_KEY)));
         // The chain's three fields and five of the value's: to CURVAL.
         for (int k = 0; k < 8; ++k) term.type(key::kEnter);
         Type(term, {}, "5.00");
         Type(term, {key::kEnter, key::kEnter}, "01022000");
         Type(term, {key::kAccept});
         RunFormAs(ctx, "ENT_MARVAL", action::kChange);
       },
       with([](Holding& h) {
         ++h.points;
         h.point_amounts += 500;
       })},
  };
}

TEST(WriteFaults, EveryFailedWriteLeavesTheUnitWholeOrUndoneAndSaysSo) {
  testing::ScratchDir made;
  MakeCollection(made.path());
  if (::testing::Test::HasFatalFailure()) return;
  dk::testing::FaultVfs vfs;
  for (const Scenario& sc : Scenarios()) {
    for (const std::string& file : sc.files) {
      bool undone_seen = false, done_seen = false;
      for (int n = 1; n <= 200; ++n) {
        SCOPED_TRACE(std::string(sc.name) + ", " + file + " write " + std::to_string(n));
        testing::ScratchDir folder;
        fs::copy(made.path(), folder.path());
        WatchingTerminal term;
        VeldContext ctx(folder.path(), term);
        bool stopped = false;
        ctx.dir.set_stop_handler([&](const FileDecl&, const Status&) { stopped = true; });
        ctx.dir.set_sqlite_vfs(vfs.name());
        vfs.fail_from(n, dk::testing::FaultVfs::Calls::kWrites, file);
        sc.run(ctx, term);
        const bool faulted = vfs.failed();
        vfs.fail_from(0);
        ctx.close_all();
        ctx.dir.set_sqlite_vfs("");

        const Holding now = Read(ctx);
        const bool done = now == sc.done;
        EXPECT_TRUE(done || now == kBefore)
            << "sell item " << now.sell_item << ", sold item " << now.sold_item << ", sales "
            << now.sales_of_sell_item << ", left on sale " << now.sold_item_sale_left
            << ", price " << now.price;
        if (!done && faulted) {
          EXPECT_TRUE(term.stop_shown || stopped) << "nothing said";
        }
        (done ? done_seen : undone_seen) = true;
        if (::testing::Test::HasFailure() || !faulted) break;
      }
      EXPECT_TRUE(done_seen) << sc.name << ": never written without a fault";
      EXPECT_TRUE(undone_seen) << sc.name << ", " << file << ": no fault ever stopped the unit";
    }
  }
}

}  // namespace
}  // namespace dk::veld
