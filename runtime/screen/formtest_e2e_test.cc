// formtest end to end: the form runs on the curses terminal in tmux at
// 80x25; the tests type into it and read the pane and the values it wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "runtime/testing/built_program.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/tmux_session.h"

namespace dk {
namespace {

std::string FormTest() { return dk::testing::BuiltProgram("formtest"); }

// Each test gets its own running program, its own empty directory and its own result file. A test
// types, waits for text on the pane, ends the program and then reads the file.
class FormTestE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    DK_REQUIRE_PROGRAM("formtest");
    // An empty working directory: the help file must come from beside the program.
    result = dir.file("result.txt");
    // The result path is the program's only argument; that is where it writes the values that
    // Result reads.
    session = std::make_unique<TmuxSession>(
        TmuxOptions{.command = {FormTest(), result}, .working_dir = dir.path()});
    ASSERT_TRUE(session->started()) << session->error();
    ASSERT_TRUE(session->wait_for("FORM TEST")) << session->capture();
    // The status line shows that the form stands at its first field. Typing before that could
    // reach the terminal too early.
    ASSERT_TRUE(session->wait_for("Key 0 Field 1")) << session->capture();
  }
  void TearDown() override { session.reset(); }

  // Typed text may start with a minus (a negative number).
  bool Type(std::string_view text) { return session->send_text(text); }

  // Types text and Enter, then waits for the form to report the field that
  // was completed.
  void Enter(std::string_view text, int field) {
    // Empty text sends Enter alone, which leaves the field as it is. A failed ASSERT returns from
    // this helper only, so tests wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    if (!text.empty()) {
      ASSERT_TRUE(Type(text));
    }
    ASSERT_TRUE(session->send_keys({"Enter"}));
    // The blank after the number matters: without it, waiting for field 1 would also match field
    // 12.
    ASSERT_TRUE(session->wait_for("Key 257 Field " + std::to_string(field) + " "))
        << session->capture();
  }

  std::map<std::string, std::string> Result() {
    std::map<std::string, std::string> values;
    std::ifstream in(result);
    for (std::string line; std::getline(in, line);) {
      // Splits at the first equals sign, so a value may contain others. With no result file the
      // map is empty, and looking up a name gives "", which fails the comparison rather than the
      // test program.
      auto eq = line.find('=');
      if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
  }

  // Ends the program and returns its exit status.
  int Exit() {
    // EXPECT is used because ASSERT needs a void function. The tests tie the status to how the
    // form ended: 0 saved, 1 rejected, 2 left with Esc, 3 quit from the stop message. The -1
    // stands for no status.
    EXPECT_TRUE(session->wait_for_exit()) << session->capture();
    return session->exit_status().value_or(-1);
  }

  // Members are destroyed in reverse order, so the directory outlives the session whose program
  // works in it.
  dk::testing::ScratchDir dir;
  std::string result;
  std::unique_ptr<TmuxSession> session;
};

