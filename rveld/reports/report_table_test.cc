#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/catalog.h"
#include "rveld/reports/reports.h"
#include "rveld/rveld_menus.h"

namespace dk::rveld {
namespace {

// Each report is in the table once, under a name of its own, and declares
// a file of the program, a page length in range and the hooks every run
// calls.
TEST(ReportTable, EveryMemberIsDeclaredSoundly) {
  std::set<std::string_view> names;
  for (const ReportMember* m : AllReports()) {
    SCOPED_TRACE(std::string(m->name));
    EXPECT_TRUE(names.insert(m->name).second) << "name given twice";
    EXPECT_EQ(FindReport(m->name), m);
    bool declared = false;
    for (const FileDecl* decl : kAllFiles) declared = declared || decl->prefix == m->main_file;
    EXPECT_TRUE(declared) << m->main_file;
    EXPECT_GE(m->page_length, 46);
    EXPECT_LE(m->page_length, 52);
    EXPECT_NE(m->start, nullptr);
    EXPECT_NE(m->qualify, nullptr);
    EXPECT_NE(m->detail, nullptr);
  }
  EXPECT_EQ(FindReport("PRT_NONE"), nullptr);
}

// Every name an item of the reports menus calls is a menu, the printer
// setup or a report of the table; and every report of the table is called
// by some item, so none is left unreachable.
TEST(ReportTable, EveryNameTheMenusCallResolves) {
  std::set<std::string_view> called;
  for (const menus::MenuDecl& menu : RveldMenus())
    for (const menus::MenuItem& item : menu.items) {
      if (item.action.kind != menus::ActionKind::kCall) continue;
      std::string_view name = item.action.target;
      called.insert(name);
      EXPECT_TRUE(FindRveldMenu(name) != nullptr || name == "PR_SETUP" ||
                  FindReport(name) != nullptr)
          << menu.name << " item \"" << item.text << "\" calls " << name << ", which is nothing";
    }
  for (const ReportMember* m : AllReports())
    EXPECT_TRUE(called.count(m->name)) << m->name << " is called by no menu";
}

}  // namespace
}  // namespace dk::rveld
