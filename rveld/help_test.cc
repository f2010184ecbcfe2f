#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "runtime/screen/help_file.h"
#include "rveld/rveld_menus.h"

namespace dk::rveld {
namespace {

TEST(Vu3plusHelp, EveryScreenHasASection) {
  const char* source = std::getenv("DK_SOURCE");
  if (source == nullptr) GTEST_SKIP() << "DK_SOURCE is not set: the help file is not found";
  std::optional<HelpFile> help = HelpFile::Load(std::string(source) + "/rveld/VU3PLUS.HLP");
  ASSERT_TRUE(help.has_value());
  for (const menus::MenuDecl& menu : RveldMenus()) {
    if (!menu.help_id.empty()) {
      EXPECT_NE(help->section(menu.help_id), nullptr) << menu.help_id;
    }
  }
  for (std::string_view id : {"ROUTE", "GET_CPY2", "PRNT_ERR", "SHOWFIL", "showfil", "SETUP1",
                              "SETUP2", "SETUP3", "SETUP4", "SETUP5", "SETUP6", "SETUP7", "SETUP8"})
    EXPECT_NE(help->section(id), nullptr) << id;
}

}  // namespace
}  // namespace dk::rveld
