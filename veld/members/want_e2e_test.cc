// A collector works the want screens of the real program in tmux at 80x25:
// F2 on a card of the card list wants it, the want list from the Helpful
// Tools menu shows it not held, and the want is in WANT.DAT afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/collection_files.h"
#include "data/testing/collection_builder.h"
#include "runtime/testing/built_program.h"
#include "runtime/testing/status_check.h"
#include "runtime/testing/tmux_session.h"
#include "veld/testing/shell_fixture.h"

namespace dk::veld {
namespace {

class WantEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    DK_REQUIRE_PROGRAM("veld");
    {
      // Ruth's 1933 #53 is held, #54 is not.
      CollectionFiles files(folder.path());
      for (RecordFile* f : files.collection_files()) ASSERT_TRUE(dk::testing::IsOk(f->create()));
      dk::testing::CollectionBuilder build(files);
      const int32_t ruth = build.AddPlayer({.LAST = "RUTH", .FIRST = "GEORGE"});
      const int32_t held = build.AddCard({.NAMENUM = ruth, .YEAR = 1933, .MANUFACTURER = "T",
                                          .CARDNUMB = 53});
      card54_ = build.AddCard({.NAMENUM = ruth, .YEAR = 1933, .MANUFACTURER = "T",
                               .CARDNUMB = 54});
      build.AddItem({.NAMENUM = ruth, .UNIQUENUM = held, .QUANTITY = 1});
    }
    session = std::make_unique<TmuxSession>(
        TmuxOptions{.command = {dk::testing::BuiltProgram("veld")}, .working_dir = folder.path()});
    ASSERT_TRUE(session->started()) << session->error();
    ASSERT_TRUE(session->wait_for("GRANDSTAND SERIES")) << session->capture();
  }

  testing::ScratchDir folder;
  std::unique_ptr<TmuxSession> session;
  int32_t card54_ = 0;
};

TEST_F(WantEndToEnd, F2OnACardWantsItAndTheWantListSaysItIsNotHeld) {
  // Player Information menu, Card Detail, Ruth's cards, the second one.
  session->send_keys({"Enter"});
  ASSERT_TRUE(session->wait_for("PLAYER INFORMATION MENU")) << session->capture();
  session->send_keys({"Down", "Enter"});
  ASSERT_TRUE(session->wait_for("PLAYER CARD DETAIL DISPLAY")) << session->capture();
  session->send_keys({"Enter"});
  ASSERT_TRUE(session->wait_for("CARD DETAIL DISPLAY")) << session->capture();
  session->send_keys({"Down", "F2"});
  ASSERT_TRUE(session->wait_for("WANT ENTRY")) << session->capture();
  ASSERT_TRUE(session->wait_for("Record will be Added")) << session->capture();
  EXPECT_NE(session->capture().find("1933 T #  54"), std::string::npos) << session->capture();
  session->send_keys({"C-s"});  // the accept key writes what the form holds
  ASSERT_TRUE(session->wait_until_gone("WANT ENTRY")) << session->capture();
  ASSERT_TRUE(session->wait_for("CARD DETAIL DISPLAY")) << session->capture();

  // Back to the main menu, Helpful Tools, Want List.
  session->send_keys({"Escape"});
  ASSERT_TRUE(session->wait_for("PLAYER CARD DETAIL DISPLAY")) << session->capture();
  session->send_keys({"Escape"});
  ASSERT_TRUE(session->wait_for("PLAYER INFORMATION MENU")) << session->capture();
  session->send_keys({"End", "Enter"});
  ASSERT_TRUE(session->wait_for("GRANDSTAND SERIES")) << session->capture();
  session->send_keys({"Home", "Down", "Down", "Right", "Right", "Enter"});
  ASSERT_TRUE(session->wait_for("HELPFUL TOOLS")) << session->capture();
  session->send_keys({"End", "Enter"});
  ASSERT_TRUE(session->wait_for("WANT LIST")) << session->capture();
  ASSERT_TRUE(session->wait_for("0 OF 1")) << session->capture();
  EXPECT_NE(session->capture().find("RUTH"), std::string::npos) << session->capture();

  // Out of veld; the want is in the file.
  session->send_keys({"Escape"});
  ASSERT_TRUE(session->wait_for("HELPFUL TOOLS")) << session->capture();
  session->send_keys({"Home", "Enter"});
  ASSERT_TRUE(session->wait_for("GRANDSTAND SERIES")) << session->capture();
  session->send_keys({"End", "Enter"});
  ASSERT_TRUE(session->wait_for_exit()) << session->capture();
  CollectionFiles files(folder.path());
  ASSERT_TRUE(dk::testing::IsOk(files.WAN.set_record_order()));
  ASSERT_TRUE(dk::testing::IsOk(files.WAN.next()));
  EXPECT_EQ(files.WAN->KIND.str(), "C");
  EXPECT_EQ(files.WAN->UNIQUENUM.get(), card54_);
  EXPECT_EQ(files.WAN->PRIORITY.get(), 3);
  EXPECT_FALSE(files.WAN.next().ok()) << "one want";
}

}  // namespace
}  // namespace dk::veld
