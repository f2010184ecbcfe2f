// A data folder, a virtual terminal and a context for key-script tests of
// the lists and forms.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/testing/collection_builder.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/virtual_terminal.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"
#include "veld/context.h"
#include "veld/family_names.h"
#include "veld/members/lists.h"

namespace dk::veld {

// Keeps the screen as it stood when the key script ran out (the next read
// gives the reject key, which leaves the procedure and closes its screen).
class ScriptTerminal : public VirtualTerminal {
 public:
  int read_key(int timeout_ms = -1) override {
    if (before_read) before_read();
    if (keys_left() == 0 && last_screen.empty()) {
      last_screen = dump();
      // One byte per column: ASCII as it is, anything else as '#'.
      for (int r = 1; r <= kScreenRows; ++r) {
        rows[r].clear();
        for (int c = 1; c <= kScreenCols; ++c) {
          char32_t ch = at(r, c).ch;
          rows[r] += ch < 128 ? static_cast<char>(ch) : '#';
        }
      }
      for (int r = 1; r <= kScreenRows; ++r)
        for (int c = 1; c <= kScreenCols; ++c) attrs[r][c] = attr_at(r, c);
    }
    return VirtualTerminal::read_key(timeout_ms);
  }
  // Called before each key is read: what happens meanwhile outside.
  std::function<void()> before_read;
  std::string last_screen;
  std::string rows[kScreenRows + 1];
  Attr attrs[kScreenRows + 1][kScreenCols + 1] = {};
};

class ListsFormsTest : public ::testing::Test {
 protected:
  ListsFormsTest() : ctx_(std::make_unique<VeldContext>(scratch_.path(), term)) {
    for (RecordFile* f : ctx_->files())
      EXPECT_TRUE(dk::testing::IsOk(f->create())) << f->decl().file_name;
  }
  ~ListsFormsTest() override { ctx_.reset(); }

  VeldContext& ctx() { return *ctx_; }

  // Adds a player; number 0 takes the next running number.
  int32_t AddPlayer(std::string_view last, std::string_view first = "JOHN", int32_t number = 0,
                    std::string_view pitcher = "N") {
    return build.AddPlayer({.NAMENUM = number, .LAST = last, .FIRST = first, .PITCHYN = pitcher});
  }

  // Runs a list with the keys typed so far; counts what it read.
  ListCounts Run(std::string_view list) {
    ListCounts counts;
    const ListMember* m = FindList(list);
    EXPECT_NE(m, nullptr) << list;
    if (m) RunList(ctx(), *m, &counts);
    return counts;
  }

  // Runs a list of a card's records (its copies) as the card list calls it:
  // the player and the card in their buffers, the action a change.
  void RunOfCard(std::string_view list, int32_t player, int32_t card) {
    ctx().PLA.clear(0);
    ctx().PLA->NAMENUM = player;
    ASSERT_TRUE(dk::testing::IsOk(ctx().PLA.get(PLA::PLA_KEY)));
    ctx().CAR.clear(0);
    ctx().CAR->UNIQUENUM = card;
    ASSERT_TRUE(dk::testing::IsOk(ctx().CAR.get(CAR::CARD_UNIQUE)));
    ctx().action = action::kChange;
    Run(list);
  }

  // The rows of a list box as the script left them, trailing blanks removed.
  std::vector<std::string> ListRows(std::string_view list) {
    const ListMember* m = FindList(list);
    std::vector<std::string> out;
    for (int r = 0; r < m->rows; ++r) {
      std::string s =
          term.rows[m->bar_row + r * m->lines_per_row].substr(m->bar_col - 1, m->bar_width);
      while (!s.empty() && s.back() == ' ') s.pop_back();
      while (!s.empty() && s.front() == ' ') s.erase(0, 1);
      out.push_back(s);
    }
    return out;
  }

  // The first word of each list row that shows a record.
  std::vector<std::string> Shown(std::string_view list) {
    std::vector<std::string> out;
    for (const std::string& r : ListRows(list)) {
      if (r.empty()) continue;
      out.push_back(r.substr(0, r.find(' ')));
    }
    return out;
  }

  // The list row under the highlight bar (1-based), 0 when none is seen.
  int HighlightRow(std::string_view list) {
    const ListMember* m = FindList(list);
    for (int r = 1; r <= m->rows; ++r) {
      int row = m->bar_row + (r - 1) * m->lines_per_row;
      if (term.attrs[row][m->bar_col + 1] != 0x1D) return r;
    }
    return 0;
  }

  ScriptTerminal term;

 private:
  dk::testing::ScratchDir scratch_;
  std::unique_ptr<VeldContext> ctx_;

 protected:
  dk::testing::CollectionBuilder build{*ctx_};
};

}  // namespace dk::veld
