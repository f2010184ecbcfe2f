// The curses terminal end to end: keyecho runs in tmux at 80x25 and the
// tests type keys and read the pane back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "runtime/screen/colors.h"
#include "runtime/screen/keys.h"
#include "runtime/testing/built_program.h"
#include "runtime/testing/tmux_session.h"

namespace dk {
namespace {

using std::chrono::milliseconds;

std::string KeyEcho() { return dk::testing::BuiltProgram("keyecho"); }

// Waits for keyecho's count of keys to reach `count`.
bool WaitForKeyCount(TmuxSession& s, int count) {
  // The blank after the number keeps "Keys: 1 " from matching "Keys: 12 ". Since capture() trims
  // blanks at the end of a row, the match also depends on keyecho printing more text after the
  // count on that row.
  return s.wait_for("Keys: " + std::to_string(count) + " ");
}

// Sends the whole table to one running keyecho and, after each entry, compares the decimal code it
// prints on row 5. A new entry needs no other change, as long as it makes keyecho count exactly
// one key.
TEST(TerminalEndToEnd, EveryKeyArrivesAsItsCode) {
  DK_REQUIRE_PROGRAM("keyecho");
  TmuxSession s({.command = {KeyEcho()}});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for("Press a key.")) << s.capture();

  struct Case {
    std::string_view send;  // tmux key name, or text / bytes (see how)
    // kKey lets tmux translate a key name, kText sends the characters literally (send-keys -l),
    // and kBytes sends raw hex bytes (send-keys -H), so an escape sequence reaches keyecho exactly
    // as written here.
    enum How { kKey, kText, kBytes } how;
    // The value keyecho must print in decimal: 'a' is looked for as "Key 97" and 0x82 as "Key
    // 130".
    int code;
  };
  const Case cases[] = {
      {"Escape", Case::kKey, key::kEsc},
      {"Enter", Case::kKey, key::kEnter},
      {"BSpace", Case::kKey, key::kBackspace},
      {"Tab", Case::kKey, key::kTab},
      {"BTab", Case::kKey, key::kShiftTab},
      {"Home", Case::kKey, key::kHome},
      {"End", Case::kKey, key::kEnd},
      {"Up", Case::kKey, key::kUp},
      {"Down", Case::kKey, key::kDown},
      {"Left", Case::kKey, key::kLeft},
      {"Right", Case::kKey, key::kRight},
      {"PageUp", Case::kKey, key::kPgUp},
      {"PageDown", Case::kKey, key::kPgDn},
      {"C-PageUp", Case::kKey, key::kCtrlPgUp},
      {"C-PageDown", Case::kKey, key::kCtrlPgDn},
      {"IC", Case::kKey, key::kIns},
      {"DC", Case::kKey, key::kDel},
      {"F1", Case::kKey, key::F(1)},
      {"F2", Case::kKey, key::F(2)},
      {"F3", Case::kKey, key::F(3)},
      {"F4", Case::kKey, key::F(4)},
      {"F5", Case::kKey, key::F(5)},
      {"F6", Case::kKey, key::F(6)},
      {"F7", Case::kKey, key::F(7)},
      {"F8", Case::kKey, key::F(8)},
      {"F9", Case::kKey, key::F(9)},
      {"F10", Case::kKey, key::kAccept},
      {"C-s", Case::kKey, key::kAccept},
      {"C-c", Case::kKey, key::kReject},
      {"Space", Case::kKey, ' '},
      {"a", Case::kText, 'a'},
      {"Z", Case::kText, 'Z'},
      {"~", Case::kText, '~'},
      {"\xC3\xA9", Case::kText, 0x82},                // é, PC byte 82 hex
      {"\x1b[27;5;13~", Case::kBytes, key::kAccept},  // Ctrl+Enter, modifyOtherKeys
      {"\x1b[13;5u", Case::kBytes, key::kAccept},     // Ctrl+Enter, CSI u
      {"\x1b[27;5;27~", Case::kBytes, key::kReject},  // Ctrl+Esc
      {"\x1b[27;5u", Case::kBytes, key::kReject},
  };
  // Runs on across all cases because they share one keyecho, whose count goes on growing.
  int count = 0;
  for (const Case& c : cases) {
    bool sent = c.how == Case::kKey    ? s.send_keys({c.send})
                : c.how == Case::kText ? s.send_text(c.send)
                                       : s.send_bytes(c.send);
    ASSERT_TRUE(sent) << s.error();
    // Waiting for the new count first makes sure that row 5 already belongs to this key. Without
    // it the row could still show the key before.
    ASSERT_TRUE(WaitForKeyCount(s, ++count)) << c.send << "\n" << s.capture();
    EXPECT_NE(s.capture_row(5).find("Key " + std::to_string(c.code)), std::string::npos)
        << "sent " << c.send << ", screen row 5: " << s.capture_row(5);
  }
}

// With extended keys on, tmux itself encodes C-Enter and C-Escape, where the test above has to
// feed the byte sequences by hand. Ctrl+Esc and C-c must both arrive as 279.
TEST(TerminalEndToEnd, CtrlEnterAndCtrlEscArriveWhereTheTerminalReportsThem) {
  DK_REQUIRE_PROGRAM("keyecho");
  TmuxSession s({.command = {KeyEcho()}, .extended_keys = true});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for("Press a key.")) << s.capture();
  ASSERT_TRUE(s.send_keys({"C-Enter"}));
  ASSERT_TRUE(WaitForKeyCount(s, 1)) << s.capture();
  // The blanks around the number make this an exact match of the code, not of a longer number that
  // starts with 280.
  EXPECT_NE(s.capture_row(5).find("Key 280 "), std::string::npos) << s.capture_row(5);
  ASSERT_TRUE(s.send_keys({"C-Escape"}));
  ASSERT_TRUE(WaitForKeyCount(s, 2)) << s.capture();
  EXPECT_NE(s.capture_row(5).find("Key 279 "), std::string::npos) << s.capture_row(5);
  // The alternates still work in this mode.
  ASSERT_TRUE(s.send_keys({"C-c"}));
  ASSERT_TRUE(WaitForKeyCount(s, 3)) << s.capture();
  EXPECT_NE(s.capture_row(5).find("Key 279 "), std::string::npos) << s.capture_row(5);
}

