// The curses terminal on a pseudo-terminal: the test types into the master
// side and reads what the terminal writes there.
#include "runtime/screen/curses_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "runtime/screen/keys.h"

namespace dk {
namespace {

using Clock = std::chrono::steady_clock;

// Rounds down to whole milliseconds on a clock that never jumps back, so a change of the system
// time cannot upset the bounds.
int64_t MillisSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Each test gets its own pseudo-terminal and an open terminal on its slave side, while a thread
// collects what comes out of the master side. Without that reader the kernel's buffer could fill
// and block the terminal's writes, and changes of mode that wait for output to drain would hang.
class CursesTerminalOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    // Exactly the size of the grid, so the terminal opens without the notice and with no margins.
    winsize size{.ws_row = 25, .ws_col = 80, .ws_xpixel = 0, .ws_ypixel = 0};
    // A skip still runs TearDown(), which is why that checks each member before closing it.
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
      GTEST_SKIP() << "no pseudo-terminal available";
    }
    // Each stream owns a duplicate, since fclose() closes the descriptor under it; slave_ is
    // closed separately.
    in_ = fdopen(dup(slave_), "r");
    out_ = fdopen(dup(slave_), "w");
    // Must run before the terminal is opened, because opening already writes to the slave side.
    drain_ = std::thread([this] {
      char buffer[4096];
      while (!stop_) {
        pollfd p{.fd = master_, .events = POLLIN, .revents = 0};
        // The short timeout lets the loop notice stop_ even when the terminal writes nothing.
        if (poll(&p, 1, 10) <= 0) continue;
        ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        std::lock_guard lock(mutex_);
        output_.append(buffer, static_cast<size_t>(n));
      }
    });
    std::string error;
    terminal_ = OpenCursesTerminal({.in = in_, .out = out_, .term = "xterm-256color"}, &error);
    ASSERT_NE(terminal_, nullptr) << error;
  }

  // The terminal goes first: its destructor still writes the restoring sequences, which needs open
  // streams and a running reader. The thread is joined before master_ is closed, as it polls that
  // descriptor.
  void TearDown() override {
    terminal_.reset();
    stop_ = true;
    if (drain_.joinable()) drain_.join();
    if (in_ != nullptr) fclose(in_);
    if (out_ != nullptr) fclose(out_);
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }

  // One write per call, so an escape sequence is not split by the test. A failed assertion leaves
  // only this helper, not the calling test.
  void Type(std::string_view bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Everything written so far; TakeOutput() also starts afresh.
  std::string Output() {
    std::lock_guard lock(mutex_);
    return output_;
  }
  // Bytes the reader has not fetched yet land in the fresh buffer, so wait for the earlier drawing
  // before calling this.
  std::string TakeOutput() {
    std::lock_guard lock(mutex_);
    std::string all;
    all.swap(output_);
    return all;
  }
  // Searches everything since the last TakeOutput(), so text from an earlier drawing matches too.
  bool WaitForOutput(std::string_view text) {
    auto start = Clock::now();
    while (MillisSince(start) < 3000) {
      if (Output().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // The size is set before the signal, so whoever handles the wake-up finds the new one. raise()
  // returns after the handler has run, so the wake-up byte is already in the pipe.
  void Resize(int cols, int rows) {
    winsize size{.ws_row = static_cast<unsigned short>(rows),
                 .ws_col = static_cast<unsigned short>(cols),
                 .ws_xpixel = 0,
                 .ws_ypixel = 0};
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
    // The pseudo-terminal is not our controlling terminal, so the kernel
    // does not signal the size change to us.
    raise(SIGWINCH);
  }

  std::unique_ptr<Terminal> terminal_;

 private:
  int master_ = -1;
  int slave_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  std::atomic<bool> stop_ = false;
  std::thread drain_;
  std::mutex mutex_;
  // Shared with the reader thread; touched only while mutex_ is held.
  std::string output_;
};

TEST_F(CursesTerminalOnPty, TypedBytesArriveAsKeyCodes) {
  // One literal per key. Ctrl+S and Ctrl+C arrive as bytes only because opening the terminal
  // turned off flow control and signal keys.
  Type(
      "\x1b[A"
      "a"
      "\x13"
      "\x03"
      "\xC3\xA9"
      "\r"
      "\x1b[6;5~");
  // 0x82 is the code page 437 code of the e with acute accent typed as the UTF-8 bytes C3 A9.
  for (int want :
       {key::kUp, int{'a'}, key::kAccept, key::kReject, 0x82, key::kEnter, key::kCtrlPgDn}) {
    EXPECT_EQ(terminal_->read_key(2000), want);
  }
}

TEST_F(CursesTerminalOnPty, LoneEscIsTakenAtOnce) {
  Type("\x1b");
  auto start = Clock::now();
  EXPECT_EQ(terminal_->read_key(3000), key::kEsc);
  // The decoder waits 25 ms for the rest of a sequence; this bound leaves room for a slow machine
  // but fails if the whole 3000 ms are waited out.
  EXPECT_LT(MillisSince(start), 500);
}

TEST_F(CursesTerminalOnPty, ReadWithTimeoutGivesNoneWhenNoKeyCame) {
  auto start = Clock::now();
  EXPECT_EQ(terminal_->read_key(60), key::kNone);
  int64_t elapsed = MillisSince(start);
  EXPECT_GE(elapsed, 60);
  EXPECT_LT(elapsed, 1000);
}

TEST_F(CursesTerminalOnPty, KeyWaitingPeeksAndClearKeysThrowsTypeAheadAway) {
  Type("xy");
  auto start = Clock::now();
  // Spinning is cheap: key_waiting() polls the keyboard at most every 2 ms and otherwise returns
  // at once.
  while (terminal_->key_waiting() == key::kNone && MillisSince(start) < 2000) {
  }
  EXPECT_EQ(terminal_->key_waiting(), 'x');
  EXPECT_EQ(terminal_->key_waiting(), 'x');
  EXPECT_EQ(terminal_->read_key(1000), 'x');
  // The y may be queued already or still unread in the kernel; clear_keys() reads what is there
  // before discarding it.
  terminal_->clear_keys();
  EXPECT_EQ(terminal_->key_waiting(), key::kNone);
  Type("z");
  EXPECT_EQ(terminal_->read_key(2000), 'z');
}

TEST_F(CursesTerminalOnPty, DrawsTheGridAndRestoresTheTerminalOnClose) {
  terminal_->put(1, 1, U'\u2554', 0x1E);
  terminal_->put(1, 2, U'\u2550', 0x1E);
  const std::string_view word = "HELLO";
  for (size_t i = 0; i < word.size(); ++i) {
    terminal_->put(2, 3 + static_cast<int>(i), static_cast<char32_t>(word[i]), 0x1F);
  }
  terminal_->refresh();
  ASSERT_TRUE(WaitForOutput("HELLO"));
  EXPECT_NE(Output().find("\u2554\u2550"), std::string::npos);

  // A changed cell goes out without its unchanged neighbours.
  TakeOutput();
  // Only column 3 differs from what was last shown, so the run handed to curses is one cell long.
  terminal_->put(2, 3, U'J', 0x1F);
  terminal_->refresh();
  ASSERT_TRUE(WaitForOutput("J"));
  EXPECT_EQ(Output().find("ELLO"), std::string::npos);

  TakeOutput();
  terminal_.reset();
  // xterm's sequences: leave the alternate screen, stop reporting modified keys.
  ASSERT_TRUE(WaitForOutput("\x1b[?1049l"));
  EXPECT_TRUE(WaitForOutput("\x1b[>4m"));
}

TEST_F(CursesTerminalOnPty, TooSmallATerminalShowsANoticeAndThrowsKeysAwayButReject) {
  const std::string_view word = "GRID";
  for (size_t i = 0; i < word.size(); ++i) {
    terminal_->put(3, 5 + static_cast<int>(i), static_cast<char32_t>(word[i]), 0x07);
  }
  terminal_->refresh();
  ASSERT_TRUE(WaitForOutput("GRID"));
  EXPECT_EQ(terminal_->grid_origin(), (Terminal::Origin{.row = 1, .col = 1}));

  Resize(60, 20);
  EXPECT_EQ(terminal_->key_waiting(), key::kNone);  // takes the resize
  ASSERT_TRUE(WaitForOutput("too small"));
  EXPECT_TRUE(WaitForOutput("60 columns and 20 rows"));
  Type("q");
  // The q is decoded but dropped, so the read goes on until its time is up.
  EXPECT_EQ(terminal_->read_key(200), key::kNone);
  // The reject key still gets through, so that a screen can be left.
  Type("\x1b[27;5u");  // Ctrl+Esc
  EXPECT_EQ(terminal_->read_key(2000), key::kReject);
  // Unlike Ctrl+C, Ctrl+Esc rejects once and leaves the input open.
  EXPECT_EQ(terminal_->read_key(200), key::kNone);
  EXPECT_TRUE(WaitForOutput("too small"));

  TakeOutput();
  // GRID is not put again: the cells survive the notice, and the resize forces a full redraw.
  Resize(100, 30);
  EXPECT_EQ(terminal_->key_waiting(), key::kNone);
  EXPECT_TRUE(WaitForOutput("GRID"));
  // Centred: (30 - 25) / 2 rows above it, (100 - 80) / 2 columns left of it.
  EXPECT_EQ(terminal_->grid_origin(), (Terminal::Origin{.row = 3, .col = 11}));
  Type("k");
  EXPECT_EQ(terminal_->read_key(2000), 'k');
}

// Ctrl+C under the notice leaves the program in one press: every screen,
// however deep, gets the reject key, and keys typed after it are not taken.
TEST_F(CursesTerminalOnPty, CtrlCUnderTheTooSmallNoticeRejectsEveryScreenAfterIt) {
  Resize(60, 20);
  EXPECT_EQ(terminal_->key_waiting(), key::kNone);  // takes the resize
  ASSERT_TRUE(WaitForOutput("too small"));
  Type("\x03k");
  // The first reject is the decoded key itself; the other four come from the input being marked as
  // ended.
  for (int screen = 0; screen < 5; ++screen) EXPECT_EQ(terminal_->read_key(2000), key::kReject);
  Resize(100, 30);
  EXPECT_EQ(terminal_->key_waiting(), key::kNone);
  Type("k");
  // Enlarging the window does not reopen the input, so this k is never read.
  EXPECT_EQ(terminal_->read_key(200), key::kReject);
}

// Input from a pipe that ends: no key will ever come.
TEST(CursesTerminal, EndOfInputGivesTheRejectKeyInsteadOfWaitingForEver) {
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  ASSERT_EQ(::write(keys[1], "a", 1), 1);
  // With the only write end closed, the reader gets the a and then end of file.
  close(keys[1]);
  FILE* in = fdopen(keys[0], "r");
  FILE* out = fopen("/dev/null", "w");
  // /dev/null has no size; without these curses would take 80x24 from the
  // terminal description, too small for the screen.
  setenv("LINES", "25", 1);
  setenv("COLUMNS", "80", 1);
  std::string error;
  auto terminal = OpenCursesTerminal({.in = in, .out = out, .term = "xterm-256color"}, &error);
  // Left set, they would also fix the size for later tests in this process.
  unsetenv("LINES");
  unsetenv("COLUMNS");
  ASSERT_NE(terminal, nullptr) << error;
  EXPECT_EQ(terminal->read_key(), 'a');
  auto start = Clock::now();
  EXPECT_EQ(terminal->read_key(), key::kReject);
  EXPECT_EQ(terminal->read_key(), key::kReject);
  EXPECT_EQ(terminal->key_waiting(), key::kNone);
  EXPECT_LT(MillisSince(start), 500);
  terminal.reset();
  fclose(in);
  fclose(out);
}

TEST(CursesTerminal, OnlyOneCanBeOpenAndUnknownOrUnaddressableTypesAreRefused) {
  FILE* out = fopen("/dev/null", "w");
  FILE* in = fopen("/dev/null", "r");
  std::string error;
  struct Refused {
    const char* term;
    const char* said;
  };
  for (const Refused& r : {Refused{"no-such-terminal", "unknown terminal type \"no-such-terminal\""},
                           Refused{"dumb", "\"dumb\" cannot move the cursor"}}) {
    EXPECT_EQ(OpenCursesTerminal({.in = in, .out = out, .term = r.term}, &error), nullptr);
    EXPECT_NE(error.find(r.said), std::string::npos) << error;
  }
  auto first = OpenCursesTerminal({.in = in, .out = out, .term = "xterm-256color"}, &error);
  ASSERT_NE(first, nullptr) << error;
  // Refused before any shared state is touched, so the first terminal keeps its signal handlers.
  EXPECT_EQ(OpenCursesTerminal({.in = in, .out = out, .term = "xterm-256color"}, &error), nullptr);
  EXPECT_EQ(error, "a terminal is already open");
  first.reset();
  // Closing the first cleared the open flag. The temporary terminal is destroyed within this
  // statement, before its streams are closed.
  EXPECT_NE(OpenCursesTerminal({.in = in, .out = out, .term = "xterm-256color"}, &error), nullptr)
      << error;
  fclose(in);
  fclose(out);
}

}  // namespace
}  // namespace dk
