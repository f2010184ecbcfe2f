// A new user works the player list and two code tables of the real program
// in tmux at 80x25: adds five players, finds one by the start of his last
// name and changes him, deletes another through the warning screen, adds a
// team and a position, and sees a duplicate team refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/testing/built_program.h"
#include "runtime/testing/tmux_session.h"
#include "veld/testing/shell_fixture.h"

namespace dk::veld {
namespace {

class ListsFormsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    DK_REQUIRE_PROGRAM("veld");
    session = std::make_unique<TmuxSession>(
        TmuxOptions{.command = {dk::testing::BuiltProgram("veld")}, .working_dir = folder.path()});
    ASSERT_TRUE(session->started()) << session->error();
    ASSERT_TRUE(session->wait_for("GRANDSTAND SERIES")) << session->capture();
  }

  // Types a player's last and first name into the open player form and
  // saves him with the accept key (Ctrl+S).
  void AddPlayer(std::string_view last, std::string_view first) {
    ASSERT_TRUE(session->wait_for("Record will be Added")) << session->capture();
    session->send_text(last);
    session->send_keys({"Enter"});
    session->send_text(first);
    session->send_keys({"C-s"});
    ASSERT_TRUE(session->wait_for("PLAYER INFORMATION DISPLAY")) << session->capture();
    std::string upper(last);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(session->wait_for(upper)) << session->capture();
  }

  bool Shows(std::string_view text) { return session->capture().find(text) != std::string::npos; }

  testing::ScratchDir folder;
  std::unique_ptr<TmuxSession> session;
};

TEST_F(ListsFormsEndToEnd, NewUserKeepsPlayersTeamsAndPositions) {
  // Main menu, Player Information menu, the player list.
  session->send_keys({"Enter"});
  ASSERT_TRUE(session->wait_for("PLAYER INFORMATION MENU")) << session->capture();
  // The player list is empty: it opens the form for the first player at once.
  session->send_keys({"Enter"});
  ASSERT_TRUE(session->wait_for("Record will be Added")) << session->capture();
  AddPlayer("Aaron", "Hank");
  for (auto [last, first] :
       {std::pair{"Mays", "Willie"}, {"Ruth", "Babe"}, {"Rose", "Pete"}, {"Ryan", "Nolan"}}) {
    session->send_keys({"IC"});
    AddPlayer(last, first);
  }

  // "RU" finds Ruth; Enter changes him: a middle name.
  session->send_text("RU");
  session->send_keys({"Enter"});
  ASSERT_TRUE(session->wait_for("Record will be Changed")) << session->capture();
  EXPECT_TRUE(Shows("Last: RUTH")) << session->capture();
  session->send_keys({"Enter", "Enter"});
  session->send_text("herman");
  session->send_keys({"C-s"});
  ASSERT_TRUE(session->wait_for("HERMAN")) << session->capture();

  // Mays goes, through the delete confirmation and the warning screen.
  session->send_text("MA");
  session->send_keys({"DC"});
  ASSERT_TRUE(session->wait_for("Press Enter to Delete")) << session->capture();
  session->send_keys({"Enter"});
  ASSERT_TRUE(session->wait_for("PRESS ENTER TO DELETE OR ESCAPE TO SAVE")) << session->capture();
  session->send_keys({"Enter"});
  ASSERT_TRUE(session->wait_until_gone("ESCAPE TO SAVE")) << session->capture();
  ASSERT_TRUE(session->wait_for("PLAYER INFORMATION DISPLAY")) << session->capture();
  ASSERT_TRUE(session->wait_until_gone("MAYS")) << session->capture();
  for (std::string_view still : {"AARON", "ROSE", "RUTH", "RYAN"})
    EXPECT_TRUE(Shows(still)) << still << "\n" << session->capture();

  // Back to the main menu and on to the set-up menu.
  session->send_keys({"Escape"});
  ASSERT_TRUE(session->wait_for("PLAYER INFORMATION MENU")) << session->capture();
  session->send_keys({"End", "Enter"});
  ASSERT_TRUE(session->wait_for("GRANDSTAND SERIES")) << session->capture();
  session->send_keys({"Home", "Down", "Down", "Down", "Right", "Right", "Enter"});
  ASSERT_TRUE(session->wait_for("SET UP MENU")) << session->capture();

  // A team, then the same team again in other letters: refused.
  session->send_keys({"Home", "Enter"});
  // The empty list opens its form at once.
  ASSERT_TRUE(session->wait_for("TEAM ENTRY")) << session->capture();
  session->send_text("Yankees");
  session->send_keys({"Enter"});
  session->send_text("Bombers");
  session->send_keys({"Enter", "Y", "Enter"});
  ASSERT_TRUE(session->wait_for("TEAM SELECTION")) << session->capture();
  ASSERT_TRUE(session->wait_for("YANKEES")) << session->capture();
  session->send_keys({"IC"});
  ASSERT_TRUE(session->wait_for("TEAM ENTRY")) << session->capture();
  session->send_text("yankees");
  session->send_keys({"Enter"});
  ASSERT_TRUE(session->wait_for("CREATES DUPLICATE ENTRY")) << session->capture();
  session->send_keys({"C-c"});  // the reject key leaves the form unwritten
  ASSERT_TRUE(session->wait_for("TEAM SELECTION")) << session->capture();
  session->send_keys({"Escape"});
  ASSERT_TRUE(session->wait_for("SET UP MENU")) << session->capture();

  // A position.
  session->send_keys({"Home", "Right", "Down", "Down", "Enter"});
  // The empty list opens its form at once.
  ASSERT_TRUE(session->wait_for("POSITION ENTRY")) << session->capture();
  session->send_text("PITCHER");
  session->send_keys({"Enter", "Y", "Enter"});
  ASSERT_TRUE(session->wait_for("POSITION SELECTION")) << session->capture();
  ASSERT_TRUE(session->wait_for("PITCHER")) << session->capture();
  session->send_keys({"Escape"});
  ASSERT_TRUE(session->wait_for("SET UP MENU")) << session->capture();
}

}  // namespace
}  // namespace dk::veld
