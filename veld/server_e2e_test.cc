// veld end to end on a database server: two stations on one database, and
// a server killed during a write.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <memory>
#include <string>

#include "runtime/testing/built_program.h"
#include "runtime/testing/test_server.h"
#include "runtime/testing/tmux_session.h"
#include "veld/testing/shell_fixture.h"

namespace dk::veld {
namespace {

using std::chrono::milliseconds;

class VeldOnServer : public ::testing::Test {
 protected:
  void SetUp() override {
    DK_REQUIRE_PROGRAM("veld");
    DK_REQUIRE_SERVER();
    conninfo_ = dk::testing::TestServer::Shared().fresh_database();
  }
  // A station: veld in a folder of its own, its setting naming the database.
  std::unique_ptr<TmuxSession> Station(const testing::ScratchDir& folder) {
    auto station = std::make_unique<TmuxSession>(
        TmuxOptions{.command = {dk::testing::BuiltProgram("veld")},
                    .working_dir = folder.path(),
                    .env = {"DK_DATABASE=" + conninfo_}});
    EXPECT_TRUE(station->started()) << station->error();
    // The first start makes every table: give a loaded machine time.
    EXPECT_TRUE(station->wait_for("GRANDSTAND SERIES", std::chrono::seconds(30)))
        << station->capture();
    return station;
  }
  // Main menu, Player Information menu, the player list.
  static void OpenPlayers(TmuxSession& station) {
    ASSERT_TRUE(station.send_keys({"Enter"}));
    ASSERT_TRUE(station.wait_for("PLAYER INFORMATION MENU")) << station.capture();
    ASSERT_TRUE(station.send_keys({"Enter"}));
  }
  // Types a player's names into the open player form and saves it (Ctrl+S).
  static void TypePlayer(TmuxSession& station, std::string_view last, std::string_view first) {
    ASSERT_TRUE(station.wait_for("Record will be Added")) << station.capture();
    ASSERT_TRUE(station.send_text(last));
    ASSERT_TRUE(station.send_keys({"Enter"}));
    ASSERT_TRUE(station.send_text(first));
    ASSERT_TRUE(station.send_keys({"C-s"}));
  }
  std::string Players() {
    return dk::testing::TestServer::Shared().query(
        conninfo_, "SELECT \"LAST\" FROM \"PLAYER.DAT\" ORDER BY \"LAST\"");
  }
  std::string conninfo_;
};

TEST_F(VeldOnServer, TwoStationsOneAddsTheOthersListShowsIt) {
  testing::ScratchDir one_folder, two_folder;
  auto one = Station(one_folder);
  OpenPlayers(*one);
  TypePlayer(*one, "Aaron", "Hank");  // an empty list opens the form at once
  ASSERT_TRUE(one->wait_for("PLAYER INFORMATION DISPLAY")) << one->capture();
  ASSERT_TRUE(one->wait_for("AARON")) << one->capture();

  auto two = Station(two_folder);
  OpenPlayers(*two);
  ASSERT_TRUE(two->wait_for("AARON")) << two->capture();
  ASSERT_TRUE(two->send_keys({"IC"}));
  TypePlayer(*two, "Ruth", "Babe");
  ASSERT_TRUE(two->wait_for("RUTH")) << two->capture();
  const auto saved = std::chrono::steady_clock::now();
  // Station one types nothing: its list reads the page again by itself.
  ASSERT_TRUE(one->wait_for("RUTH", milliseconds(3000))) << one->capture();
  const auto took = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - saved);
  RecordProperty("redraw_ms", static_cast<int>(took.count()));
  EXPECT_LT(took.count(), 1500) << "a second, and the time a loaded machine takes to show it";
  EXPECT_NE(one->capture().find("AARON"), std::string::npos);
}

// The server goes away while a player is saved: the form stays with what
// was typed and says so, nothing saved before is lost, and the same save
// goes through once the server is back.
TEST_F(VeldOnServer, AServerKilledDuringAWriteLosesNothing) {
  auto& server = dk::testing::TestServer::Shared();
  testing::ScratchDir folder;
  auto station = Station(folder);
  OpenPlayers(*station);
  TypePlayer(*station, "Aaron", "Hank");
  ASSERT_TRUE(station->wait_for("AARON")) << station->capture();
  ASSERT_TRUE(station->send_keys({"IC"}));
  ASSERT_TRUE(station->wait_for("Record will be Added")) << station->capture();
  ASSERT_TRUE(station->send_text("Ruth"));
  ASSERT_TRUE(station->send_keys({"Enter"}));
  ASSERT_TRUE(station->send_text("Babe"));
  server.kill();
  ASSERT_TRUE(station->send_keys({"C-s"}));
  // Where a file cannot connect again at once, its stop message comes
  // first; Enter goes on to the form.
  ASSERT_TRUE(station->wait_for("SERVER IS NOT ANSWERING") ||
              station->wait_for("SERVER NOT ANSWERING: RETRY"))
      << station->capture();
  if (station->capture().find("SERVER NOT ANSWERING: RETRY") == std::string::npos)
    ASSERT_TRUE(station->send_keys({"Enter"}));
  ASSERT_TRUE(station->wait_for("SERVER NOT ANSWERING: RETRY")) << station->capture();
  EXPECT_NE(station->capture().find("RUTH"), std::string::npos) << "what was typed stays";

  ASSERT_TRUE(server.start());
  EXPECT_EQ(Players(), "AARON\n") << "what was saved before is kept";
  ASSERT_TRUE(station->send_keys({"C-s"}));
  ASSERT_TRUE(station->wait_for("PLAYER INFORMATION DISPLAY")) << station->capture();
  ASSERT_TRUE(station->wait_for("RUTH")) << station->capture();
  EXPECT_EQ(Players(), "AARON\nRUTH\n");
}

}  // namespace
}  // namespace dk::veld