TEST_F(FormTestE2E, EveryFieldKindTakesItsValue) {
  ASSERT_NO_FATAL_FAILURE(Enter("ruth", 2));
  ASSERT_NO_FATAL_FAILURE(Enter("babe", 3));
  ASSERT_NO_FATAL_FAILURE(Enter("1234.5", 4));
  ASSERT_NO_FATAL_FAILURE(Enter("-12.5", 5));
  ASSERT_NO_FATAL_FAILURE(Enter(".342", 6));
  // Only the digits are typed; the slashes belong to the pattern. The same goes for the height,
  // ZIP and phone below.
  ASSERT_NO_FATAL_FAILURE(Enter("02061895", 7));
  ASSERT_NO_FATAL_FAILURE(Enter("602", 8));
  ASSERT_NO_FATAL_FAILURE(Enter("606131234", 9));
  ASSERT_NO_FATAL_FAILURE(Enter("3125551234", 10));
  ASSERT_NO_FATAL_FAILURE(Enter("n", 11));
  ASSERT_NO_FATAL_FAILURE(Enter("l", 12));
  ASSERT_TRUE(Type("Called his shot"));
  // The first Enter only moves to the memo's second line; the next one completes the field.
  ASSERT_TRUE(session->send_keys({"Enter"}));
  ASSERT_NO_FATAL_FAILURE(Enter("", 13));
  Enter("", 14);  // the list box
  // The pane is read while the form is still up, to compare the formatted text with the plain
  // values in the file.
  EXPECT_NE(session->capture_row(6).find("1,234.50"), std::string::npos) << session->capture_row(6);
  EXPECT_NE(session->capture_row(9).find(" 2/06/1895"), std::string::npos)
      << session->capture_row(9);
  EXPECT_NE(session->capture_row(12).find("(312) 555-1234"), std::string::npos);
  ASSERT_TRUE(session->send_keys({"Enter"}));  // "Save" in the menu
  EXPECT_EQ(Exit(), 0);
  auto v = Result();
  EXPECT_EQ(v["ENDED"], "SAVED");
  EXPECT_EQ(v["LAST"], "RUTH");
  EXPECT_EQ(v["NICK"], "babe");
  // Numbers are written scaled: 1234.50 with two decimals is 123450, and the average .342 with
  // three is 342.
  EXPECT_EQ(v["PRICE"], "123450");
  EXPECT_EQ(v["CHANGE"], "-1250");
  EXPECT_EQ(v["AVERAGE"], "342");
  EXPECT_EQ(v["BORN"], "02/06/1895");
  EXPECT_EQ(v["HEIGHT"], "602");
  EXPECT_EQ(v["ZIP"], "606131234");
  EXPECT_EQ(v["PHONE"], "3125551234");
  EXPECT_EQ(v["DRAFTED"], "N");
  EXPECT_EQ(v["BATS"], "L");
  // Only the 15 typed characters are compared, so whatever follows them in the memo does not
  // matter.
  EXPECT_EQ(v["STORY"].substr(0, 15), "Called his shot");
  EXPECT_EQ(v["CHOICE"], "1");
}

TEST_F(FormTestE2E, AccentedLettersAreStoredAsPcBytes) {
  ASSERT_NO_FATAL_FAILURE(
      Enter("ord\xC3\xB3\xC3\xB1"
            "ez",
            2));  // UTF-8 "ordóñez", upper-case field
  ASSERT_NO_FATAL_FAILURE(Enter("jos\xC3\xA9", 3));
  // The letters make a full round trip: UTF-8 typed, one PC byte each in the variable, UTF-8 again
  // on the pane. The ñ comes back as its capital, C3 91.
  EXPECT_NE(session->capture_row(4).find("ORD\xC3\xB3\xC3\x91"
                                         "EZ"),
            std::string::npos)
      << session->capture_row(4);
  ASSERT_TRUE(session->send_keys({"C-c"}));
  EXPECT_EQ(Exit(), 1);
  auto v = Result();
  EXPECT_EQ(v["LAST"],
            "ORD\xA2\xA5"
            "EZ");  // ó has no capital in the PC set
  // This field does not change case, so é stays the small letter, byte 82.
  EXPECT_EQ(v["NICK"], "jos\x82");
}

TEST_F(FormTestE2E, BadInputIsRefusedAndTheCursorStays) {
  ASSERT_NO_FATAL_FAILURE(Enter("cobb", 2));
  ASSERT_NO_FATAL_FAILURE(Enter("", 3));
  // The refused letter leaves "12" in the field, which is stored as 1200, that is 12.00.
  ASSERT_TRUE(Type("12a"));  // the letter is refused
  ASSERT_NO_FATAL_FAILURE(Enter("", 4));
  ASSERT_NO_FATAL_FAILURE(Enter("", 5));
  ASSERT_NO_FATAL_FAILURE(Enter("", 6));
  ASSERT_TRUE(Type("02302024"));  // no 30th of February
  ASSERT_TRUE(session->send_keys({"Enter"}));
  // The date is field 7. Had the bad date been accepted, the status would name 7; it still names
  // 6, the last field completed.
  ASSERT_TRUE(Type("x"));  // a marker: still in the date field
  ASSERT_TRUE(session->wait_for("Key 257 Field 6 ")) << session->capture();
  // Back to the first slot, so that the new digits replace the refused ones.
  ASSERT_TRUE(session->send_keys({"Home"}));
  ASSERT_NO_FATAL_FAILURE(Enter("02282024", 7));
  ASSERT_TRUE(Type("512"));  // twelve inches
  ASSERT_TRUE(session->send_keys({"Enter"}));
  ASSERT_TRUE(session->send_keys({"Home"}));
  ASSERT_NO_FATAL_FAILURE(Enter("511", 8));
  ASSERT_TRUE(session->send_keys({"C-c"}));
  EXPECT_EQ(Exit(), 1);
  auto v = Result();
  EXPECT_EQ(v["ENDED"], "REJECTED");
  EXPECT_EQ(v["PRICE"], "1200");
  EXPECT_EQ(v["BORN"], "02/28/2024");
  EXPECT_EQ(v["HEIGHT"], "511");
}

