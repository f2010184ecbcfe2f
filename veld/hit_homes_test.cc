#include "veld/hit_homes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/search/search_kinds.h"
#include "families/field_ref.h"
#include "families/form_run.h"
#include "families/list_run.h"
#include "runtime/screen/keys.h"
#include "veld/members/forms.h"
#include "veld/members/lists.h"
#include "veld/members/veld_menus.h"
#include "veld/menu_host.h"
#include "veld/procedures.h"
#include "veld/search_window.h"
#include "veld/testing/shell_fixture.h"

namespace dk::veld {
namespace {

using families::ListMember;

// The search window's first hit row on the terminal.
constexpr int kFirstHitRow = 6;
constexpr int kHitCol = 4;

std::vector<int> Keys(std::initializer_list<int> before, std::string_view typed,
                      std::initializer_list<int> after) {
  std::vector<int> keys(before);
  keys.insert(keys.end(), typed.begin(), typed.end());
  keys.insert(keys.end(), after);
  return keys;
}

// The text of the list row under the bar ("" when no row shows it): the
// bar's row is painted in another colour than the list box.
std::string BarRow(const VirtualTerminal& s, const ListMember& m) {
  const Attr box = m.colour != 0 ? m.colour : 0x1D;
  for (int r = 0; r < m.rows; ++r) {
    const int row = m.bar_row + r * m.lines_per_row;
    if (s.attr_at(row, m.bar_col + 1) != box) return s.text_at(row, m.bar_col, m.bar_width);
  }
  return "";
}

class HitHomesTest : public testing::ShellTest {
 protected:
  void SetUp() override { CreateAllFiles(); }
  // Runs the main menu with `keys`, then leaves the program.
  void RunMainMenu(const std::vector<int>& keys) {
    term.shots.clear();
    for (int k : keys) term.type(k);
    term.type(key::kReject);
    RunVeldMenu(ctx, *FindVeldMenu("MAINMENU"));
  }
};

// Every place names a list or a form of the program, a list place shows
// the hit's file or one read before it, and every field and key of the
// reads resolves. Every file that the search finds and a list of the
// program shows has a home.
TEST_F(HitHomesTest, EveryHomeNamesWhatTheProgramHas) {
  std::set<std::string_view> listed;
  for (const ListMember& m : Lists()) listed.insert(m.file);
  for (const SearchKind& kind : SearchKinds()) {
    if (listed.count(kind.file->file_name) == 0) continue;
    EXPECT_NE(FindHitHome(kind.file->file_name), nullptr) << kind.file->file_name;
  }
  for (const HitHome& home : HitHomes()) {
    SCOPED_TRACE(home.file);
    std::set<std::string_view> read = {home.file};
    for (const families::RelatedRead& r : home.reads) {
      if (r.key.empty()) continue;
      const families::FieldRef to = families::ResolveField(ctx, r.key_field);
      EXPECT_TRUE(to) << r.key_field;
      EXPECT_TRUE(families::ResolveKey(ctx, r.key)) << r.key;
      EXPECT_TRUE(families::ResolveField(ctx, r.from)) << r.from;
      if (to) read.insert(to.file->decl().file_name);
    }
    for (const HitPlace& place : home.places) {
      if (place.opens.empty()) continue;
      const NameRegistry::Entry* entry = VeldNames().find(place.opens);
      ASSERT_NE(entry, nullptr) << place.opens;
      EXPECT_TRUE(entry->kind == NameKind::kList || entry->kind == NameKind::kForm) << place.opens;
      if (const ListMember* list = FindList(place.opens))
        EXPECT_EQ(read.count(list->file), 1u) << place.opens << " shows " << list->file;
      if (!place.when.field.empty())
        EXPECT_TRUE(families::ResolveField(ctx, place.when.field)) << place.when.field;
    }
  }
}

// Enter on a hit of each kind opens the list that shows it with the bar
// on it (another record of the list comes first in its order) or the form
// that changes it; Esc there comes back to the window as it was.
TEST_F(HitHomesTest, EnterOpensEachKindOfHitWhereItLivesAndEscComesBack) {
  const int32_t aaron = build.AddPlayer({.LAST = "AARON", .FIRST = "HANK", .PITCHYN = "N"});
  const int32_t griffey = build.AddPlayer(
      {.LAST = "GRIFFEY", .FIRST = "KEN", .PITCHYN = "N", .more = [](PlayerRecord& r) {
         r.BORNCITY = "DONORA";
       }});
  const int32_t maddux = build.AddPlayer({.LAST = "MADDUX", .FIRST = "GREG", .PITCHYN = "Y"});
  build.AddCard({.UNIQUENUM = 1, .NAMENUM = griffey, .YEAR = 1988, .MANUFACTURER = "D"});
  build.AddCard(
      {.UNIQUENUM = 2, .NAMENUM = griffey, .YEAR = 1989, .MANUFACTURER = "U", .SET = "KDOME"});
  build.AddItem({.NAMENUM = griffey, .UNIQUENUM = 2, .INVUNIQUE = 1, .STORED = "BINDER"});
  build.AddItem({.NAMENUM = griffey, .UNIQUENUM = 2, .INVUNIQUE = 2, .STORED = "SHOEBOX"});
  build.AddItem({.NAMENUM = griffey, .UNIQUENUM = 2, .INVUNIQUE = 3, .STORED = "SLABBOX"});
  build.Add(ctx.GRD, [](GradedRecord& r) {
    r.INVUNIQUE = 3;
    r.GRADER = "PSA";
    r.CERT = "778899";
  });
  build.AddSeason({.NAMENUM = griffey, .YEAR = 1989, .TEAM = "MARINERS"});
  build.AddSeason({.NAMENUM = griffey, .YEAR = 1990, .TEAM = "SEAWOLVES"});
  build.AddSeason({.NAMENUM = maddux, .YEAR = 1992, .TEAM = "CUBS"});
  build.AddSeason({.NAMENUM = maddux, .YEAR = 1993, .TEAM = "BRAVOS"});
  build.AddAutograph({.NAMENUM = aaron, .DATE = 1000, .STORED = "BINDER"});
  build.AddAutograph({.NAMENUM = griffey, .DATE = 2000, .STORED = "VAULT"});
  for (auto [object, sold] : {std::pair{"BALL", ""}, {"HELMET", ""}, {"CAP", "Y"}, {"JERSEY", "Y"}})
    build.Add(ctx.MRB, [&](MemorbilRecord& r) {
      r.OBJECT = object;
      r.SOLDYN = sold;
    });
  for (const char* coname : {"ALMANAC", "BECKETT"})
    build.Add(ctx.PRG, [&](PrguidesRecord& r) { r.CONAME = coname; });
  for (const char* code : {"AA89", "UDSET"})
    build.Add(ctx.STI, [&](StinfRecord& r) { r.CODE = code; });
  build.AddMarketValue({.PURDATE = 1000, .LASTNAME = "BOGGS"});
  build.AddMarketValue({.PURDATE = 2000, .LASTNAME = "GWYNN"});
  build.AddPersonalValue({.VALUE = "AAA", .LASTNAME = "MOLITOR"});
  build.AddPersonalValue({.VALUE = "ZZZ", .LASTNAME = "RIPKEN"});
  build.AddSale({.LASTNAME = "ABBOTT"});
  build.AddSale({.LASTNAME = "SANDBERG"});
  build.Add(ctx.TEA, [](TeamsRecord& r) { r.LOCATION = "ALBANY"; });
  build.Add(ctx.TEA, [](TeamsRecord& r) { r.LOCATION = "ZQTEAM"; });
  build.Add(ctx.POS, [](PositionRecord& r) { r.POSITION = "ACATCHER"; });
  build.Add(ctx.POS, [](PositionRecord& r) { r.POSITION = "ZQPOSITION"; });
  build.Add(ctx.ST, [](StatesRecord& r) {
    r.ST = "AL";
    r.FULLNAME = "ALABAMA";
  });
  build.Add(ctx.ST, [](StatesRecord& r) {
    r.ST = "WY";
    r.FULLNAME = "ZQSTATE";
  });
  auto codes = [&](auto& file, const char* code) {
    build.Add(file, [](auto& r) { r.CODE = "AA"; });
    build.Add(file, [&](auto& r) { r.CODE = code; });
  };
  codes(ctx.CON, "ZQCN");
  codes(ctx.ABR, "ZQAB");
  codes(ctx.ROO, "ZQRK");
  codes(ctx.DEF, "ZQDF");
  codes(ctx.STR, "ZQSTORE");
  codes(ctx.SUB, "ZQSUB");
  codes(ctx.COM, "ZQCOM");
  codes(ctx.GRS, "ZQGR");

  struct Case {
    std::string_view query;
    std::string_view opens;  // the list expected, or "" for the player's form
    std::string_view title;  // a text of its screen
    std::string_view bar;    // a text of the row under the bar
  };
  const Case cases[] = {
      {"donora", "", "PLAYER INFORMATION", "GRIFFEY"},
      {"kdome", "SEL_CARDINFO", "CARD DETAIL DISPLAY", "1989"},
      {"shoebox", "DIS_QUANT", "INVENTORY DISPLAY OF INDIVIDUAL CARDS", "SHOEBOX"},
      {"778899", "DIS_QUANT", "INVENTORY DISPLAY OF INDIVIDUAL CARDS", "SLABBOX"},
      {"seawolves", "ENT_OTHNON", "OTHER PLAYER STATISTICS DISPLAY", "1990"},
      {"bravos", "ENT_PITSTAT", "PITCHERS STATISTICS DISPLAY", "1993"},
      {"vault", "AUTOGR", "AUTOGRAPH CARD DISPLAY", "VAULT"},
      {"helmet", "MEMBIL", "MEMORABILIA  SELECTION", "HELMET"},
      {"jersey", "SEL_MEMSOLD", "ITEMS SOLD", "JERSEY"},
      {"beckett", "PR_GUIDE", "PRICE GUIDE SELECTION", "BECKETT"},
      {"udset", "COMP_SET", "COMPLETE SET SELECTION", "UDSET"},
      {"gwynn", "VAL_MAR", "MARKET VALUE SELECTION", "GWYNN"},
      {"ripken", "VAL_PER", "PERSONAL VALUE SELECTION", "RIPKEN"},
      {"sandberg", "SEL_CARDSOLD", "CARDS SOLD SELECTION", "SANDBERG"},
      {"zqteam", "TEAMS", "TEAM SELECTION", "ZQTEAM"},
      {"zqposition", "POSITION", "POSITION SELECTION", "ZQPOSITION"},
      {"zqstate", "STATES", "STATE SELECTION", "WY"},
      {"zqcn", "SET_CARD", "CONDITION SELECTION", "ZQCN"},
      {"zqab", "SET_ABR", "ABBREVIATION SELECTION", "ZQAB"},
      {"zqrk", "ROOKIES", "ROOKIE SELECTION", "ZQRK"},
      {"zqdf", "DEFECTS", "DEFECT SELECTION", "ZQDF"},
      {"zqstore", "SET_STOLOC", "STORED LOCATION SELECTION", "ZQSTORE"},
      {"zqsub", "SUB_SET", "SUB-SET SELECTION", "ZQSUB"},
      {"zqcom", "COM_SET", "COMPLETE SET SELECTION", "ZQCOM"},
      {"zqgr", "SET_GRADER", "GRADER SELECTION", "ZQGR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.query));
    RunMainMenu(Keys({key::kSearch}, c.query, {key::kEnter, key::kEsc, key::kEsc}));
    const size_t typed = c.query.size();
    const VirtualTerminal& window = term.shot(typed + 1);  // the screen Enter was pressed on
    ASSERT_EQ(window.text_at(kFirstHitRow - 2, kHitCol, 6), "1 hit ");
    const VirtualTerminal& opened = term.shot(typed + 2);
    EXPECT_NE(opened.dump().find(c.title), std::string::npos) << opened.dump();
    if (c.opens.empty()) {
      EXPECT_NE(opened.dump().find(c.bar), std::string::npos) << opened.dump();
      EXPECT_EQ(opened.dump().find("AARON"), std::string::npos) << opened.dump();
    } else {
      const std::string bar = BarRow(opened, *FindList(c.opens));
      EXPECT_NE(bar.find(c.bar), std::string::npos) << "under the bar: " << bar;
    }
    // Back in the window: the query, its hit and the bar as they were.
    const VirtualTerminal& back = term.shot(typed + 3);
    EXPECT_EQ(back.dump(), window.dump());
    for (int r = 1; r <= 25; ++r)
      EXPECT_EQ(back.attrs_at(r, 1, 80), window.attrs_at(r, 1, 80)) << r;
  }
}

// A card whose player is gone cannot be shown in its player's card list:
// Enter beeps and the window stays as it is.
TEST_F(HitHomesTest, AHitWithoutTheRecordsItIsShownWithOpensNothing) {
  build.AddCard({.NAMENUM = 77, .YEAR = 1972, .MANUFACTURER = "T", .SET = "KDOME"});
  RunMainMenu(Keys({key::kSearch}, "kdome", {key::kEnter, key::kEsc}));
  EXPECT_EQ(term.beeps(), 1);
  EXPECT_EQ(term.shot(6).text_at(kFirstHitRow - 2, kHitCol, 6), "1 hit ");
  EXPECT_EQ(term.shot(7).dump(), term.shot(6).dump());
}

// A hit opened from a list reads and shows other records on files of its
// own: back from it, the list under the window shows what it showed and
// pages on from its own records.
TEST_F(HitHomesTest, TheListUnderTheWindowGoesOnFromItsOwnRecords) {
  const int32_t aaron = build.AddPlayer({.LAST = "AARON", .FIRST = "HANK"});
  const int32_t baker = build.AddPlayer({.LAST = "BAKER", .FIRST = "DUSTY"});
  for (int16_t year = 1950; year < 1990; ++year)
    build.AddCard({.NAMENUM = aaron, .YEAR = year, .MANUFACTURER = "T"});
  build.AddCard({.NAMENUM = baker, .YEAR = 1972, .MANUFACTURER = "T", .SET = "KDOME"});
  auto run_aarons_cards = [&](const std::vector<int>& keys) -> std::vector<VirtualTerminal> {
    term.shots.clear();
    for (int k : keys) term.type(k);
    term.type({key::kReject, key::kReject});
    ctx.PLA.clear(0);
    ctx.PLA->NAMENUM = aaron;
    EXPECT_TRUE(ctx.PLA.get(PLA::PLA_KEY).ok());
    families::RunList(ctx, *FindList("SEL_CARDINFO"));
    return term.shots;
  };
  const std::vector<VirtualTerminal> plain =
      run_aarons_cards({key::kPgDn, key::kPgDn, key::kEnter});
  const std::vector<VirtualTerminal> opened =
      run_aarons_cards(Keys({key::kPgDn, key::kSearch}, "kdome",
                            {key::kEnter, key::kEsc, key::kEsc, key::kPgDn, key::kEnter}));
  ASSERT_EQ(opened.size(), 14u);
  EXPECT_NE(opened[8].dump().find("BAKER"), std::string::npos) << "Baker's cards opened";
  auto same = [](const VirtualTerminal& a, const VirtualTerminal& b) {
    EXPECT_EQ(a.dump(), b.dump());
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(a.attrs_at(r, 1, 80), b.attrs_at(r, 1, 80)) << r;
  };
  same(opened[10], opened[1]);  // Aaron's second page, back from the window
  same(opened[11], plain[2]);   // his last page
  same(opened[12], plain[3]);   // the form of the card under the bar
}

// A hit opened from inside a form leaves the form's record and the edit
// typed into it alone: saving writes the edited record, not the hit's.
TEST_F(HitHomesTest, TheFormUnderTheWindowSavesItsOwnRecord) {
  const int32_t aaron = build.AddPlayer({.LAST = "AARON", .FIRST = "HANK"});
  const int32_t baker = build.AddPlayer(
      {.LAST = "BAKER", .FIRST = "DUSTY", .more = [](PlayerRecord& r) { r.BORNCITY = "MOBILE"; }});
  for (int k : Keys({key::kEnter, key::kEnter, key::kEnter}, "SPARKY", {key::kSearch}))
    term.type(k);
  for (int k : Keys({}, "mobile", {key::kEnter, key::kEsc, key::kEsc, key::kAccept})) term.type(k);
  ctx.PLA.clear(0);
  ctx.PLA->NAMENUM = aaron;
  ASSERT_TRUE(ctx.PLA.get(PLA::PLA_KEY).ok());
  ctx.action = action::kChange;
  families::RunForm(ctx, *FindForm("ENT_NAME"));
  EXPECT_EQ(ctx.action, action::kDone);
  auto read = [&](int32_t number) {
    ctx.PLA.clear(0);
    ctx.PLA->NAMENUM = number;
    EXPECT_TRUE(ctx.PLA.get(PLA::PLA_KEY).ok());
    return ctx.PLA.rec();
  };
  const PlayerRecord a = read(aaron), b = read(baker);
  EXPECT_EQ(a.LAST.str(), "AARON");
  EXPECT_EQ(a.NICKNAME.str(), "SPARKY");
  EXPECT_EQ(b.LAST.str(), "BAKER");
  EXPECT_EQ(b.NICKNAME.str(), "");
  EXPECT_EQ(b.BORNCITY.str(), "MOBILE");
}

}  // namespace
}  // namespace dk::veld
