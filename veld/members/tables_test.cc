// Every list and form of the tables checked against the file declarations
// and the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "data/numbering.h"
#include "runtime/screen/help_file.h"
#include "runtime/screen/virtual_terminal.h"
#include "runtime/testing/status_check.h"
#include "veld/context.h"
#include "veld/family_names.h"
#include "veld/members/forms.h"
#include "veld/members/lists.h"
#include "veld/members/lists_forms_fixture.h"
#include "veld/procedures.h"

using dk::testing::IsOk;

namespace dk::veld {
namespace {

class Tables : public ::testing::Test {
 protected:
  VirtualTerminal term;
  VeldContext ctx{"/nonexistent-dir", term};

  bool Field(std::string_view name) { return static_cast<bool>(ResolveField(ctx, name)); }
  bool Key(std::string_view name) { return ResolveKey(ctx, name).has_value(); }
};

// Characters a form field takes on its row.
int FieldWidth(const FormField& f) {
  switch (f.kind) {
    case FieldKind::kText:
    case FieldKind::kMemo:
      return f.width;
    case FieldKind::kNumber:
      return static_cast<int>(f.mask.size());
    case FieldKind::kDate:
    case FieldKind::kZip:
      return 10;
    case FieldKind::kHeight:
      return 5;
    case FieldKind::kPhone:
      return 14;
    case FieldKind::kOption:
      return 1;
    default:
      return 1;
  }
}

TEST_F(Tables, ListsNameFieldsAndKeysOfTheirFiles) {
  for (const ListMember& l : Lists()) {
    SCOPED_TRACE(std::string(l.name));
    RecordFile* file = ctx.file_named(l.file);
    ASSERT_NE(file, nullptr);
    auto key = ResolveKey(ctx, l.key);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->file, &file->decl()) << "the key belongs to another file";
    std::set<std::string_view> readable = {file->decl().prefix};
    for (const RelatedRead& r : l.related) {
      if (r.key.empty()) continue;
      EXPECT_TRUE(Key(r.key)) << r.key;
      EXPECT_TRUE(Field(r.key_field)) << r.key_field;
      EXPECT_TRUE(Field(r.from)) << r.from;
      readable.insert(QualifiedName::Split(r.key).prefix);
    }
    for (const ListColumn& c : l.columns) {
      EXPECT_TRUE(Field(c.field)) << c.field;
      EXPECT_TRUE(readable.count(QualifiedName::Split(c.field).prefix))
          << c.field << " is not read";
    }
    // The header shows fields of the records in the buffers; a joined
    // value shows a number as its whole digits.
    for (const HeaderValue& v : l.header.values) {
      if (v.shows == HeaderShows::kField) {
        EXPECT_TRUE(Field(v.field)) << v.field;
      }
      for (const HeaderPart& part : v.parts) {
        const FieldRef field = ResolveField(ctx, part.field);
        EXPECT_TRUE(field) << part.field;
        if (field && !field.is_text()) {
          EXPECT_EQ(field.decl->decimals, 0) << part.field;
        }
      }
    }
    // Range fields lead the key, so one owner's records lie together.
    for (size_t r = 0; r < l.ranges.size(); ++r) {
      if (l.ranges[r].field.empty()) continue;
      EXPECT_TRUE(Field(l.ranges[r].owner)) << l.ranges[r].owner;
      EXPECT_EQ(QualifiedName::Split(l.ranges[r].field).name, key->decl().components[r]);
    }
    if (!l.filter.field.empty()) {
      EXPECT_TRUE(Field(l.filter.field)) << l.filter.field;
    }
    if (!l.numbering.field.empty()) {
      // The new number is read by a key of the list's own file.
      auto number_key = ResolveKey(ctx, l.numbering.key);
      ASSERT_TRUE(number_key.has_value()) << l.numbering.key;
      EXPECT_EQ(number_key->file, &file->decl());
      EXPECT_EQ(number_key->decl().components[0], QualifiedName::Split(l.numbering.field).name);
      // It is the running number that the form's write takes again.
      const RunningNumber* rn = RunningNumberOf(file->decl());
      ASSERT_NE(rn, nullptr) << l.name;
      EXPECT_EQ(rn->key.index, number_key->index) << l.name;
    }
    switch (l.target) {
      case ListTarget::kForm:
        EXPECT_NE(FindForm(l.next), nullptr) << l.next;
        break;
      case ListTarget::kNextList:
        EXPECT_NE(FindList(l.next), nullptr) << l.next;
        break;
      case ListTarget::kNone:
        EXPECT_TRUE(l.next.empty());
        break;
    }
  }
}

TEST_F(Tables, ListBoxesAndColumnsFitTheScreen) {
  for (const ListMember& l : Lists()) {
    SCOPED_TRACE(std::string(l.name));
    EXPECT_GE(l.bar_row, 3);
    EXPECT_LE(l.bar_row + l.rows * l.lines_per_row - 1, 24);
    EXPECT_GE(l.bar_col, 2);
    EXPECT_LE(l.bar_col + l.bar_width - 1, 79);
    EXPECT_LT(l.heading_row, l.bar_row);
    // A title on the locator's row stands clear of it (columns 3 to 22).
    if (l.locator && l.over_title.empty()) {
      EXPECT_GT(TitleColumn(l), 22);
    }
    EXPECT_LE(TitleColumn(l) + static_cast<int>(l.title.size()) - 1, 79);
    int bar_end = l.bar_col + l.bar_width - 1;
    std::array<int, 2> last_end = {0, 0};  // per line of a row
    for (const ListColumn& c : l.columns) {
      int end = c.col + std::max<int>(c.width, static_cast<int>(c.heading.size())) - 1;
      EXPECT_GE(c.col, l.bar_col) << c.field;
      EXPECT_LE(end + static_cast<int>(c.suffix.size()), bar_end) << c.field;
      ASSERT_LT(c.line, 2) << c.field;
      // One blank at least between the values of a line, so that no value
      // reads as part of the next.
      EXPECT_GT(c.col, last_end[c.line] + 1) << c.field << " touches the column before";
      last_end[c.line] = c.col + c.width + static_cast<int>(c.suffix.size()) - 1;
      if (c.kind == ColumnKind::kNumber) {
        EXPECT_EQ(c.mask.size(), c.width) << c.field;
      }
    }
  }
}

TEST_F(Tables, FormsNameFieldsOfTheFileTheyWrite) {
  for (const FormMember& f : Forms()) {
    SCOPED_TRACE(std::string(f.name));
    RecordFile* file = ctx.file_named(f.file);
    ASSERT_NE(file, nullptr);
    // A list opens the form for its add, change and delete, or a key of a
    // list calls the procedure that opens it.
    const std::string_view by_key = f.name == "ENT_GRADE" ? "GRADE_COPY" : "";
    EXPECT_TRUE(std::any_of(Lists().begin(), Lists().end(), [&](const ListMember& l) {
      return (l.target == ListTarget::kForm && l.next == f.name) ||
             std::any_of(l.key_calls.begin(), l.key_calls.end(), [&](const ListKeyCall& k) {
               return !by_key.empty() && k.procedure == by_key;
             });
    })) << "no list opens the form";
    ASSERT_FALSE(f.fields.empty());
    ASSERT_FALSE(f.texts.empty());
    for (const FormField& d : f.fields) {
      if (d.kind == FieldKind::kHidden) continue;
      FieldRef ref = ResolveField(ctx, d.field);
      if (d.kind == FieldKind::kMemo && !ref) {
        EXPECT_EQ(QualifiedName::Split(d.field).name, file->decl().memo.name) << d.field;
        continue;
      }
      ASSERT_TRUE(ref) << d.field;
      RecordFile* companion = f.companion.empty() ? nullptr : ctx.file_named(f.companion);
      EXPECT_TRUE(ref.file == file || (companion != nullptr && ref.file == companion))
          << d.field << " is not a field of " << f.file;
      EXPECT_TRUE(ref.var().bound()) << d.field;
      if (d.kind == FieldKind::kText) {
        EXPECT_EQ(d.width, ref.decl->size) << d.field;
      }
      if (d.kind == FieldKind::kMemo) {
        EXPECT_EQ(d.width * d.memo_lines, ref.decl->size) << d.field << " over its lines";
      }
      if (d.kind == FieldKind::kOption) {
        // Each item is stored as its first characters, as many as the
        // field holds: no two items may store the same.
        EXPECT_FALSE(d.items[0].empty()) << d.field;
        std::set<std::string_view> stored;
        for (std::string_view item : d.items)
          if (!item.empty())
            EXPECT_TRUE(stored.insert(item.substr(0, static_cast<size_t>(ref.decl->size))).second)
                << d.field << " stores " << item << " as another item";
      }
    }
    if (!f.duplicate_key.empty()) {
      auto key = ResolveKey(ctx, f.duplicate_key);
      ASSERT_TRUE(key.has_value());
      EXPECT_TRUE(key->decl().unique);
      EXPECT_NE(f.field_number(f.duplicate_after), 0)
          << f.duplicate_after << " is no field of the form";
    }
  }
}

// A skip names fields of its form: the one completed and the one the
// cursor goes to, which is another.
// A key of a list or a form calls a procedure the program has.
TEST_F(Tables, KeyCallsNameProceduresOfTheProgram) {
  auto is_procedure = [](std::string_view name) {
    const NameRegistry::Entry* entry = VeldNames().find(name);
    return entry != nullptr && entry->kind == NameKind::kProcedure;
  };
  for (const ListMember& l : Lists())
    for (const ListKeyCall& k : l.key_calls)
      EXPECT_TRUE(is_procedure(k.procedure)) << l.name << " " << k.procedure;
  for (const FormMember& f : Forms())
    for (const FormKeyCall& k : f.key_calls)
      EXPECT_TRUE(is_procedure(k.procedure)) << f.name << " " << k.procedure;
}

TEST_F(Tables, SkipsNameFieldsOfTheirForm) {
  for (const FormMember& f : Forms()) {
    SCOPED_TRACE(std::string(f.name));
    for (const FieldSkip& s : f.skips) {
      EXPECT_NE(f.field_number(s.field), 0) << s.field << " is no field of the form";
      EXPECT_NE(f.field_number(s.to), 0) << s.to << " is no field of the form";
      EXPECT_NE(s.field, s.to);
    }
  }
}

TEST_F(Tables, FormFieldsFitTheScreenWithoutOverlap) {
  for (const FormMember& f : Forms()) {
    SCOPED_TRACE(std::string(f.name));
    EXPECT_LE(f.msg_col + 30 - 1, 80);
    for (const FormText& t : f.texts) EXPECT_LE(t.col + static_cast<int>(t.text.size()) - 1, 80);
    for (size_t i = 0; i < f.fields.size(); ++i) {
      const FormField& a = f.fields[i];
      int lines = a.kind == FieldKind::kMemo ? a.memo_lines : 1;
      EXPECT_GE(a.row, 2);
      EXPECT_LE(a.row + lines - 1, 25);
      EXPECT_LE(a.col + FieldWidth(a) - 1, 80) << a.field;
      EXPECT_GT(a.col, static_cast<int>(a.prompt.size()) + 1) << "no room for the prompt";
      for (size_t j = i + 1; j < f.fields.size(); ++j) {
        const FormField& b = f.fields[j];
        if (b.row != a.row) continue;
        EXPECT_TRUE(b.col > a.col + FieldWidth(a) - 1 || b.col + FieldWidth(b) - 1 < a.col)
            << a.field << " and " << b.field << " overlap";
      }
    }
  }
}

TEST_F(Tables, LookupsNameFieldsKeysAndLists) {
  for (const FormMember& f : Forms()) {
    SCOPED_TRACE(std::string(f.name));
    for (const FormLookup& l : f.lookups) {
      bool on_form = false;
      for (const FormField& d : f.fields) on_form |= d.field == l.field;
      EXPECT_TRUE(on_form) << l.field << " is no field of the form";
      auto key = ResolveKey(ctx, l.key);
      ASSERT_TRUE(key.has_value()) << l.key;
      if (l.key_field.empty()) {
        // The form's own field is read by its own file's key.
        EXPECT_EQ(QualifiedName::Split(l.key).prefix, QualifiedName::Split(l.field).prefix);
      } else {
        EXPECT_EQ(QualifiedName::Split(l.key).prefix, QualifiedName::Split(l.key_field).prefix);
        bool component = false;
        for (auto c : key->decl().components)
          component |= c == QualifiedName::Split(l.key_field).name;
        EXPECT_TRUE(component) << l.key_field << " is not part of " << l.key;
      }
      const ListMember* list = FindList(l.list);
      ASSERT_NE(list, nullptr) << l.list;
      EXPECT_EQ(QualifiedName::Split(list->key).prefix, QualifiedName::Split(l.key).prefix)
          << l.list << " lists another file";
      for (const FieldCopy& c : l.copies) {
        if (c.to.empty()) continue;
        EXPECT_TRUE(Field(c.to)) << c.to;
        EXPECT_TRUE(Field(c.from)) << c.from;
      }
    }
  }
}

// Lists run on a data folder of their own.
class MemberLists : public ListsFormsTest {};

// The value lists read the card and the inventory item of each value by the
// value's own numbers and show the card's number and year side by side.
TEST_F(MemberLists, ValueRowsShowTheirCardAndItemInTheirColumns) {
  build.AddCard({.UNIQUENUM = 7, .NAMENUM = 1, .YEAR = 1952, .CARDNUMB = 311});
  build.AddItem({.NAMENUM = 1, .UNIQUENUM = 7, .INVUNIQUE = 3, .LABEL = "A1", .COND = "EX"});
  build.AddMarketValue({.NAMENUM = 1,
                        .UNIQUENUM = 7,
                        .INVUNIQUE = 3,
                        .CURVAL = 50,
                        .PURPRICE = 1234567,
                        .LASTNAME = "MANTLE"});
  build.AddPersonalValue({.NAMENUM = 1,
                          .UNIQUENUM = 7,
                          .INVUNIQUE = 3,
                          .VALUE = "MY FIRST CARD",
                          .LASTNAME = "MANTLE"});

  struct Cell {
    int col;
    std::string text;
  };
  struct Case {
    std::string_view list;
    std::vector<Cell> row;
  };
  const Case cases[] = {
      {"VAL_MAR",
       {{14, "  12,345.67"},
        {26, "       0.50"},
        {38, "MANTLE "},
        {59, " 311"},
        {64, "1952"},
        {69, "A1   "},
        {75, "EX  "}}},
      {"VAL_PER",
       {{4, "MY FIRST CARD "},
        {35, "MANTLE "},
        {56, " 311"},
        {61, "1952"},
        {67, "A1   "},
        {74, "EX  "}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list));
    term.last_screen.clear();
    Run(c.list);
    const std::string& row = term.rows[FindList(c.list)->bar_row];
    for (const Cell& s : c.row) EXPECT_EQ(row.substr(s.col - 1, s.text.size()), s.text) << row;
  }
}

// The lists of a player's cards and copies show the player and the card
// above them: the names with commas (none for a blank one) and the card's
// line, centred in the box; the season lists show the names in their own
// places after "Player:".
TEST_F(MemberLists, HeadersShowThePlayerAndTheCardFromTheirRecords) {
  const int32_t ruth = build.AddPlayer({.LAST = "RUTH", .FIRST = "BABE", .NICKNAME = "BAMBINO"});
  build.AddCard({.UNIQUENUM = 7,
                 .NAMENUM = ruth,
                 .YEAR = 1933,
                 .MANUFACTURER = "G",
                 .CARDNUMB = 53,
                 .TEAM = "YANKEES"});
  // A record in each list, so that none opens its form for a first add.
  build.AddItem({.NAMENUM = ruth, .UNIQUENUM = 7, .INVUNIQUE = 3, .LABEL = "A1"});
  build.AddSeason({.NAMENUM = ruth, .YEAR = 1927, .TEAM = "YANKEES"});
  struct Line {
    int row, col;
    std::string text;
  };
  struct Case {
    std::string_view list;
    std::vector<Line> lines;
  };
  const Case cases[] = {
      {"QUANTCARD", {{4, 31, "RUTH, BABE, BAMBINO"}}},
      {"DIS_QUANT",
       {{4, 31, "RUTH, BABE, BAMBINO"}, {5, 18, "Year 1933  Company G  Number 53  Team YANKEES"}}},
      {"ENT_OTHNON", {{3, 5, "Player: RUTH"}, {3, 33, ", BABE"}, {3, 55, ", "}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list));
    ctx().PLA->NAMENUM = ruth;
    ASSERT_TRUE(IsOk(ctx().PLA.get(PLA::PLA_KEY)));
    ctx().CAR->UNIQUENUM = 7;
    ASSERT_TRUE(IsOk(ctx().CAR.get(CAR::CARD_UNIQUE)));
    term.last_screen.clear();
    Run(c.list);
    for (const Line& l : c.lines) {
      const std::string& row = term.rows[l.row];
      EXPECT_EQ(row.substr(l.col - 1, l.text.size()), l.text) << row;
      // Nothing else on the line's stretch: blanks before and after it.
      EXPECT_EQ(row.substr(l.col - 2, 1), " ") << row;
      EXPECT_EQ(row.substr(l.col - 1 + l.text.size(), 1), " ") << row;
    }
  }
}

// A list whose Enter opens another list adds nothing when it is empty (no
// owner would exist for what the next list adds): it says what is missing
// and leaves on the next key.
TEST_F(MemberLists, AnEmptyListOfOwnersSaysWhatIsMissingAndAddsNothing) {
  const int32_t batter = AddPlayer("RUTH", "BABE", 57, "N");
  struct Case {
    const char* list;
    bool with_players;
    const char* notice;
  } cases[] = {
      {"SEL_CARD", false, "NO PLAYERS: ADD ONE UNDER PLAYER INFORMATION"},
      {"QUANTUPD", false, "NO PLAYERS: ADD ONE UNDER PLAYER INFORMATION"},
      {"PITCH_STAT", true, "NO PITCHERS: ADD ONE UNDER PLAYER INFORMATION"},
      {"QUANTCARD", true, "NO CARDS OF THIS PLAYER: ADD ONE UNDER CARD DETAIL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    if (!c.with_players) {
      ASSERT_TRUE(IsOk(ctx().PLA.set(PLA::PLA_KEY)));
      while (ctx().PLA.next().ok()) ASSERT_TRUE(IsOk(ctx().PLA.erase()));
    } else if (ctx().PLA.records() == 0) {
      AddPlayer("RUTH", "BABE", batter, "N");
    }
    ctx().PLA.clear(0);
    ctx().PLA->NAMENUM = batter;
    const int64_t players = ctx().PLA.records();
    term.last_screen.clear();
    term.clear_keys();
    Run(c.list);  // the screen is kept where the first key is read
    EXPECT_NE(term.last_screen.find(c.notice), std::string::npos) << term.last_screen;
    term.type({key::kEnter, key::kEnter, key::kIns});  // whatever the user tries
    Run(c.list);
    EXPECT_EQ(term.keys_left(), 2u) << "one key closes the notice and the list";
    term.clear_keys();
    EXPECT_EQ(ctx().PLA.records(), players);
    for (RecordFile* f : {static_cast<RecordFile*>(&ctx().CAR), static_cast<RecordFile*>(&ctx().INV),
                          static_cast<RecordFile*>(&ctx().STA)})
      EXPECT_EQ(f->records(), 0) << f->decl().file_name;
  }
}

// Where the values and headings of some lists stand on the screen.
TEST_F(MemberLists, ValuesAndHeadingsStandApartAndWhole) {
  const int32_t player = AddPlayer("MADDUX", "GREG", 5, "Y");
  build.AddSeason({.NAMENUM = player, .YEAR = 1993, .TEAM = "DIAMONDBACKS"});
  build.AddCard({.UNIQUENUM = 1, .NAMENUM = player, .YEAR = 1993});
  build.AddMarketValue({.NAMENUM = player, .UNIQUENUM = 1});
  auto screen_of = [&](std::string_view list) {
    ctx().PLA.clear(0);
    ctx().PLA->NAMENUM = player;
    EXPECT_TRUE(IsOk(ctx().PLA.get(PLA::PLA_KEY)));
    term.last_screen.clear();
    Run(list);
  };
  // A season's team stands whole on the row's second line.
  screen_of("ENT_PITSTAT");
  const ListMember* seasons = FindList("ENT_PITSTAT");
  EXPECT_EQ(term.rows[seasons->bar_row].substr(1, 5), "1993 ");
  EXPECT_EQ(term.rows[seasons->bar_row + 1].substr(6, 13), "DIAMONDBACKS ") << term.last_screen;
  // A number's heading ends over the value's last digit.
  for (const ListColumn& c : seasons->columns) {
    if (c.kind != ColumnKind::kNumber || c.heading.empty()) continue;
    const size_t end = static_cast<size_t>(c.col + c.width - 1);
    EXPECT_EQ(term.rows[seasons->heading_row].substr(end - c.heading.size(), c.heading.size()),
              c.heading);
  }
  // The amount headings of the market values.
  screen_of("VAL_MAR");
  const ListMember* values = FindList("VAL_MAR");
  EXPECT_EQ(term.rows[values->heading_row].substr(18, 5), "Price");
  EXPECT_EQ(term.rows[values->heading_row].substr(28, 7), "Current");
  // The player's names without a comma for the blank middle name and nickname.
  screen_of("SEL_CARDINFO");
  std::string names = term.rows[4].substr(2, 76);  // inside the frame
  while (!names.empty() && names.back() == ' ') names.pop_back();
  EXPECT_TRUE(names.ends_with("MADDUX, GREG")) << names;
}

// The player list and form and the ten code tables have their help windows.
TEST(ListsAndForms, HaveTheirHelpWindows) {
  const char* source = std::getenv("DK_SOURCE");
  if (source == nullptr) GTEST_SKIP() << "DK_SOURCE is not set: the help file is not found";
  auto help = HelpFile::Load(std::string(source) + "/veld/VELD.HLP");
  ASSERT_TRUE(help.has_value()) << "veld/VELD.HLP cannot be read";
  for (std::string_view list : {"SEL_NAME", "TEAMS", "SET_CARD", "SET_ABR", "STATES", "ROOKIES",
                                "DEFECTS", "COM_SET", "SUB_SET", "POSITION", "SET_STOLOC",
                                "SET_GRADER"}) {
    const ListMember* l = FindList(list);
    ASSERT_NE(l, nullptr) << list;
    EXPECT_NE(help->section(l->help_id), nullptr) << list << " " << l->help_id;
    const FormMember* f = FindForm(l->next);
    ASSERT_NE(f, nullptr) << l->next;
    EXPECT_NE(help->section(f->help_id), nullptr) << f->name << " " << f->help_id;
  }
}

}  // namespace
}  // namespace dk::veld