TEST(TerminalEndToEnd, EscIsTakenAtOnce) {
  DK_REQUIRE_PROGRAM("keyecho");
  TmuxSession s({.command = {KeyEcho()}});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for("Press a key.")) << s.capture();
  // The clock starts before the key is sent, so the measured time includes running the tmux
  // commands and wait_for's pauses between captures, not just keyecho's own reaction.
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(s.send_keys({"Escape"}));
  // The timeout is longer than the limit checked below, so an Esc held for a second still shows up
  // here and then fails with its measured time instead of as a plain timeout.
  ASSERT_TRUE(s.wait_for("Key 256 Esc", milliseconds(2000))) << s.capture();
  auto elapsed = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
  // Curses alone would hold a lone Esc for a second.
  EXPECT_LT(elapsed.count(), 400);
}

TEST(TerminalEndToEnd, DrawsBoxesShadesAndBlocks) {
  DK_REQUIRE_PROGRAM("keyecho");
  TmuxSession s({.command = {KeyEcho()}});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for("KEY ECHO")) << s.capture();
  // Each shade is one column but three bytes of UTF-8, so for 80 columns the expected string is
  // 240 bytes long. Rows 1 and 25 must equal it whole, the bottom right cell included.
  std::string shade_row;
  for (int i = 0; i < kScreenCols; ++i) shade_row += "\u2593";
  EXPECT_EQ(s.capture_row(1), shade_row);
  EXPECT_EQ(s.capture_row(25), shade_row);
  // substr counts bytes: ten blanks and three box characters of three bytes each make 19.
  EXPECT_EQ(s.capture_row(3).substr(0, 10 + 3 * 3), "          \u2554\u2550\u2550");
  EXPECT_NE(s.capture_row(10).find("\u2550\u255D"), std::string::npos);
  EXPECT_NE(s.capture_row(12).find("\u251C\u2500"), std::string::npos);
  // Compares the whole row. capture() has trimmed the blanks on the right, so anything drawn after
  // the eight blocks would fail the test.
  EXPECT_EQ(s.capture_row(13), "          \u2591\u2592\u2593\u2588\u2584\u2580\u258C\u2590");
}

