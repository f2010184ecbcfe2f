/*
 * Tests the scripted terminal itself, since screen tests rely on it: key order, the simulated
 * clock, reading the grid back, and the counters. Expected texts include untouched cells, which
 * read as blanks with attribute 07.
 */
#include "runtime/screen/virtual_terminal.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/screen/keys.h"

namespace dk {
namespace {

TEST(VirtualTerminal, KeysComeInOrderAndCanBeSeenWaiting) {
  VirtualTerminal t;
  t.type({key::kDown, key::kEnter});
  t.type_text("ab");
  EXPECT_EQ(t.key_waiting(), key::kDown);
  // Two codes from type() and one for each byte of "ab"; peeking took none away.
  EXPECT_EQ(t.keys_left(), 4u);
  EXPECT_EQ(t.read_key(), key::kDown);
  EXPECT_EQ(t.read_key(), key::kEnter);
  EXPECT_EQ(t.key_waiting(), 'a');
  t.clear_keys();
  EXPECT_EQ(t.key_waiting(), key::kNone);
}

TEST(VirtualTerminal, EmptyQueueEndsTheScriptInsteadOfHanging) {
  VirtualTerminal t;
  t.advance_ms(5);
  EXPECT_EQ(t.read_key(250), key::kNone);
  EXPECT_EQ(t.monotonic_ms(), 255);
  // Only the timed read counts as waiting; the 5 ms from advance_ms() show in the clock alone.
  EXPECT_EQ(t.waited_ms(), 250);
  EXPECT_EQ(t.read_key(), key::kReject);
}

TEST(VirtualTerminal, ShowsTextAndAttributesOfRowsAndAreas) {
  VirtualTerminal t;
  t.put(2, 3, U'\u2554', 0x1F);
  t.put(2, 4, U'A', 0x70);
  t.put(3, 3, U'b', 0x07);
  t.put(26, 1, U'x', 0x07);  // off the grid: ignored
  t.put(1, 81, U'x', 0x07);
  EXPECT_EQ(t.text_at(2, 3, 2), "\u2554A");
  EXPECT_EQ(t.area_text(2, 3, 2, 3), "\u2554A \nb  ");
  EXPECT_EQ(t.attrs_at(2, 2, 3), "07 1F 70");
  EXPECT_EQ(t.row_text(2).size(), 79u + 3u);  // one three-byte character
  std::string dump = t.dump();
  // Twelve bytes: 1 for the empty first row, 7 for row two with its three-byte character, 4 for
  // row three.
  EXPECT_EQ(dump.substr(0, 12), "\n  \u2554A\n  b\n");
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 24);
}

TEST(VirtualTerminal, CountsBeepsRefreshesAndRawOutput) {
  VirtualTerminal t;
  t.beep();
  t.beep();
  t.refresh();
  t.write_raw("\x1b[?25l");
  t.suspend();
  EXPECT_TRUE(t.suspended());
  t.resume();
  EXPECT_FALSE(t.suspended());
  EXPECT_EQ(t.beeps(), 2);
  // One from refresh() and one from resume(), which counts as a repaint.
  EXPECT_EQ(t.refreshes(), 2);
  EXPECT_EQ(t.raw_output(), "\x1b[?25l");
  t.set_cursor(5, 7);
  t.show_cursor(false);
  EXPECT_EQ(t.cursor_row(), 5);
  EXPECT_EQ(t.cursor_col(), 7);
  EXPECT_FALSE(t.cursor_visible());
}

}  // namespace
}  // namespace dk
