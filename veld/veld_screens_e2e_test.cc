// Whole screens of the running veld compared with their golden text: the
// main menu, the player form and the player list.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/testing/built_program.h"
#include "runtime/testing/golden.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/tmux_session.h"

namespace dk::veld {
namespace {

using dk::testing::MatchesGolden;
using dk::testing::SettledCapture;

TEST(VeldScreens, MainMenuPlayerFormAndPlayerListAsTheyShow) {
  DK_REQUIRE_PROGRAM("veld");
  dk::testing::ScratchDir folder;
  TmuxSession session(
      {.command = {dk::testing::BuiltProgram("veld")}, .working_dir = folder.path()});
  ASSERT_TRUE(session.started()) << session.error();
  // The first start creates every data file: give a loaded machine time.
  ASSERT_TRUE(session.wait_for("GRANDSTAND SERIES", std::chrono::seconds(30))) << session.capture();
  EXPECT_TRUE(MatchesGolden(SettledCapture(session), "veld/testdata/screens/main_menu.txt"));

  // "1. Player Information", then its first item: the player list is empty
  // and opens the form for the first player.
  ASSERT_TRUE(session.send_keys({"Enter"}));
  ASSERT_TRUE(session.wait_for("PLAYER INFORMATION MENU")) << session.capture();
  ASSERT_TRUE(session.send_keys({"Enter"}));
  ASSERT_TRUE(session.wait_for("Record will be Added")) << session.capture();
  EXPECT_TRUE(MatchesGolden(SettledCapture(session), "veld/testdata/screens/player_form.txt"));

  ASSERT_TRUE(session.send_text("Aaron"));
  ASSERT_TRUE(session.send_keys({"Enter"}));
  ASSERT_TRUE(session.send_text("Hank"));
  ASSERT_TRUE(session.send_keys({"C-s"}));
  ASSERT_TRUE(session.wait_for("PLAYER INFORMATION DISPLAY")) << session.capture();
  ASSERT_TRUE(session.wait_for("AARON")) << session.capture();
  EXPECT_TRUE(MatchesGolden(SettledCapture(session), "veld/testdata/screens/player_list.txt"));
}

}  // namespace
}  // namespace dk::veld