// One terminal setup and the colour depth keyecho is expected to choose in it. `term` becomes
// tmux's default-terminal, and each `env` entry is a NAME=value string handed to new-session with
// -e.
struct ColourCase {
  std::string term;
  std::vector<std::string> env;
  ColorDepth depth;
};

// Holds no state of its own: each parameter starts its own tmux session in the test body, because
// the terminal type and environment are fixed when the session is created.
class TerminalColours : public ::testing::TestWithParam<ColourCase> {};

// A cell as the terminal should show attribute `attr` at `depth`, in the
// terms of a tmux capture.
StyledCell Expected(Attr attr, ColorDepth depth) {
  // The expected look comes from the runtime's own StyleForAttr, so the test shows that a style
  // reaches the terminal intact, not that the style is a good choice. Colours are copied
  // unconverted: both types must number them alike.
  TerminalStyle style = StyleForAttr(attr, depth);
  StyledCell cell;
  cell.fg = style.fg;
  cell.bg = style.bg;
  cell.bold = style.bold;
  cell.blink = style.blink;
  cell.reverse = style.reverse;
  return cell;
}

// Uses EXPECT throughout so that one run reports every differing property. `where` names the cell,
// since the reported line is in this helper and not at the call. The character, dim and underline
// are not compared.
void ExpectLook(const StyledCell& got, const StyledCell& want, std::string_view where) {
  EXPECT_EQ(got.fg, want.fg) << where;
  EXPECT_EQ(got.bg, want.bg) << where;
  EXPECT_EQ(got.bold, want.bold) << where;
  EXPECT_EQ(got.blink, want.blink) << where;
  EXPECT_EQ(got.reverse, want.reverse) << where;
}

TEST_P(TerminalColours, AttributesShowAsTheTerminalAllows) {
  DK_REQUIRE_PROGRAM("keyecho");
  const ColourCase& c = GetParam();
  TmuxSession s({.command = {KeyEcho()}, .env = c.env, .term = c.term});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for("KEY ECHO")) << s.capture();
  // One capture serves all the checks below, so they describe the same moment.
  StyledScreen screen = s.capture_styled();
  // These two sizes are asserted because the lambda below indexes without a bounds check.
  ASSERT_EQ(screen.size(), 25u);
  ASSERT_EQ(screen[0].size(), 80u);
  // Takes rows and columns counted from 1, as capture_row does for rows: cell(3, 11) reads
  // screen[2][10].
  auto cell = [&](int row, int col) { return screen[row - 1][col - 1]; };
  EXPECT_EQ(cell(3, 11).ch, "\u2554");
  ExpectLook(cell(3, 11), Expected(0x1E, c.depth), "box corner, 1E");
  ExpectLook(cell(5, 13), Expected(0x1F, c.depth), "text in the box, 1F");
  ExpectLook(cell(15, 32), Expected(RoleAttr(ColorRole::kHighlightBar), c.depth), "bar");
  // In a PC attribute byte the top bit is blink, so CF is blink with background 4 and foreground
  // F.
  ExpectLook(cell(17, 31), Expected(0xCF, c.depth), "blinking warning, CF");
  ExpectLook(cell(1, 1), Expected(0x08, c.depth), "shade, 08");
  if (c.depth != ColorDepth::k8) {
    // Plain text is grey on black also where the terminal's own defaults
    // differ (with eight colours and 64 pairs it is the terminal's default).
    ExpectLook(cell(23, 11), Expected(0x07, c.depth), "plain text, 07");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Depths, TerminalColours,
    ::testing::Values(ColourCase{"tmux-256color", {}, ColorDepth::k256},
                      ColourCase{"screen", {}, ColorDepth::k8},
                      ColourCase{"tmux-256color", {"NO_COLOR=1"}, ColorDepth::kMonochrome}),
    [](const auto& test_info) {
      // The returned text becomes the last part of the test's name. googletest accepts only
      // letters, digits and underscores there, and no two cases may share a name, so the name is
      // taken from the depth, which differs in every case, and not from the terminal type, which
      // repeats.
      ColorDepth depth = test_info.param.depth;
      return depth == ColorDepth::k256 ? std::string("Palette256")
             : depth == ColorDepth::k8 ? std::string("Eight")
                                       : std::string("NoColor");
    });

