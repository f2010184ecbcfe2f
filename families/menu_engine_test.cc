#include "families/menu_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/screen/colors.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/virtual_terminal.h"

namespace dk::menus {
namespace {

// Records what the engine asks of the program.
class RecordingHost : public MenuHost {
 public:
  explicit RecordingHost(Terminal& term) : screens_(term) {}
  Screens& screens() override { return screens_; }
  void set_choice(int choice) override { choice_ = choice; }
  void call(std::string_view procedure) override {
    calls.push_back(std::string(procedure) + "@" + std::to_string(choice_));
  }
  void run(std::string_view command) override { calls.push_back("run " + std::string(command)); }
  void pass_hook(const MenuDecl&) override { ++passes; }

  std::vector<std::string> calls;
  int passes = 0;

 private:
  Screens screens_;
  int choice_ = -1;
};

// Two rows of two items, then the exit item: the choice values run along
// the rows, the printed numbers down the columns.
constexpr MenuItem kItems[] = {
    {"1. North", 10, 10, 0x0D, Call("NORTH")}, {"3. East", 10, 40, 0, Call("EAST")},
    {"2. South", 12, 10, 0, Call("SOUTH")},    {"4. West", 12, 40, 0, Run("WEST.BAT")},
    {"X. Exit", 14, 25, 0x30, Leave()},
};
constexpr MenuFrame kFrame[] = {{.top = 1, .left = 1, .bottom = 25, .right = 80, .divider_row = 6}};
constexpr MenuText kTexts[] = {{3, Centred("COMPASS"), "COMPASS"}};
constexpr MenuDecl kMenuOnly{.name = "COMPASS",
                             .help_id = "H1",
                             .base_colour = 0x0B,
                             .flags = MenuFlag::kPassHook,
                             .frames = kFrame,
                             .texts = kTexts,
                             .items = kItems};
constexpr MenuDecl kLeading{.name = "INFO",
                            .help_id = "H2",
                            .base_colour = 0x07,
                            .shape = MenuShape::kLeadingFields,
                            .texts = kTexts,
                            .items = kItems};

class MenuEngineTest : public ::testing::Test {
 protected:
  void Run(const MenuDecl& menu, std::initializer_list<int> keys) {
    term.type(keys);
    RunMenu(host, menu);
  }
  VirtualTerminal term;
  RecordingHost host{term};
};

TEST_F(MenuEngineTest, ChoiceValuesRunAlongTheRows) {
  struct Case {
    std::vector<int> keys;  // from item 1, then Enter
    std::string call;
  };
  const Case cases[] = {
      {{}, "NORTH@1"},
      {{key::kRight}, "EAST@2"},
      {{key::kDown}, "SOUTH@3"},
      {{key::kDown, key::kRight}, "run WEST.BAT"},
  };
  for (const Case& c : cases) {
    VirtualTerminal t;
    RecordingHost h(t);
    for (int k : c.keys) t.type(k);
    t.type({key::kEnter, key::kReject});
    RunMenu(h, kMenuOnly);
    EXPECT_EQ(h.calls, std::vector<std::string>{c.call});
  }
}

TEST_F(MenuEngineTest, ShowsTheMenuAgainAfterAnItemAndLeavesByItsExit) {
  // Item 2 twice (the bar stays on it), then End and Enter on the exit item.
  Run(kMenuOnly, {key::kRight, key::kEnter, key::kEnter, key::kEnd, key::kEnter});
  EXPECT_EQ(host.calls, (std::vector<std::string>{"EAST@2", "EAST@2"}));
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(host.passes, 3);  // one pass per showing of the menu
  EXPECT_EQ(host.screens().depth(), 0);
}

TEST_F(MenuEngineTest, EscOnAMenuOnlyScreenChoosesNothing) {
  Run(kMenuOnly, {key::kEsc, key::kEsc, key::kEnter, key::kReject});
  EXPECT_EQ(host.calls, std::vector<std::string>{"NORTH@1"});
}

TEST_F(MenuEngineTest, RejectKeyLeavesAtOnce) {
  Run(kMenuOnly, {key::kDown, key::kReject, key::kEnter});
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(term.keys_left(), 1u);  // nothing read after the reject key
  EXPECT_EQ(host.screens().depth(), 0);
}

TEST_F(MenuEngineTest, LeadingFieldShapeRunsItemsAndLeavesOnEsc) {
  Run(kLeading, {key::kRight, key::kEnter, key::kEsc, key::kEnter});
  EXPECT_EQ(host.calls, std::vector<std::string>{"EAST@2"});
  EXPECT_EQ(term.keys_left(), 1u);  // Esc left the screen; Enter was not read
  EXPECT_EQ(host.passes, 0);
}

TEST_F(MenuEngineTest, LeadingFieldShapeLeavesByItsExitItem) {
  Run(kLeading, {key::kEnd, key::kEnter, key::kEnter});
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(term.keys_left(), 1u);
}

TEST_F(MenuEngineTest, AcceptKeyCompletesTheMenuOnTheBarsItem) {
  // The accept key takes the bar's item into the menu's value and the
  // completion pass ends the menu field with it; the menu then stays.
  Run(kMenuOnly, {key::kRight, key::kAccept, key::kReject});
  EXPECT_EQ(host.calls, std::vector<std::string>{"EAST@2"});
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(host.passes, 3);  // the first showing, after the accept key, after the item
}

TEST_F(MenuEngineTest, DrawsFrameTitleAndItemColours) {
  // The screen as the called procedure finds it.
  struct PeekHost : RecordingHost {
    using RecordingHost::RecordingHost;
    void call(std::string_view) override {
      seen = dynamic_cast<VirtualTerminal&>(screens().terminal());
    }
    VirtualTerminal seen;
  };
  VirtualTerminal t;
  PeekHost h(t);
  t.type({key::kRight, key::kEnter, key::kReject});
  RunMenu(h, kMenuOnly);
  const VirtualTerminal& s = h.seen;
  std::string rule;
  for (int k = 0; k < 78; ++k) rule += "\u2500";
  EXPECT_EQ(s.row_text(1), "\u250C" + rule + "\u2510");
  EXPECT_EQ(s.row_text(6), "\u251C" + rule + "\u2524");  // the divider joins the frame
  EXPECT_EQ(s.text_at(3, 37, 7), "COMPASS");
  EXPECT_EQ(s.text_at(10, 10, 8), "1. North");
  EXPECT_EQ(s.text_at(12, 40, 7), "4. West");
  // The bar on the chosen item; the others in their own colours or the base.
  EXPECT_EQ(s.attr_at(10, 40), RoleAttr(ColorRole::kHighlightBar));
  EXPECT_EQ(s.attr_at(10, 10), 0x0D);
  EXPECT_EQ(s.attr_at(14, 25), 0x30);
  EXPECT_EQ(s.attr_at(12, 10), 0x0B);
  EXPECT_EQ(s.attr_at(3, 37), 0x0B);
}

// A terminal that keeps the screen as it stood at the first key read.
struct FirstScreenTerminal : VirtualTerminal {
  int read_key(int timeout_ms) override {
    if (!first) first = std::make_unique<VirtualTerminal>(*this);
    return VirtualTerminal::read_key(timeout_ms);
  }
  std::unique_ptr<VirtualTerminal> first;
};

TEST(MenuDrawing, FillsThenFramesThenTexts) {
  // A shaded screen with a clear window framed at its edge: each layer
  // stays visible over the one declared before it.
  static constexpr MenuFill kFills[] = {{1, 1, 25, 80, '\xB2'}, {5, 20, 12, 50, ' ', 0x1F}};
  static constexpr MenuFrame kWindow[] = {{.top = 5, .left = 20, .bottom = 12, .right = 50}};
  static constexpr MenuText kTitle[] = {{5, 30, "TITLE"}};
  static constexpr MenuItem kOne[] = {{"X. Exit", 8, 30, 0, Leave()}};
  static constexpr MenuDecl kShaded{.name = "SHADED",
                                    .base_colour = 0x0A,
                                    .fills = kFills,
                                    .frames = kWindow,
                                    .texts = kTitle,
                                    .items = kOne};
  FirstScreenTerminal term;
  RecordingHost host(term);
  term.type(key::kEnter);
  RunMenu(host, kShaded);
  ASSERT_NE(term.first, nullptr);
  const VirtualTerminal& seen = *term.first;
  EXPECT_EQ(seen.text_at(1, 1, 1), "\u2593");
  EXPECT_EQ(seen.attr_at(1, 1), 0x0A);
  EXPECT_EQ(seen.text_at(5, 19, 1), "\u2593");
  EXPECT_EQ(seen.text_at(5, 20, 1), "\u250C");  // the frame over the clear window
  EXPECT_EQ(seen.text_at(12, 50, 1), "\u2518");
  EXPECT_EQ(seen.text_at(5, 30, 5), "TITLE");  // the title over the frame
  EXPECT_EQ(seen.text_at(6, 21, 1), " ");
  EXPECT_EQ(seen.attr_at(6, 21), 0x1F);
}

}  // namespace
}  // namespace dk::menus
