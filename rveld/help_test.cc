/*
 * Holds the help file against the tables of menus, lists and forms: an entry needs a help id, and
 * that id needs a section in VU3PLUS.HLP. A new screen is therefore covered as soon as it is in
 * its table.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "runtime/screen/help_file.h"
#include "rveld/forms.h"
#include "rveld/lists.h"
#include "rveld/rveld_menus.h"

namespace dk::rveld {
namespace {

TEST(Vu3plusHelp, EveryScreenHasASectionThatFitsTheWindow) {
  const char* source = std::getenv("DK_SOURCE");
  // Without the source folder there is no path to build, so the test is skipped and does not fail.
  if (source == nullptr) GTEST_SKIP() << "DK_SOURCE is not set: the help file is not found";
  const std::string path = std::string(source) + "/rveld/VU3PLUS.HLP";
  std::optional<HelpFile> help = HelpFile::Load(path);
  // Stops the test here on a failed load, since the lines below dereference help.
  ASSERT_TRUE(help.has_value());
  for (const menus::MenuDecl& menu : RveldMenus()) {
    EXPECT_FALSE(menu.help_id.empty()) << menu.name;
    EXPECT_NE(help->section(menu.help_id), nullptr) << menu.name << " " << menu.help_id;
  }
  for (const families::ListMember& list : RveldLists()) {
    EXPECT_FALSE(list.help_id.empty()) << list.name;
    EXPECT_NE(help->section(list.help_id), nullptr) << list.name << " " << list.help_id;
  }
  for (const families::FormMember& form : RveldForms()) {
    EXPECT_FALSE(form.help_id.empty()) << form.name;
    EXPECT_NE(help->section(form.help_id), nullptr) << form.name << " " << form.help_id;
  }
  // These ids are written out by hand; one that stands in no table must be added here to be
  // checked.
  for (std::string_view id : {"ROUTE", "GET_CPY2", "PRNT_ERR", "SHOWFIL", "showfil", "SETUP1",
                              "SETUP2", "SETUP3", "SETUP4", "SETUP5", "SETUP6", "SETUP7", "SETUP8",
                              "UPDCNFG"})
    EXPECT_NE(help->section(id), nullptr) << id;
  // No line is wrapped into orphan words by the window.
  for (const std::string& id : help->ids())
    for (const std::string& line : *help->section(id))
      EXPECT_LE(line.size(), static_cast<size_t>(kHelpTextWidth)) << id << ": " << line;
}

}  // namespace
}  // namespace dk::rveld