// Follows one keyecho through three pane sizes: larger than the grid, too small for it, and
// exactly its size.
TEST(TerminalEndToEnd, CentresInALargerPaneAndWaitsOutATooSmallOne) {
  DK_REQUIRE_PROGRAM("keyecho");
  TmuxSession s({.command = {KeyEcho()}, .width = 100, .height = 31});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for("KEY ECHO")) << s.capture();
  // 100x31: the grid starts at row 4, column 11 (0-based 3 and 10).
  StyledScreen screen = s.capture_styled();
  ASSERT_EQ(screen.size(), 31u);
  // The box corner is at row 3, column 11 of the grid, so 2 and 10 from its start; with the
  // margins of 3 and 10 it lands in screen[5][20].
  EXPECT_EQ(screen[3 + 2][10 + 10].ch, "\u2554");
  EXPECT_EQ(screen[3][10].ch, "\u2593");
  // The row just above the grid must be blank, which shows that the grid does not start any
  // higher.
  EXPECT_EQ(screen[2][10].ch, " ");

  ASSERT_TRUE(s.resize(60, 20));
  ASSERT_TRUE(s.wait_for("too small")) << s.capture();
  EXPECT_NE(s.capture().find("60 columns and 20 rows"), std::string::npos) << s.capture();
  // Keys typed while the screen cannot be seen are thrown away.
  ASSERT_TRUE(s.send_text("x"));
  ASSERT_TRUE(s.resize(80, 25));
  ASSERT_TRUE(s.wait_for("KEY ECHO")) << s.capture();
  // Checked after the wait for KEY ECHO, so the redraw has begun and the notice is expected to be
  // gone.
  EXPECT_EQ(s.capture().find("too small"), std::string::npos);
  // The x typed in the small pane was not counted.
  EXPECT_NE(s.capture_row(7).find("Keys: 0"), std::string::npos) << s.capture();
  EXPECT_NE(s.capture_row(3).find("\u2554"), std::string::npos) << s.capture();
  ASSERT_TRUE(s.send_text("a"));
  // A count of exactly 1 shows that input works again and that the x was dropped, not merely
  // delayed.
  EXPECT_TRUE(WaitForKeyCount(s, 1)) << s.capture();
}

TEST(TerminalEndToEnd, EndsWithItsStatusAndLeavesTheTerminalClean) {
  DK_REQUIRE_PROGRAM("keyecho");
  // A shell runs keyecho so that there is a normal screen with BEFORE on it to come back to. The
  // final sleep keeps the pane alive while that screen is read. The quotes inside the command let
  // the program's path contain blanks.
  TmuxSession s(
      {.command = {"sh", "-c",
                   "echo BEFORE; '" + KeyEcho() + "' --exit 3; echo \"AFTER $?\"; exec sleep 60"}});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for("KEY ECHO")) << s.capture();
  // Shows that keyecho is on the alternate screen, which gives the "0" checked at the end its
  // meaning.
  EXPECT_EQ(s.query("#{alternate_on}"), "1");
  ASSERT_TRUE(s.send_text("quit"));
  // The shell prints this line after keyecho has ended, so everything captured from here on is the
  // terminal as keyecho left it.
  ASSERT_TRUE(s.wait_for("AFTER 3")) << s.capture();
  std::string screen = s.capture();
  EXPECT_NE(screen.find("BEFORE"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("KEY ECHO"), std::string::npos) << screen;
  EXPECT_EQ(s.query("#{alternate_on}"), "0");
  // tmux reports 1 here when the cursor is visible.
  EXPECT_EQ(s.query("#{cursor_flag}"), "1");
}

