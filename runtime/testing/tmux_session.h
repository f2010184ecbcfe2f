// Runs a real program in a private tmux server at 80x25, types keys into it
// and reads back its screen, for end-to-end tests of the terminal programs.
//
//   if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
//   TmuxSession s({.command = {bin + "/veld"}, .working_dir = dir});
//   ASSERT_TRUE(s.started()) << s.error();
//   ASSERT_TRUE(s.wait_for("MAIN MENU")) << s.capture();
//   s.send_keys({"Down", "Enter"});      // tmux key names
//   s.send_text("RUTH");                 // literal text
//   EXPECT_EQ(s.capture_row(2), "...");
//   s.send_keys({"C-c"});
//   ASSERT_TRUE(s.wait_for_exit());
//   EXPECT_EQ(s.exit_status(), 0);
//
// Each session has its own server (tmux -L <unique name> -f /dev/null), so
// tests run in parallel without meeting each other or the user's tmux. The
// destructor kills the server and with it the program; a watchdog does the
// same when the test process ends without it (killed on a timeout).
//
// Key names are tmux's: "Enter", "Escape", "BSpace", "Tab", "BTab" (Shift+Tab),
// "Up", "Down", "Left", "Right", "Home", "End", "PageUp", "PageDown",
// "C-PageUp", "C-PageDown", "IC" (Ins), "DC" (Del), "F1".."F10", "C-s",
// "C-c". tmux sends Ctrl+PgUp/PgDn as ESC [ 5 ; 5 ~ and ESC [ 6 ; 5 ~.
// "C-Enter" and "C-Escape" arrive only with extended_keys; otherwise
// send_bytes the sequence a terminal reporting modified keys sends
// (e.g. "\x1b[27;5;13~"). The keys of one call reach the program together:
// an "Escape" followed in the same call by "[" or "O" reads as the start of
// a sequence, so send such an Escape on its own.
#pragma once

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dk {

struct TmuxOptions {
  std::vector<std::string> command = {};  // the program and its arguments
  std::string working_dir = {};           // empty: the test's current directory
  std::vector<std::string> env = {};      // "NAME=value" added to the program's environment
  // TERM inside the pane: "screen" (8 colours) or "tmux-256color" (256).
  std::string term = "tmux-256color";
  int width = 80;
  int height = 25;
  // tmux's extended-keys: modified keys such as Ctrl+Enter reach a program
  // that asks for them (as xterm does).
  bool extended_keys = false;
};

// One cell of a captured screen with its look.
struct StyledCell {
  std::string ch = " ";  // the character as UTF-8
  // Colours: -1 the terminal's default, 0..255 a palette entry (0..7 from
  // SGR 30..37, 8..15 from SGR 90..97), 0x1000000 | 0xRRGGBB a direct colour.
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool dim = false;
  bool underline = false;
  bool blink = false;
  bool reverse = false;
};

// Rows of cells; row 1 is [0]. Every row has the pane's width.
using StyledScreen = std::vector<std::vector<StyledCell>>;

class TmuxSession {
 public:
  using Millis = std::chrono::milliseconds;
  static constexpr Millis kDefaultTimeout{5000};

  // True when the tmux program can be run.
  static bool Available();

  // Starts the server and the program. Check started().
  explicit TmuxSession(TmuxOptions options);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool started() const { return started_; }
  // What went wrong with the last tmux command (its error output).
  const std::string& error() const { return error_; }

  // ---- Input ---------------------------------------------------------------------
  // Each name is one key in tmux's key syntax; false if tmux refused one.
  bool send_keys(std::initializer_list<std::string_view> names);
  // Text typed as it is (no key names).
  bool send_text(std::string_view text);
  // Bytes written to the program's terminal as they are.
  bool send_bytes(std::string_view bytes);

  // ---- Output --------------------------------------------------------------------
  // The screen as plain text: one line per row joined by '\n', trailing
  // blanks of each line removed.
  std::string capture();
  // Row `row` (from 1), trailing blanks removed; "" past the last row.
  std::string capture_row(int row);
  // The screen with colours and attributes.
  StyledScreen capture_styled();

  // Waits until the screen contains `text` (true) or the timeout passes (false).
  bool wait_for(std::string_view text, Millis timeout = kDefaultTimeout);
  // Waits until the screen no longer contains `text`.
  bool wait_until_gone(std::string_view text, Millis timeout = kDefaultTimeout);

  // ---- The program ---------------------------------------------------------------
  bool running();
  // The exit status once the program has ended normally; nullopt while it
  // runs or when a signal ended it.
  std::optional<int> exit_status();
  // The signal that ended the program; nullopt while it runs or when it
  // ended normally.
  std::optional<int> exit_signal();
  // Waits until the program has ended; false on timeout.
  bool wait_for_exit(Millis timeout = kDefaultTimeout);
  // The process id of the program (of its shell when the command is one
  // string run by the shell).
  int pid();

  // Makes the window width x height (the program gets SIGWINCH).
  bool resize(int width, int height);
  // A tmux format of the pane, e.g. "#{alternate_on}" or "#{cursor_x}".
  std::string query(std::string_view format);

 private:
  struct Result {
    int status = -1;
    std::string out;
    std::string err;
  };
  struct PaneCapture {
    std::string text;  // capture-pane's lines; row 1 is line `skip` (from 0)
    int skip = 0;
    int width = 0;
    int height = 0;
  };
  Result Tmux(std::vector<std::string> args);
  PaneCapture CapturePane(bool styled);
  bool TmuxOk(std::vector<std::string> args);
  // The program has ended and tmux knows how (or the server is gone).
  bool Ended();
  void StartWatchdog();

  std::string socket_;
  int watchdog_fd_ = -1;  // write end of the watchdog's pipe
  bool started_ = false;
  int pid_ = 0;
  std::optional<int> wait_status_;  // as waitpid() gives it, once the program has ended
  std::string error_;
};

// Parses the output of "capture-pane -e" (text with SGR sequences) into
// cells. Exposed for tests of the parser.
StyledScreen ParseStyledCapture(std::string_view text, int width, int height);

}  // namespace dk