TEST_F(FormTestE2E, F1ShowsTheHelpFromBesideTheProgram) {
  ASSERT_TRUE(session->send_keys({"F1"}));
  ASSERT_TRUE(session->wait_for("Every kind of field of the screen services"))
      << session->capture();
  EXPECT_TRUE(session->wait_for("Accept: Ctrl+Enter, Ctrl+S or F10    Reject: Ctrl+Esc or Ctrl+C"));
  ASSERT_TRUE(session->send_keys({"Escape"}));
  // The form's row is read only after the help has gone; until then the pane may still show the
  // help text.
  ASSERT_TRUE(session->wait_until_gone("Every kind of field")) << session->capture();
  EXPECT_NE(session->capture_row(4).find("Last"), std::string::npos);
  ASSERT_TRUE(session->send_keys({"C-c"}));
  EXPECT_EQ(Exit(), 1);
}

TEST_F(FormTestE2E, ListBoxHandsItsKeysToTheProgram) {
  ASSERT_NO_FATAL_FAILURE(Enter("ruth", 2));
  // Fields 3 to 12 take one Enter each, the two-line memo two.
  for (int f = 3; f <= 14; ++f) ASSERT_TRUE(session->send_keys({"Enter"}));
  ASSERT_TRUE(session->wait_for("Key 257 Field 13 ")) << session->capture();
  // Moves to row 2, so that the reports below show both the key's code and that the key itself did
  // not move the row.
  ASSERT_TRUE(session->send_keys({"Down"}));
  struct Case {
    std::string_view name;
    int code;
  } cases[] = {{"PageDown", 270}, {"C-PageDown", 288}, {"C-PageUp", 284},
               {"IC", 271},       {"DC", 272},         {"PageUp", 263}};
  for (const auto& c : cases) {
    ASSERT_TRUE(session->send_keys({c.name}));
    // Waiting for each report before sending the next key ties every code to its own key.
    ASSERT_TRUE(session->wait_for("List key " + std::to_string(c.code) + " row 2"))
        << c.name << "\n"
        << session->capture();
  }
  ASSERT_TRUE(session->send_keys({"Escape"}));  // back into the memo
  ASSERT_TRUE(session->send_keys({"C-c"}));
  EXPECT_EQ(Exit(), 1);
  EXPECT_EQ(Result()["LIST_ROW"], "2");
}

TEST_F(FormTestE2E, AcceptKeyAndItsAlternatesRunTheCompletionPass) {
  // With the required Last blank the pass stops there.
  ASSERT_TRUE(session->send_keys({"C-s"}));
  // Key 280 is reported although Ctrl+S was pressed, so the alternate arrives as the accept key.
  // The pass halts at field 2, the required name.
  ASSERT_TRUE(session->wait_for("Key 280 Field 2 ")) << session->capture();
  ASSERT_TRUE(Type("wagner"));
  ASSERT_TRUE(session->send_keys({"F10"}));  // passes every field, then saves
  EXPECT_EQ(Exit(), 0);
  auto v = Result();
  EXPECT_EQ(v["ENDED"], "SAVED");
  EXPECT_EQ(v["LAST"], "WAGNER");
  // The pass goes through the menu too and takes its first choice, with no Enter pressed there.
  EXPECT_EQ(v["CHOICE"], "1");
}