// As above, but the word typed is "exit" and no --exit option is given. Status 4 tells this way
// out from the normal one.
TEST(TerminalEndToEnd, ExitWithoutClosingTheTerminalStillRestoresIt) {
  DK_REQUIRE_PROGRAM("keyecho");
  TmuxSession s(
      {.command = {"sh", "-c",
                   "echo BEFORE; '" + KeyEcho() + "'; echo \"AFTER $?\"; exec sleep 60"}});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for("KEY ECHO")) << s.capture();
  ASSERT_TRUE(s.send_text("exit"));
  ASSERT_TRUE(s.wait_for("AFTER 4")) << s.capture();
  EXPECT_NE(s.capture().find("BEFORE"), std::string::npos) << s.capture();
  EXPECT_EQ(s.query("#{alternate_on}"), "0");
  EXPECT_EQ(s.query("#{cursor_flag}"), "1");
}

TEST(TerminalEndToEnd, RawOutputIsFollowedByAFullRedraw) {
  DK_REQUIRE_PROGRAM("keyecho");
  TmuxSession s({.command = {KeyEcho(), "--raw"}});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for("Press a key.")) << s.capture();
  // Taken before F4, as the reference for the top row after the redraw.
  std::string before = s.capture();
  ASSERT_TRUE(s.send_keys({"F4"}));
  ASSERT_TRUE(WaitForKeyCount(s, 1)) << s.capture();
  // F4 cleared the real screen; the refresh after it drew every cell again,
  // not only the key rows that changed.
  EXPECT_EQ(s.capture_row(1), before.substr(0, before.find('\n')));
  EXPECT_NE(s.capture_row(3).find("KEY ECHO"), std::string::npos) << s.capture();
  EXPECT_NE(s.capture_row(13).find("\u2591\u2592\u2593"), std::string::npos) << s.capture();
}

TEST(TerminalEndToEnd, TypedKeysCanBeSeenWaitingAndThrownAway) {
  DK_REQUIRE_PROGRAM("keyecho");
  TmuxSession s({.command = {KeyEcho(), "--peek"}});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for("Press a key.")) << s.capture();
  // All three keys go out in one tmux command, so z and Up follow directly behind F5 instead of
  // waiting for another tmux process to start.
  ASSERT_TRUE(s.send_keys({"F5", "z", "Up"}));
  // 122 is the character code of z, the first key behind F5.
  ASSERT_TRUE(s.wait_for("Waiting: 122")) << s.capture();
  // Neither z nor Up was read as a key.
  ASSERT_TRUE(s.send_text("y"));
  ASSERT_TRUE(WaitForKeyCount(s, 2)) << s.capture();
  // Latest key first: 121 is y, and 2053 is F5. A z or Up that had been read would stand between
  // them.
  EXPECT_NE(s.capture_row(8).find("Last: 121 2053"), std::string::npos) << s.capture();
}

// keyecho is the pane's own program here, with no shell around it, so the status tmux reports is
// keyecho's.
TEST(TerminalEndToEnd, ReportsTheExitStatusOfTheProgram) {
  DK_REQUIRE_PROGRAM("keyecho");
  TmuxSession s({.command = {KeyEcho(), "--exit", "5"}});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for("KEY ECHO")) << s.capture();
  EXPECT_TRUE(s.running());
  // While the program runs there is no status, which is different from a status of 0.
  EXPECT_EQ(s.exit_status(), std::nullopt);
  ASSERT_TRUE(s.send_text("quit"));
  // Returns true once tmux has both marked the pane dead and made a status available, so the
  // status can be read straight afterwards.
  ASSERT_TRUE(s.wait_for_exit()) << s.query("#{pane_dead} #{pane_dead_status}");
  EXPECT_FALSE(s.running());
  EXPECT_EQ(s.exit_status(), 5);
  // A normal exit and a death by signal exclude each other: exactly one of the two calls gives a
  // value for an ended program.
  EXPECT_EQ(s.exit_signal(), std::nullopt);
}

