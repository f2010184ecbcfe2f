#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/testing/collection_builder.h"
#include "families/field_ref.h"
#include "families/list_run.h"
#include "runtime/screen/keys.h"
#include "runtime/testing/status_check.h"
#include "rveld/forms.h"
#include "rveld/lists.h"
#include "rveld/testing/rveld_fixture.h"

using dk::testing::IsOk;

namespace dk::rveld {
namespace {

using families::ListColumn;
using families::ListMember;

class RveldMembersTest : public testing::RveldFixture {
 protected:
  // Runs the list `name` as a lookup (action code 4) with the keys typed so
  // far; true when it picked a record.
  bool LookUp(std::string_view name) {
    const ListMember* list = FindRveldList(name);
    EXPECT_NE(list, nullptr) << name;
    if (list == nullptr) return false;
    ctx->action = action::kLookUp;
    families::RunList(*ctx, *list);
    return ctx->action == action::kDone;
  }
  // Row `row` of the first screen the list showed, one byte per column:
  // the frame and shade characters (more than one byte each) as '#'.
  std::string FirstShot(int row) const {
    const std::string& shot = term.shots.at(0);
    size_t at = 0;
    for (int r = 1; r < row; ++r) at = shot.find('\n', at) + 1;
    std::string line;
    for (size_t k = at; k < shot.size() && shot[k] != '\n'; ++k) {
      unsigned char c = static_cast<unsigned char>(shot[k]);
      if (c < 0x80)
        line += shot[k];
      else if (c >= 0xC0)
        line += '#';  // the first byte of a character
    }
    line.resize(kScreenCols, ' ');
    return line;
  }
};

TEST_F(RveldMembersTest, EveryListNamesFieldsAndKeysOfItsFileAndFitsItsScreen) {
  std::set<std::string_view> names;
  for (const ListMember& l : RveldLists()) {
    SCOPED_TRACE(std::string(l.name));
    EXPECT_TRUE(names.insert(l.name).second) << "declared twice";
    RecordFile* file = ctx->file_named(l.file);
    ASSERT_NE(file, nullptr);
    auto key = families::ResolveKey(*ctx, l.key);
    ASSERT_TRUE(key.has_value()) << l.key;
    EXPECT_EQ(key->file, &file->decl()) << "the key belongs to another file";
    if (l.target != families::ListTarget::kNone) {
      EXPECT_EQ(l.target, families::ListTarget::kForm) << "a list calls a form or nothing";
      const families::FormMember* form = FindRveldForm(l.next);
      ASSERT_NE(form, nullptr) << l.next;
      EXPECT_EQ(form->file, l.file) << "the form writes the list's file";
    }
    const int last_row = l.window.rows > 0 ? l.window.rows - 1 : kScreenRows - 1;
    const int last_col = l.window.cols > 0 ? l.window.cols - 1 : kScreenCols - 1;
    EXPECT_LE(l.bar_row + l.rows - 1, last_row);
    EXPECT_LE(l.bar_col + l.bar_width - 1, last_col);
    EXPECT_GT(l.bar_row, l.heading_row);
    for (const ListColumn& c : l.columns) {
      families::FieldRef f = families::ResolveField(*ctx, c.field);
      EXPECT_TRUE(f) << c.field;
      EXPECT_EQ(families::QualifiedName::Split(c.field).prefix, file->decl().prefix) << c.field;
      EXPECT_GE(c.col, l.bar_col) << c.field;
      EXPECT_LE(c.col + c.width + c.suffix.size() - 1, l.bar_col + l.bar_width - 1u) << c.field;
    }
  }
  EXPECT_EQ(names.size(), 17u);
}

TEST_F(RveldMembersTest, EveryFormNamesFieldsOfItsFileAndFitsItsWindow) {
  std::set<std::string_view> names;
  for (const families::FormMember& f : RveldForms()) {
    SCOPED_TRACE(std::string(f.name));
    EXPECT_TRUE(names.insert(f.name).second) << "declared twice";
    RecordFile* file = ctx->file_named(f.file);
    ASSERT_NE(file, nullptr);
    ASSERT_GT(f.window.rows, 0);
    ASSERT_TRUE(f.has_pause());
    EXPECT_LT(f.pause.row, f.window.rows);
    EXPECT_LT(f.msg_col + 30 - 1, f.window.cols);
    if (!f.duplicate_key.empty()) {
      auto key = families::ResolveKey(*ctx, f.duplicate_key);
      ASSERT_TRUE(key.has_value()) << f.duplicate_key;
      EXPECT_EQ(key->file, &file->decl());
      EXPECT_EQ(f.field_number(f.duplicate_after), 2)
          << "the name, the first data field, is tested";
    }
    for (const families::FormField& field : f.fields) {
      families::FieldRef ref = families::ResolveField(*ctx, field.field);
      ASSERT_TRUE(ref) << field.field;
      EXPECT_EQ(ref.file, file) << field.field;
      EXPECT_GT(field.row, 1);
      EXPECT_LT(field.row, f.window.rows);
      EXPECT_LT(field.col + field.width - 1, f.window.cols) << field.field;
      EXPECT_GE(field.col - 1 - static_cast<int>(field.prompt.size()) - 1, 1) << field.field;
    }
    for (const families::FormLookup& lookup : f.lookups)
      EXPECT_NE(f.field_number(lookup.field), 0) << lookup.field << " is no field of the form";
  }
  EXPECT_EQ(names.size(), 4u);
}

TEST_F(RveldMembersTest, ALookupOpensAtTheCodeOrTheNextOneAndEnterPicksIt) {
  ASSERT_TRUE(IsOk(ctx->TEA.create()));
  dk::testing::CollectionBuilder build(*ctx);
  for (const char* team : {"ANGELS", "BRAVES", "CUBS"}) {
    build.AddTeam({.LOCATION = team, .NICKNAME = std::string(team) + " NICK"});
  }
  ctx->TEA.clear();
  ctx->TEA->LOCATION = "BR";  // not a team: the list opens at the next one
  term.type(key::kEnter);
  ASSERT_TRUE(LookUp("SEL_TEAM"));
  EXPECT_EQ(ctx->TEA->LOCATION.str(), "BRAVES");
  EXPECT_EQ(FirstShot(4).substr(33, 14), "TEAM SELECTION");
  EXPECT_EQ(FirstShot(5).substr(17, 4), "Team");
  EXPECT_EQ(FirstShot(5).substr(40, 8), "Nickname");
  // Three teams fill less than a page: the page shows them all, the bar on
  // BRAVES.
  EXPECT_EQ(FirstShot(6).substr(17, 6), "ANGELS");
  EXPECT_EQ(FirstShot(7).substr(17, 6), "BRAVES");
  EXPECT_EQ(FirstShot(7).substr(40, 11), "BRAVES NICK");
  EXPECT_EQ(FirstShot(8).substr(17, 4), "CUBS");

  // Ins and Del call nothing; Esc leaves without a pick.
  term.shots.clear();
  term.type({key::kIns, key::kDel, key::kEsc});
  EXPECT_FALSE(LookUp("SEL_TEAM"));
  EXPECT_EQ(ctx->action, action::kLookUp);
  EXPECT_EQ(ctx->TEA.records(), 3);
}

TEST_F(RveldMembersTest, ThePlayerListLocatesByTheStartOfTheLastName) {
  ASSERT_TRUE(IsOk(ctx->PLA.create()));
  dk::testing::CollectionBuilder build(*ctx);
  int number = 1;
  for (const char* last : {"AARON", "BANKS", "BROCK", "CAREW"}) {
    build.AddPlayer({.NAMENUM = number++, .LAST = last, .FIRST = "JOE"});
  }
  ctx->PLA.clear();
  term.type({'B', 'R', key::kEnter});
  ASSERT_TRUE(LookUp("SEL_MV1"));
  EXPECT_EQ(ctx->PLA->LAST.str(), "BROCK");
  EXPECT_EQ(FirstShot(2).substr(32, 16), "PLAYER SELECTION");
}

TEST_F(RveldMembersTest, TheDealerListStandsInAWindowOfItsOwn) {
  ASSERT_TRUE(IsOk(ctx->MVA.create()));
  dk::testing::CollectionBuilder build(*ctx);
  build.AddMarketValue({.PLACE = "CARD SHOP"});
  ctx->MVA.clear();
  term.type(key::kEnter);
  ASSERT_TRUE(LookUp("SEL_PLACE"));
  EXPECT_EQ(ctx->MVA->PLACE.str(), "CARD SHOP");
  // 22 rows by 36 columns centred: rows 2 to 23, columns 23 to 58.
  EXPECT_EQ(FirstShot(4).substr(22 + 12, 13), "SELECT DEALER");
  EXPECT_EQ(FirstShot(5).substr(22 + 3, 9), "CARD SHOP");
  EXPECT_EQ(FirstShot(1), std::string(kScreenCols, ' '));  // no shaded frame
}

// A lookup list over a file with no record says where records are added,
// waits for a key and leaves without a pick, so that a report item or a
// code field never returns without a word.
TEST_F(RveldMembersTest, AnEmptyLookupListSaysWhereItsRecordsAreAdded) {
  const struct {
    std::string_view list;
    std::string_view notice;
  } cases[] = {
      {"SEL_MV1", "NO PLAYERS: ADD ONE UNDER PLAYER INFORMATION"},
      {"SEL_TEAM", "NO TEAMS: ADD ONE UNDER SET UP"},
      {"SEL_PLACE", "NO DEALERS: ENTER A VALUE UNDER VALUE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.list));
    const ListMember* list = FindRveldList(c.list);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(IsOk(ctx->file_named(list->file)->create()));
    term.shots.clear();
    term.type('X');
    EXPECT_FALSE(LookUp(c.list));
    // One key read, while the notice stood.
    ASSERT_EQ(term.shots.size(), 1u);
    EXPECT_NE(term.shots[0].find(c.notice), std::string::npos) << "the notice never showed";
  }
  // Every list of the collection's files has its notice; the printer setup's
  // lists stand beside the forms that add their records.
  for (const ListMember& l : RveldLists()) {
    bool of_collection = false;
    for (const RecordFile* f : ctx->collection_files())
      of_collection = of_collection || f->decl().file_name == l.file;
    EXPECT_EQ(l.empty_notice.empty(), !of_collection) << l.name;
  }
}

}  // namespace
}  // namespace dk::rveld
