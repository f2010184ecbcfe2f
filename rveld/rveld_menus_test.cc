#include "rveld/rveld_menus.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "runtime/screen/keys.h"
#include "rveld/testing/rveld_fixture.h"

namespace dk::rveld {
namespace {

using menus::ActionKind;
using testing::RveldFixture;

// The fake reports note their name and the choice value they read in the
// report title, and open two files to show which ones the menu closes.
void Note(RveldContext& ctx, std::string_view name) {
  std::string noted(ctx.title.text());
  if (!noted.empty()) noted += ' ';
  ctx.title = noted + std::string(name) + ":" + std::to_string(ctx.choice);
  (void)ctx.STA.create();
  (void)ctx.PLA.create();
}
// The reports the menus below reach; any other name is no report.
bool FakeReports(RveldContext& ctx, std::string_view name) {
  if (name != "PRT_STAT" && name != "PRT_MV1" && name != "PRT_MV2") return false;
  Note(ctx, name);
  return true;
}

TEST(RveldMenus, EveryItemFitsItsWindow) {
  std::set<std::string_view> names;
  for (const menus::MenuDecl& menu : RveldMenus()) {
    EXPECT_TRUE(names.insert(menu.name).second) << menu.name;
    ASSERT_FALSE(menu.items.empty()) << menu.name;
    EXPECT_EQ(menu.items.back().action.kind, ActionKind::kLeave) << menu.name;
    ASSERT_EQ(menu.frames.size(), 1u) << menu.name;
    const menus::MenuFrame& w = menu.frames[0];
    for (const menus::MenuItem& item : menu.items) {
      EXPECT_GT(item.row, w.top) << menu.name << " " << item.text;
      EXPECT_LT(item.row, w.bottom) << menu.name << " " << item.text;
      EXPECT_GT(item.col, w.left) << menu.name << " " << item.text;
      EXPECT_LT(item.col + static_cast<int>(item.text.size()) - 1, w.right)
          << menu.name << " " << item.text;
    }
  }
  EXPECT_EQ(names.size(), 12u);
}

TEST(RveldMenus, ChoiceValuesRunAlongTheRows) {
  // The n-th item in rows-first order is the n-th of the table.
  for (const menus::MenuDecl& menu : RveldMenus())
    for (size_t i = 1; i < menu.items.size(); ++i) {
      const auto& a = menu.items[i - 1];
      const auto& b = menu.items[i];
      EXPECT_TRUE(a.row < b.row || (a.row == b.row && a.col < b.col))
          << menu.name << ": " << a.text << " / " << b.text;
    }
}

class RveldMenuRun : public RveldFixture {
 protected:
  void SetUp() override { ctx->call_report = FakeReports; }
  void Run(std::string_view menu) { RunRveldMenu(*ctx, *FindRveldMenu(menu)); }
};

TEST_F(RveldMenuRun, StatisticsItemsGiveInterleavedChoiceValues) {
  // "11. Base on Balls" is choice 21 (row 18, left); "25. Base on Balls"
  // beside it is 22; "1. ERA" is 1, "15. Batting Averages" 2.
  for (int i = 0; i < 10; ++i) term.type(key::kDown);
  term.type({key::kEnter, key::kRight, key::kEnter, key::kHome, key::kEnter, key::kRight,
             key::kEnter, key::kReject});
  Run("STA_MENU");
  EXPECT_EQ(ctx->title.text(), "PRT_STAT:21 PRT_STAT:22 PRT_STAT:1 PRT_STAT:2");
}

TEST_F(RveldMenuRun, SortMenuReportReadsTheSortMenusChoice) {
  // MAR_MENU item 2 (choice 2) opens SEL_MVSORT2; its item "5. Set & Year"
  // is choice 8.
  term.type({key::kDown, key::kEnter});
  term.type({key::kDown, key::kDown, key::kDown, key::kRight, key::kEnter});
  term.type({key::kReject, key::kReject});
  Run("MAR_MENU");
  EXPECT_EQ(ctx->title.text(), "PRT_MV2:8");
}

TEST_F(RveldMenuRun, MainMenuClosesTheCollectionFilesOnEveryReturn) {
  // " 2. Statistics" then "1. ERA": the fake report leaves STATS.DAT and
  // PLAYER.DAT open; Esc in the sub-menu does nothing, the reject key
  // leaves it.
  term.type({key::kDown, key::kEnter, key::kEnter, key::kEsc, key::kReject});
  term.type(key::kReject);
  Run("REP_MENU");
  EXPECT_EQ(ctx->title.text(), "PRT_STAT:1");
  EXPECT_FALSE(ctx->STA.is_open());
  EXPECT_TRUE(ctx->PLA.is_open());
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST_F(RveldMenuRun, ExitItemAndRejectKeyBothLeaveTheMainMenu) {
  term.type({key::kEnd, key::kEnter, 'z'});
  Run("REP_MENU");
  EXPECT_EQ(term.keys_left(), 1u);  // 'z' was never read
  term.clear_keys();
  term.type({key::kReject, 'z'});
  Run("REP_MENU");
  EXPECT_EQ(term.keys_left(), 1u);
}

}  // namespace
}  // namespace dk::rveld