// The process id of the only child of `pid`, or 0.
int ChildOf(int pid) {
  // Linux lists the children started by a thread in this file, separated by blanks. The path names
  // the main thread, whose id equals the process id, and only the first entry is read.
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                         "/children");
  // Stays 0 when the file cannot be opened or is empty, because the read then fails before it
  // stores anything.
  int child = 0;
  children >> child;
  return child;
}

// Each signal ends keyecho, so each round gets a session of its own.
TEST(TerminalEndToEnd, SignalsRestoreTheTerminal) {
  DK_REQUIRE_PROGRAM("keyecho");
  for (int signal_number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    TmuxSession s(
        {.command = {"sh", "-c",
                     "echo BEFORE; '" + KeyEcho() + "'; echo \"AFTER $?\"; exec sleep 60"}});
    ASSERT_TRUE(s.started()) << s.error();
    ASSERT_TRUE(s.wait_for("KEY ECHO")) << s.capture();
    // s.pid() is the pane's shell. keyecho is the shell's child, and the signal has to go to
    // keyecho alone so that the shell survives to print AFTER.
    int child = ChildOf(s.pid());
    // Must come before the kill: a process id of 0 would send the signal to the test's own process
    // group.
    ASSERT_GT(child, 0);
    ASSERT_EQ(kill(child, signal_number), 0);
    // A shell reports death by signal n as 128 + n: 143 for SIGTERM (15) and 129 for SIGHUP (1).
    // keyecho therefore has to restore the terminal and still end with the signal's status.
    ASSERT_TRUE(s.wait_for("AFTER " + std::to_string(128 + signal_number))) << s.capture();
    EXPECT_NE(s.capture().find("BEFORE"), std::string::npos) << s.capture();
    EXPECT_EQ(s.query("#{alternate_on}"), "0");
    EXPECT_EQ(s.query("#{cursor_flag}"), "1");
  }
}

TEST(TerminalEndToEnd, HandsTheTerminalToAChildAndRedrawsExactly) {
  DK_REQUIRE_PROGRAM("keyecho");
  TmuxSession s({.command = {KeyEcho(), "--child", "echo CHILD RUNNING; read line"}});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for("Press a key.")) << s.capture();
  ASSERT_TRUE(s.send_keys({"F3"}));
  ASSERT_TRUE(WaitForKeyCount(s, 1)) << s.capture();
  // Taken after a first key, F3, so that both this screen and the later one show a key and can be
  // compared row by row.
  std::string before = s.capture();

  ASSERT_TRUE(s.send_keys({"F2"}));
  ASSERT_TRUE(s.wait_for("CHILD RUNNING")) << s.capture();
  // The child has a blank screen of its own (never the screen the user had
  // before keyecho started), its output starting on the last row.
  EXPECT_EQ(s.capture().find("KEY ECHO"), std::string::npos) << s.capture();
  EXPECT_EQ(s.query("#{alternate_on}"), "1");
  // The text is written on row 25, and the newline that echo adds scrolls it up to row 24.
  EXPECT_NE(s.capture_row(24).find("CHILD RUNNING"), std::string::npos) << s.capture();
  // The child reads its own line; none of it reaches keyecho.
  ASSERT_TRUE(s.send_text("abc"));
  // Sent apart from the text, because send_text would type the word "Enter" literally. The key
  // ends the child's read, and with it the child.
  ASSERT_TRUE(s.send_keys({"Enter"}));
  ASSERT_TRUE(s.wait_for("KEY ECHO")) << s.capture();
  // F3 and F2 make 2. Had a, b, c and Enter come through as well, the count would have reached 6.
  ASSERT_TRUE(s.wait_for("Keys: 2 ")) << s.capture();
  std::string after = s.capture();
  // Rows 5, 7 and 8 show the last key (F2 now); every other row is as before.
  for (int row :
       {1, 2, 3, 4, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}) {
    // Finds a row by skipping row - 1 newlines: for row 3 it starts just after the second one. The
    // last row has no newline behind it, and substr then stops at the end of the text.
    auto line = [row](const std::string& screen) {
      size_t start = 0;
      for (int r = 1; r < row; ++r) start = screen.find('\n', start) + 1;
      return screen.substr(start, screen.find('\n', start) - start);
    };
    EXPECT_EQ(line(after), line(before)) << "row " << row;
  }
  EXPECT_NE(s.capture_row(5).find("Key 2050 F2"), std::string::npos) << after;
  EXPECT_EQ(s.query("#{alternate_on}"), "1");
  ASSERT_TRUE(s.send_text("b"));
  EXPECT_TRUE(WaitForKeyCount(s, 3)) << s.capture();
}

