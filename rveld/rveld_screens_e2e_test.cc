// A whole screen of the running rveld compared with its golden text: the
// selection screen of the statistics reports.
#include <gtest/gtest.h>

#include <string>

#include "runtime/testing/built_program.h"
#include "runtime/testing/golden.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/tmux_session.h"

namespace dk::rveld {
namespace {

using dk::testing::MatchesGolden;
using dk::testing::SettledCapture;

TEST(RveldScreens, StatisticsSelectionScreenAsItShows) {
  DK_REQUIRE_PROGRAM("rveld");
  dk::testing::ScratchDir folder;
  TmuxSession session(
      {.command = {dk::testing::BuiltProgram("rveld")}, .working_dir = folder.path()});
  ASSERT_TRUE(session.started()) << session.error();
  ASSERT_TRUE(session.wait_for("REPORTS MAIN MENU", std::chrono::seconds(20))) << session.capture();
  EXPECT_TRUE(MatchesGolden(SettledCapture(session), "rveld/testdata/screens/reports_menu.txt"));
  // " 2. Statistics", then " 1. ERA": its selection screen.
  ASSERT_TRUE(session.send_keys({"Down", "Enter"}));
  ASSERT_TRUE(session.wait_for("STATISTICS REPORTS")) << session.capture();
  ASSERT_TRUE(session.send_keys({"Enter"}));
  ASSERT_TRUE(session.wait_for("Bats/Throws:")) << session.capture();
  EXPECT_TRUE(
      MatchesGolden(SettledCapture(session), "rveld/testdata/screens/statistics_selection.txt"));
}

}  // namespace
}  // namespace dk::rveld