TEST_F(FormTestE2E, CtrlEnterAccepts) {
  ASSERT_TRUE(Type("mays"));
  // Sent as raw bytes in the xterm form for modified keys: 5 means Ctrl and 13 is the code of
  // Enter. The name was never completed with Enter, so accepting must also store the text being
  // edited.
  ASSERT_TRUE(session->send_bytes("\x1b[27;5;13~"));
  EXPECT_EQ(Exit(), 0);
  EXPECT_EQ(Result()["LAST"], "MAYS");
}

TEST_F(FormTestE2E, CtrlEscRejects) {
  ASSERT_TRUE(Type("aaron"));
  // The same form with 27, the code of Esc.
  ASSERT_TRUE(session->send_bytes("\x1b[27;5;27~"));
  EXPECT_EQ(Exit(), 1);
  EXPECT_EQ(Result()["ENDED"], "REJECTED");
}

TEST_F(FormTestE2E, EscAtTheFirstFieldLeaves) {
  ASSERT_NO_FATAL_FAILURE(Enter("ruth", 2));
  // Esc goes back one field at a time: from field 3 to 2, then to 1, where it ends the form with
  // its own status, distinct from a rejection.
  ASSERT_TRUE(session->send_keys({"Escape"}));  // back into Last
  ASSERT_TRUE(session->send_keys({"Escape"}));  // back into the opening field
  EXPECT_EQ(Exit(), 2);
  EXPECT_EQ(Result()["ENDED"], "ESC");
}

TEST_F(FormTestE2E, PauseFieldTakesAnyOneKeyEscToo) {
  ASSERT_TRUE(session->send_keys({"F3"}));
  ASSERT_TRUE(session->wait_for("Key 2051 Field 2 ")) << session->capture();
  // Esc is the telling case, since elsewhere it moves back; here it counts as the one key and is
  // reported as 256.
  ASSERT_TRUE(session->send_keys({"Escape"}));  // a pause field never moves back
  ASSERT_TRUE(session->wait_for("Confirmed with key 256")) << session->capture();
  EXPECT_NE(session->capture_row(24).find("Key 256 Field 17"), std::string::npos)
      << session->capture();
  ASSERT_TRUE(Type("x"));  // back in Last
  ASSERT_TRUE(session->send_keys({"F3"}));
  ASSERT_TRUE(session->wait_for("Key 2051 Field 2 ")) << session->capture();
  ASSERT_TRUE(session->send_keys({"DC"}));
  ASSERT_TRUE(session->wait_for("Confirmed with key 272")) << session->capture();
  ASSERT_TRUE(session->send_keys({"C-c"}));
  EXPECT_EQ(Exit(), 1);
  // The "x" was typed but never completed with Enter, so F3 must have stored it before jumping to
  // the pause field.
  EXPECT_EQ(Result()["LAST"], "X");
}

TEST_F(FormTestE2E, StopMessageContinuesOnEnterAndQuitsOnEsc) {
  ASSERT_TRUE(session->send_keys({"F2"}));
  ASSERT_TRUE(session->wait_for("FORMTEST: STOP REQUESTED")) << session->capture();
  ASSERT_TRUE(session->send_keys({"Enter"}));
  // The message must be gone before typing, or the keys would go to it and not to the form.
  ASSERT_TRUE(session->wait_until_gone("STOP REQUESTED")) << session->capture();
  ASSERT_NO_FATAL_FAILURE(Enter("ruth", 2));
  ASSERT_TRUE(session->send_keys({"F2"}));
  ASSERT_TRUE(session->wait_for("FORMTEST: STOP REQUESTED")) << session->capture();
  ASSERT_TRUE(session->send_keys({"Escape"}));
  EXPECT_EQ(Exit(), 3);
  EXPECT_EQ(Result()["ENDED"], "QUIT");
  // Quitting from the message still writes the values entered so far.
  EXPECT_EQ(Result()["LAST"], "RUTH");
}

}  // namespace
}  // namespace dk