// Covers the "--" that send_text and send_keys put before their arguments. Without it tmux would
// take "-abc" for options.
TEST(TmuxHarness, TextAndKeysStartingWithADashAreTyped) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession s(
      {.command = {"sh", "-c", "echo READY; read line; echo \"GOT[$line]\"; exec sleep 60"}});
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for("READY")) << s.capture();
  ASSERT_TRUE(s.send_text("-abc")) << s.error();
  ASSERT_TRUE(s.send_keys({"-", "Enter"})) << s.error();
  // The brackets enclose the whole line that was read, so a lost or added character on either side
  // fails the match.
  EXPECT_TRUE(s.wait_for("GOT[-abc-]")) << s.capture();
}

// A program that ended leaves its last screen whole, row 1 included (tmux
// scrolls a dead pane to write its notice below it).
TEST(TmuxHarness, CaptureOfAnEndedProgramKeepsEveryRow) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  // Prints a newline between rows but none after row 25. One more would scroll row 1 away before
  // the program even ended.
  TmuxSession s({.command = {"sh", "-c",
                             "clear; i=1; while [ $i -le 25 ]; do printf 'row%d' $i;"
                             " [ $i -lt 25 ] && echo; i=$((i+1)); done; exit 7"}});
  ASSERT_TRUE(s.started()) << s.error();
  // Once the status is known, the notice has been written and row 1 has moved into the history.
  // The capture then holds row1 to row25 and the notice, 26 lines, and CapturePane skips none at
  // the top, so row 1 is still first.
  ASSERT_TRUE(s.wait_for_exit()) << s.capture();
  ASSERT_EQ(s.exit_status(), 7);
  for (int row : {1, 2, 24, 25}) EXPECT_EQ(s.capture_row(row), "row" + std::to_string(row));
  EXPECT_EQ(s.capture_row(26), "");
  StyledScreen screen = s.capture_styled();
  ASSERT_EQ(screen.size(), 25u);
  // Each cell holds one character, so the text is put together again from four cells.
  EXPECT_EQ(screen[0][0].ch + screen[0][1].ch + screen[0][2].ch + screen[0][3].ch, "row1");
  EXPECT_EQ(screen[24][3].ch + screen[24][4].ch, "25");
}

// True when process `pid` has ended: gone, or a zombie nobody reaps.
bool Ended(int pid) {
  // Signal 0 sends nothing and only checks that the process exists. An error other than ESRCH,
  // such as a lack of permission, means that it is still there.
  if (kill(pid, 0) != 0) return errno == ESRCH;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The name in parentheses may itself contain blanks and parentheses, so the state is looked for
  // after the last ')'. If the process vanishes before the file is read, the text is empty and the
  // answer is false; a later call then gets ESRCH.
  size_t name_end = text.rfind(')');
  return name_end != std::string::npos && text.substr(name_end + 1, 3) == " Z ";
}

