/*
 * Runs the stop message on a snapshot terminal whose keys are typed before the call, so each wait
 * is answered at once. The tests look at three things: the pictures taken at key reads for what
 * the window showed, the dump after the call for the screen being restored, and the counter in the
 * `quit` callback for how it ended.
 */
#include "runtime/screen/stop_message.h"

#include <gtest/gtest.h>

#include "runtime/screen/keys.h"
#include "runtime/screen/snapshot_terminal.h"

namespace dk {
namespace {

class StopMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.open(kBack);
    // Taken with the background screen open, so an equal dump later means the message's window has
    // been removed and the cells under it put back.
    before = vt.dump();
  }
  static constexpr TextLayout kTexts[] = {{.row = 12,
                                         .col = 1,
                                         .text = "\xFF"
                                                 "-"
                                                 "\x50"}};
  // Gives the screen below some content, so a comparison of dumps is not one of blanks only.
  static constexpr ScreenLayout kBack{.texts = kTexts};
  SnapshotTerminal vt;
  // Declared after `vt`, which it refers to, so it is built later and destroyed earlier.
  Screens s{vt};
  std::string before;
  int quits = 0;
  std::function<void()> quit = [this] { ++quits; };
};

TEST_F(StopMessageTest, EnterContinuesAndOtherKeysBeep) {
  // The first two keys are refused with one beep each. F1 opens no help here, because the message
  // does not read its keys through Accept.
  vt.type({'a', key::kF1, key::kEnter});
  EXPECT_EQ(StopMessage(s, "PLAYER: RECORD NOT AVAILABLE", quit), StopChoice::kContinue);
  EXPECT_EQ(quits, 0);
  EXPECT_EQ(vt.beeps(), 2);
  EXPECT_EQ(vt.dump(), before);
}

TEST_F(StopMessageTest, EscQuitsThroughTheCallback) {
  vt.type(key::kEsc);
  EXPECT_EQ(StopMessage(s, "CARD: ACCESS DENIED", quit), StopChoice::kQuit);
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(vt.dump(), before);
}

TEST_F(StopMessageTest, ShowsTheTextAndTheKeysWhileWaiting) {
  vt.type(key::kEnter);
  (void)StopMessage(s, "STATS: KEY FILE MUST BE REBUILT", quit);
  // One key read makes one picture, taken before the key is handed over and so while the window is
  // still up.
  ASSERT_EQ(vt.shots().size(), 1u);
  EXPECT_NE(vt.shots()[0].find("STATS: KEY FILE MUST BE REBUILT"), std::string::npos);
  EXPECT_NE(vt.shots()[0].find("Esc: quit the program"), std::string::npos);
}

TEST_F(StopMessageTest, ControlCharactersOfTheTextAreShownEscaped) {
  vt.type(key::kEnter);
  (void)StopMessage(s, "lp: \x1b[2J\x07 NO QUEUE \x9a", quit);
  // The doubled backslashes below expect each control byte as four visible characters.
  const std::string& shot = vt.shots().at(0);
  // The PC character set's letters stay: \x9a is a capital U with umlaut (UTF-8 on the dump).
  EXPECT_NE(shot.find("lp: \\x1b[2J\\x07 NO QUEUE \xc3\x9c"), std::string::npos) << shot;
}

TEST_F(StopMessageTest, LongTextsAreBrokenIntoLinesNotCut) {
  vt.type(key::kEnter);
  // 82 characters: the last blank within reach of the 56 limit follows "ITS", so the first line
  // takes 54 characters and the second the remaining 27, without the blank between them.
  std::string text =
      "PLAYER: THE FILE IS NOT ONE OF OURS OR IS DAMAGED: ITS HEADER NAMES ANOTHER LAYOUT";
  (void)StopMessage(s, text, quit);
  const std::string& shot = vt.shots().at(0);
  EXPECT_NE(shot.find("PLAYER: THE FILE IS NOT ONE OF OURS OR IS DAMAGED: ITS"), std::string::npos)
      << shot;
  EXPECT_NE(shot.find("HEADER NAMES ANOTHER LAYOUT"), std::string::npos) << shot;
  EXPECT_EQ(vt.dump(), before);
}

TEST_F(StopMessageTest, RejectKeyQuitsToo) {
  vt.type(key::kReject);
  EXPECT_EQ(StopMessage(s, "x", quit), StopChoice::kQuit);
  EXPECT_EQ(quits, 1);
}

TEST_F(StopMessageTest, ContinuingAgainAndAgainShowsItEachTime) {
  // A caller that repeats the message until the user quits.
  vt.type({key::kEnter, key::kEnter, key::kEsc});
  int shown = 0;
  while (StopMessage(s, "PLAYER: DAMAGED", quit) == StopChoice::kContinue) ++shown;
  // The window opens three times, but the Esc that ends the loop is not counted.
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(quits, 1);
}

TEST_F(StopMessageTest, TheStopHandlerShowsTheLabelAndTheErrorText) {
  // The label brings its own colon and blank, since the handler joins it to the error text with
  // nothing between.
  static constexpr FileDecl kDecl{.file_name = "PLAYER.DAT",
                                  .prefix = "PLA",
                                  .label = "PLAYER: ",
                                  .record_size = 1,
                                  .fields = {},
                                  .keys = {},
                                  .memo = {}};
  DataDir::StopHandler handler = MakeStopHandler(s, quit);
  vt.type(key::kEsc);
  handler(kDecl, Status::Error(ErrorCode::kAccessDenied));
  EXPECT_EQ(quits, 1);
  EXPECT_NE(vt.shots().back().find("PLAYER: ACCESS DENIED"), std::string::npos);
}

}  // namespace
}  // namespace dk
