#include "veld/members/veld_menus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "data/catalog.h"
#include "runtime/screen/help_file.h"
#include "veld/members/delete_passes.h"
#include "veld/members/forms.h"
#include "veld/members/lists.h"
#include "veld/procedures.h"

namespace dk::veld {
namespace {

using menus::ActionKind;
using menus::MenuDecl;
using families::NameRegistry;

bool IsKnownProcedure(std::string_view name) { return VeldNames().knows(name); }

TEST(VeldMenus, EveryMenuIsDeclaredSoundly) {
  std::set<std::string_view> names;
  for (const MenuDecl& menu : VeldMenus()) {
    SCOPED_TRACE(std::string(menu.name));
    EXPECT_TRUE(names.insert(menu.name).second) << "name given twice";
    // An assertion ends the whole test, so the menus after an empty one are not checked in that
    // run.
    ASSERT_FALSE(menu.items.empty());
    int leaves = 0;
    for (size_t k = 0; k < menu.items.size(); ++k) {
      const menus::MenuItem& item = menu.items[k];
      SCOPED_TRACE(std::string(item.text));
      EXPECT_GE(item.row, 1);
      EXPECT_LE(item.row, 25);
      EXPECT_GE(item.col, 1);
      // The last column used is the start plus the length minus 1: 12. Set Up has 10 characters
      // from column 58 and ends in 67.
      EXPECT_LE(item.col + static_cast<int>(item.text.size()) - 1, 80);
      // The choice value is the place in the menu field, rows first: the
      // table must list the items in that order.
      if (k > 0) {
        const menus::MenuItem& before = menu.items[k - 1];
        // The comparison is strict, so two items cannot share a starting cell. Row 11, column 58
        // comes before row 13, column 9, because the row decides first.
        EXPECT_TRUE(before.row < item.row || (before.row == item.row && before.col < item.col))
            << "item out of rows-first order";
      }
      if (item.action.kind == ActionKind::kLeave) ++leaves;
      if (item.action.kind == ActionKind::kCall) {
        EXPECT_TRUE(IsKnownProcedure(item.action.target)) << item.action.target;
      }
      // A program to run has no table to be looked up in, so a target that is not empty is all
      // that is asked here.
      if (item.action.kind == ActionKind::kRun) {
        EXPECT_FALSE(item.action.target.empty());
      }
    }
    EXPECT_EQ(leaves, 1) << "a menu has one exit item";
    for (const menus::MenuText& text : menu.texts) {
      EXPECT_GE(text.col, 1);
      EXPECT_LE(text.col + static_cast<int>(text.text.size()) - 1, 80) << text.text;
    }
  }
}

TEST(VeldMenus, ChoiceValuesRunAlongTheRows) {
  // The printed numbers run down the columns; the choice values across.
  struct Case {
    std::string_view menu;
    int choice;
    std::string_view text;
    std::string_view target;
  };
  const Case cases[] = {
      {"MAINMENU", 1, "1. Player Information", "PLA_MENU"},
      {"MAINMENU", 2, "5. Value", "VALUE_MENU"},
      {"MAINMENU", 3, " 9. Reports", "RVELD.BAT"},
      {"MAINMENU", 6, "10. Modem", "MODEM"},
      {"MAINMENU", 9, "11. Helpful Tools", "HELP_TOOLS"},
      {"MAINMENU", 12, "12. Set Up", "SET_UP"},
      {"SET_UP", 2, " 7. Complete Set", "COM_SET"},
      {"SET_UP", 10, "11. Rebuild Files", "FREBUILD"},
      {"SET_UP", 11, " 6. Defects", "DEFECTS"},
      {"SET_UP", 12, "12. Graders", "SET_GRADER"},
      {"HELP_TOOLS", 2, "Process Stats Data Disk", "YEARLOAD.BAT"},
  };
  for (const Case& c : cases) {
    const MenuDecl* menu = FindVeldMenu(c.menu);
    ASSERT_NE(menu, nullptr) << c.menu;
    ASSERT_LE(c.choice, static_cast<int>(menu->items.size()));
    EXPECT_EQ(menu->items[c.choice - 1].text, c.text) << c.menu << " " << c.choice;
    EXPECT_EQ(menu->items[c.choice - 1].action.target, c.target) << c.menu << " " << c.choice;
  }
  EXPECT_EQ(FindVeldMenu("MAINMENU")->items.size(), 13u);
  EXPECT_EQ(FindVeldMenu("MAINMENU")->items[12].action.kind, ActionKind::kLeave);
  EXPECT_EQ(FindVeldMenu("SET_UP")->items.back().action.kind, ActionKind::kLeave);
}

TEST(VeldMenus, OnlyTheMainMenuClosesFiles) {
  // Comparing the two truth values checks both directions: the main menu must have the flag and
  // the others must lack it.
  for (const MenuDecl& menu : VeldMenus())
    EXPECT_EQ(Has(menu.flags, menus::MenuFlag::kPassHook), menu.name == "MAINMENU") << menu.name;
}

TEST(VeldMenus, EveryHelpIdHasItsWindow) {
  const char* source = std::getenv("DK_SOURCE");
  ASSERT_NE(source, nullptr) << "DK_SOURCE is set by the test registration";
  auto help = HelpFile::Load(std::string(source) + "/veld/VELD.HLP");
  ASSERT_TRUE(help.has_value()) << "veld/VELD.HLP cannot be read";
  for (const MenuDecl& menu : VeldMenus())
    EXPECT_NE(help->section(menu.help_id), nullptr) << menu.name << " " << menu.help_id;
}

// A name calls one thing: no list, form, menu or procedure shares its name
// with another of any kind.
TEST(Procedures, EveryNameOfTheProgramIsGivenOnce) {
  EXPECT_THAT(VeldNames().repeated(), ::testing::IsEmpty());
  for (const NameRegistry::Entry& entry : VeldNames().entries())
    EXPECT_FALSE(entry.name.empty()) << "a nameless member of kind " << static_cast<int>(entry.kind);
}

// ---- The delete table against the file declarations -----------------------------------

const FileDecl* ByPrefix(std::string_view prefix) {
  // Searches by the short prefix that delete passes use to name a file; nullptr when no
  // declaration has it.
  for (const FileDecl* decl : kAllFiles)
    if (decl->prefix == prefix) return decl;
  return nullptr;
}

TEST(DeletePasses, NameFieldsAndKeysThatExist) {
  for (const DeletePass& pass : DeletePasses()) {
    SCOPED_TRACE(std::string(pass.file) + ":" + std::string(pass.key));
    const FileDecl* file = ByPrefix(pass.file);
    const FileDecl* from = ByPrefix(pass.from_file);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(from, nullptr);
    EXPECT_NE(pass.file, "CDS") << "card sales are never deleted";
    int key = file->key_index(pass.key);
    ASSERT_GE(key, 0);
    // The pass reads from the first record with the value onwards: the
    // field must lead the key, and the key must be current on every write.
    EXPECT_EQ(file->keys[key].components[0], pass.field);
    EXPECT_EQ(file->keys[key].kind, KeyKind::kKey);
    const FieldDecl* field = file->field(pass.field);
    const FieldDecl* source = from->field(pass.from_field);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(source, nullptr);
    if (!pass.through.file.empty()) {
      // Through a middle file: the starting number leads a current key of
      // it, and the number taken from it is what the dependent field holds.
      const FileDecl* middle = ByPrefix(pass.through.file);
      ASSERT_NE(middle, nullptr);
      int middle_key = middle->key_index(pass.through.key);
      ASSERT_GE(middle_key, 0);
      EXPECT_EQ(middle->keys[middle_key].components[0], pass.through.field);
      EXPECT_EQ(middle->keys[middle_key].kind, KeyKind::kKey);
      const FieldDecl* matched = middle->field(pass.through.field);
      const FieldDecl* taken = middle->field(pass.through.value);
      ASSERT_NE(matched, nullptr);
      ASSERT_NE(taken, nullptr);
      EXPECT_EQ(matched->size, source->size);
      source = taken;
      // It runs before the pass of the same scope that empties the middle file.
      bool emptied_before = false;
      for (const DeletePass& other : DeletePasses()) {
        if (&other == &pass) break;
        emptied_before = emptied_before ||
                         (other.scope == pass.scope && other.file == pass.through.file);
      }
      EXPECT_FALSE(emptied_before);
    }
    EXPECT_EQ(field->type, source->type);
    EXPECT_EQ(field->size, source->size);
  }
}

}  // namespace
}  // namespace dk::veld