// A test process killed before its sessions' destructors run (a timeout)
// leaves no tmux server and no program behind.
TEST(TmuxHarness, ServerEndsWhenTheTestProcessIsKilled) {
  // The forked child plays the killed test process. It reports its server's socket and its
  // program's process id through a pipe and kills itself; the parent then watches both disappear.
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);  // not held open by the child's tmux server
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    // The destructor would stop the server itself, and the watchdog would not be put to the test.
    auto* s = new TmuxSession({.command = {"sleep", "60"}});  // never destroyed
    std::string report = s->query("#{socket_path} #{pane_pid}\n");
    [[maybe_unused]] ssize_t n = write(fds[1], report.data(), report.size());
    // SIGKILL runs no cleanup. The kernel closes the child's end of the watchdog's pipe, and this
    // is what makes the watchdog stop the server.
    raise(SIGKILL);
  }
  // The parent has to give up its own write end, or the read loop below would never see the end of
  // the pipe.
  close(fds[1]);
  std::string report;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  // The report is the socket path, a blank and the process id. If no session was started it is
  // empty, and the missing blank is caught here.
  size_t blank = report.find(' ');
  ASSERT_NE(blank, std::string::npos) << "no session was started: " << report;
  std::string socket = report.substr(0, blank);
  int program = std::atoi(report.c_str() + blank + 1);
  // Also keeps 0 away from Ended(), where kill(0, 0) would ask about the test's own process group.
  ASSERT_GT(program, 0) << report;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool server_gone = false, program_gone = false;
  // Each flag stays set once it is true, so a process id that the system hands out again cannot
  // turn the answer back.
  while (!(server_gone && program_gone) && std::chrono::steady_clock::now() < deadline) {
    // has-session fails when no server answers on the socket. It is given the full path with -S,
    // as reported by the child.
    server_gone = server_gone ||
                  std::system(("tmux -S '" + socket + "' has-session 2>/dev/null").c_str()) != 0;
    // The program was started by the tmux server and is no child of this process, so waitpid
    // cannot be used on it.
    program_gone = program_gone || Ended(program);
    std::this_thread::sleep_for(milliseconds(20));
  }
  EXPECT_TRUE(server_gone) << socket;
  EXPECT_TRUE(program_gone) << program;
}

TEST(TmuxCapture, ParsesColoursAndAttributes) {
  // Feeds a fixed capture of two lines into a grid of 4 columns and 3 rows, which needs no tmux.
  // It covers the basic, bright, 256-colour and RGB forms, a full reset, and the codes that switch
  // off single attributes.
  StyledScreen screen = ParseStyledCapture(
      "a\x1b[1m\x1b[33m\x1b[44mb\x1b[0m\x1b[38;5;227m\x1b[48;5;19m\xE2\x95\x94\n"
      "\x1b[5;7m\x1b[97;41mx\x1b[22;25;27;39;49my\x1b[38;2;170;85;0mz",
      4, 3);
  ASSERT_EQ(screen.size(), 3u);
  EXPECT_EQ(screen[0][0].ch, "a");
  EXPECT_EQ(screen[0][0].fg, -1);
  EXPECT_TRUE(screen[0][1].bold);
  EXPECT_EQ(screen[0][1].fg, 3);
  EXPECT_EQ(screen[0][1].bg, 4);
  // The three bytes E2 95 94 are one character and fill one cell, so the next column is 3.
  EXPECT_EQ(screen[0][2].ch, "\u2554");
  // The reset (code 0) before this cell dropped the bold set for b.
  EXPECT_FALSE(screen[0][2].bold);
  EXPECT_EQ(screen[0][2].fg, 227);
  EXPECT_EQ(screen[0][2].bg, 19);
  // The first line has three characters. The cells it does not reach keep their blank default.
  EXPECT_EQ(screen[0][3].ch, " ");
  EXPECT_TRUE(screen[1][0].blink);
  EXPECT_TRUE(screen[1][0].reverse);
  // Bright colours follow the eight basic ones: 97 - 90 + 8 = 15.
  EXPECT_EQ(screen[1][0].fg, 15);
  EXPECT_EQ(screen[1][0].bg, 1);
  EXPECT_FALSE(screen[1][1].blink);
  EXPECT_EQ(screen[1][1].fg, -1);
  // 170, 85 and 0 are AA, 55 and 00 in hex. The bit above the 24 colour bits tells an RGB value
  // from a palette number.
  EXPECT_EQ(screen[1][2].fg, 0x1000000 | 0xAA5500);
  // The text ends after two lines, yet the grid keeps the height asked for, with blank cells.
  EXPECT_EQ(screen[2][0].ch, " ");
}

}  // namespace
}  // namespace dk
