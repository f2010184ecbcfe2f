/*
 * Opens constant screen layouts through Screens on a VirtualTerminal and checks the characters,
 * colours, cursor and keys that result. Drawing calls take places relative to the open screen,
 * while vt.text_at and vt.attr_at read absolute terminal cells, so the expected numbers include
 * the offset of the window's corner. A test opens its layout before it draws, except where drawing
 * without a screen is the subject. The layout tables are static constexpr, so they outlive the
 * Screens object that works from them.
 */
#include "runtime/screen/screens.h"

#include <gtest/gtest.h>

#include "runtime/screen/cp437.h"
#include "runtime/screen/virtual_terminal.h"

namespace dk {
namespace {

// Turns a CP437 byte into the UTF-8 form that text_at gives for a cell, so expectations can name
// box glyphs by their CP437 code.
std::string G(unsigned char byte) { return Utf8(Cp437ToUnicode(byte)); }

// Gives each test a new terminal and a new Screens on it. vt must stay declared before s: members
// are built in order and destroyed in reverse, and s is constructed from vt.
class ScreensTest : public ::testing::Test {
 protected:
  VirtualTerminal vt;
  Screens s{vt};
};

TEST_F(ScreensTest, CloseRestoresWhatLayUnderTheWindow) {
  static constexpr TextLayout kBackTexts[] = {{.row = 12,
                                             .col = 1,
                                             .text = "\xFF"
                                                     "#"
                                                     "\x50"}};
  static constexpr ScreenLayout kBack{.base = 0x1F, .texts = kBackTexts};
  static constexpr TextLayout kWinTexts[] = {{.row = 1, .col = 1, .text = "WINDOW"}};
  static constexpr ScreenLayout kWin{.rows = 5, .cols = 20, .base = 0x4E, .texts = kWinTexts};

  s.open(kBack);
  // A place other than the terminal's initial 1, 1, so that its return after close can be told
  // from a mere reset.
  s.set_cursor(3, 4);
  std::string before = vt.dump();
  Attr attr_before = vt.attr_at(12, 40);

  s.open(kWin);
  // A 5 by 20 window is centred: rows 11 to 15, columns 31 to 50.
  EXPECT_EQ(vt.text_at(11, 31, 6), "WINDOW");
  // Columns 30 to 51 take in one background cell on either side of the window: it blanks its own
  // 20 columns and no more.
  EXPECT_EQ(vt.text_at(12, 30, 22), "#" + std::string(20, ' ') + "#");
  EXPECT_EQ(vt.attr_at(12, 31), 0x4E);
  EXPECT_EQ(s.color(), 0x4E);
  // Cursor and colour are changed inside the window on purpose. After close the cursor must be
  // visible again, and the colour must be 0x1F of the screen below, not 0x20 or 0x4E.
  s.hide_cursor();
  s.set_color(0x20);

  s.close();
  EXPECT_EQ(vt.dump(), before);
  EXPECT_EQ(vt.attr_at(12, 40), attr_before);
  EXPECT_EQ(vt.cursor_row(), 3);
  EXPECT_EQ(vt.cursor_col(), 4);
  EXPECT_TRUE(vt.cursor_visible());
  EXPECT_EQ(s.color(), 0x1F);
  EXPECT_EQ(s.depth(), 1);
}

TEST_F(ScreensTest, WindowsAtAPlaceDrawRelativeToTheirCorner) {
  static constexpr TextLayout kTexts[] = {
      {.row = 2, .col = 3, .text = "ab"},
      {.row = 3, .text = "MID", .centered = true},
      {.row = 4,
       .col = 1,
       .text = "\xFF"
               "="
               "\x0A",
       .attr = 0x0C,
       .repeat = 2},
  };
  // Covers rows 5 to 10 and columns 20 to 29. A place inside maps by adding the corner and taking
  // off one: 2, 3 becomes row 5 + 2 - 1 = 6, column 20 + 3 - 1 = 22.
  static constexpr ScreenLayout kWin{
      .rows = 6, .cols = 10, .row = 5, .col = 20, .base = 0x30, .texts = kTexts};
  s.open(kWin);
  EXPECT_EQ(vt.text_at(6, 22, 2), "ab");
  // Three letters in ten columns leave seven blanks, and the odd one goes to the right.
  EXPECT_EQ(vt.text_at(7, 20, 10), "   MID    ");
  EXPECT_EQ(vt.text_at(8, 20, 11), std::string(10, '=') + " ");  // cut at the window's edge
  EXPECT_EQ(vt.text_at(9, 20, 10), std::string(10, '='));
  EXPECT_EQ(vt.attr_at(8, 25), 0x0C);
  EXPECT_EQ(vt.attr_at(6, 22), 0x30);  // colour 0 is the base colour
  // Window column 8 is terminal column 27, so three letters fit up to the edge at 29; the fourth
  // cell read lies outside the window.
  s.text(1, 8, "TOOLONG");
  EXPECT_EQ(vt.text_at(5, 27, 4), "TOO ");
}

TEST_F(ScreensTest, BoxesAndDividersJoinWithTees) {
  static constexpr BoxLayout kBoxes[] = {
      {.row = 1, .col = 1, .rows = 25, .cols = 80, .style = BoxStyle::kSingle},
      {.row = 8, .col = 10, .rows = 4, .cols = 6, .style = BoxStyle::kDouble}};
  // Lengths count both end cells: the vertical line covers rows 1 to 6 and ends on the divider at
  // row 6, and the short divider covers columns 10 to 15, the full width of the double box.
  static constexpr LineLayout kLines[] = {
      {.row = 6, .col = 1, .length = 80, .joins = BoxStyle::kSingle},
      {.row = 9, .col = 10, .length = 6, .style = BoxStyle::kSingle, .joins = BoxStyle::kDouble},
      {.row = 1, .col = 40, .length = 6, .vertical = true, .joins = BoxStyle::kSingle},
  };
  static constexpr ScreenLayout kScreen{.base = 0x0B, .boxes = kBoxes, .lines = kLines};
  s.open(kScreen);
  EXPECT_EQ(vt.text_at(1, 1, 1), G(0xDA));
  EXPECT_EQ(vt.text_at(1, 80, 1), G(0xBF));
  EXPECT_EQ(vt.text_at(25, 1, 1), G(0xC0));
  EXPECT_EQ(vt.text_at(25, 80, 1), G(0xD9));
  EXPECT_EQ(vt.text_at(6, 1, 3), G(0xC3) + G(0xC4) + G(0xC4));
  EXPECT_EQ(vt.text_at(6, 80, 1), G(0xB4));
  EXPECT_EQ(vt.text_at(1, 40, 1), G(0xC2));  // vertical line from the top frame
  // The vertical line meets the divider from above and stops there, so the cell is a tee and not a
  // cross.
  EXPECT_EQ(vt.text_at(6, 40, 1), G(0xC1));
  EXPECT_EQ(vt.text_at(3, 40, 1), G(0xB3));
  EXPECT_EQ(vt.text_at(8, 10, 2), G(0xC9) + G(0xCD));
  EXPECT_EQ(vt.text_at(11, 15, 1), G(0xBC));
  EXPECT_EQ(vt.text_at(9, 10, 1), G(0xC7));  // single divider in a double frame
  EXPECT_EQ(vt.text_at(9, 15, 1), G(0xB6));
  EXPECT_EQ(vt.text_at(10, 10, 1), G(0xBA));
  EXPECT_EQ(vt.attr_at(6, 1), 0x0B);
}

TEST_F(ScreensTest, FilledBoxesAndBlankAreasUseTheirColours) {
  // With no frame style the box is an area filled with its colour: rows 2 to 24 and columns 2 to
  // 79, leaving a border one cell wide in the base colour.
  static constexpr BoxLayout kBoxes[] = {
      {.row = 2, .col = 2, .rows = 23, .cols = 78, .style = BoxStyle::kNone, .attr = 0x1D}};
  static constexpr ScreenLayout kScreen{.base = 0x07, .boxes = kBoxes};
  s.open(kScreen);
  EXPECT_EQ(vt.attr_at(2, 2), 0x1D);
  EXPECT_EQ(vt.attr_at(24, 79), 0x1D);
  EXPECT_EQ(vt.attr_at(1, 1), 0x07);
  EXPECT_EQ(vt.attr_at(25, 80), 0x07);

  s.text(5, 5, "XXXX");
  // Foreground 14 on background 4 packs to 0x4E. blank fills with this current colour, not with
  // the box colour already there.
  s.set_colors(14, 4);
  s.blank(5, 6, 1, 2);
  EXPECT_EQ(vt.text_at(5, 5, 4), "X  X");
  EXPECT_EQ(vt.attr_at(5, 6), 0x4E);
  s.reset_colors();
  EXPECT_EQ(s.color(), 0x07);
}

TEST_F(ScreensTest, ScrollMovesCharactersAndColoursBothWays) {
  static constexpr ScreenLayout kScreen{};
  s.open(kScreen);
  // Puts 1 to 4 on rows 2 to 5, each in the attribute of the same number, so a moved cell is known
  // by both character and colour.
  for (int r = 1; r <= 4; ++r)
    s.text(r + 1, 1, std::string(1, static_cast<char>('0' + r)), static_cast<Attr>(r));
  // Rows vacated by a scroll are filled in the current colour, which is why it differs from the
  // four above.
  s.set_color(0x70);
  s.scroll(2, 1, 4, 3, 1);  // rows 2..5 up by one
  EXPECT_EQ(vt.text_at(2, 1, 1), "2");
  EXPECT_EQ(vt.attr_at(2, 1), 2);
  EXPECT_EQ(vt.text_at(4, 1, 1), "4");
  EXPECT_EQ(vt.text_at(5, 1, 1), " ");
  EXPECT_EQ(vt.attr_at(5, 1), 0x70);
  // Rows 2 to 5 now hold 2, 3, 4 and a blank. Two rows down puts 2 and 3 on rows 4 and 5, and the
  // 4 is pushed out of the area.
  s.scroll(2, 1, 4, 3, -2);  // and down by two
  EXPECT_EQ(vt.text_at(2, 1, 1), " ");
  EXPECT_EQ(vt.text_at(3, 1, 1), " ");
  EXPECT_EQ(vt.text_at(4, 1, 1), "2");
  EXPECT_EQ(vt.text_at(5, 1, 1), "3");
  EXPECT_EQ(vt.text_at(1, 1, 1), " ");  // outside the area: untouched
}

TEST_F(ScreensTest, AWindowReachingPastTheTerminalIsCutNotOverrun) {
  // Asks for rows 20 to 29 and columns 70 to 89, of which rows 20 to 25 and columns 70 to 80
  // exist.
  static constexpr ScreenLayout kLow{.rows = 10, .cols = 20, .row = 20, .col = 70, .base = 0x4F};
  s.open(kLow);
  // Window row 6 is terminal row 25, where 11 of the 16 letters fit.
  s.text(6, 1, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(vt.text_at(25, 70, 11), "ABCDEFGHIJK");
  s.scroll(1, 1, 10, 20, 1);
  EXPECT_EQ(vt.text_at(24, 70, 11), "ABCDEFGHIJK");
  // The letters on row 24 would land on row 27, below the terminal; row 24 takes the blanks of row
  // 21.
  s.scroll(1, 1, 10, 20, -3);
  EXPECT_EQ(vt.text_at(24, 70, 3), "   ");
  s.close();
  EXPECT_EQ(vt.attr_at(25, 80), 0x07);
}

TEST_F(ScreensTest, WithNoScreenOpenDrawingGoesToTheWholeTerminal) {
  EXPECT_EQ(s.depth(), 0);
  s.set_colors(7, 0);
  s.blank(1, 1, 25, 80);
  s.text(25, 75, "EDGE!!");
  EXPECT_EQ(vt.text_at(25, 75, 6), "EDGE!!");
  s.set_colors(15, 1);
  // (80 - 5) / 2 = 37 columns stay free on the left, so the word starts at column 38.
  s.center(12, "HELLO");
  EXPECT_EQ(vt.text_at(12, 38, 5), "HELLO");
  EXPECT_EQ(vt.attr_at(12, 38), 0x1F);
  s.reset_colors();
  EXPECT_EQ(s.color(), 0x07);
  EXPECT_EQ(s.key(), 0);
  EXPECT_EQ(s.field_count(), 0);
}

TEST_F(ScreensTest, DisplaysShowTheirVariablesAndAreNotWorked) {
  static constexpr Choice kYesNo[] = {{.text = "YES"}, {.text = "NO"}};
  // Displays are numbered from 1 in table order, apart from the fields, so the pause field is
  // still field 1.
  static constexpr FieldLayout kDisplays[] = {
      {.kind = FieldKind::kText, .row = 5, .col = 26, .width = 30, .attr = 0x1E},
      {.kind = FieldKind::kNumber, .row = 8, .col = 11, .mask = "zzz9"},
      {.kind = FieldKind::kOption, .row = 9, .col = 11, .items = kYesNo},
      {.kind = FieldKind::kDate, .row = 10, .col = 11},
  };
  static constexpr FieldLayout kFields[] = {{.kind = FieldKind::kPause, .row = 1, .col = 1}};
  static constexpr ScreenLayout kLayout{.fields = kFields, .displays = kDisplays};
  std::string message = "     Record will be Added";
  Short year;
  year = 1957;
  String<1> flag;
  flag = "Y";
  Long day;
  day = *DayNumber(1957, 10, 4);
  s.open(kLayout);
  // The binding holds the variable's address: after message changes, show_display(1) is enough and
  // no new binding is needed.
  s.bind_display(1, VarRef::Of(message, 30));
  s.bind_display(2, VarRef::Of(year));
  s.bind_display(3, VarRef::Of(flag));
  s.bind_display(4, VarRef::Of(day));
  s.show();
  EXPECT_EQ(vt.text_at(5, 26, 30), "     Record will be Added     ");
  EXPECT_EQ(vt.attr_at(5, 26), 0x1E);
  EXPECT_EQ(vt.text_at(8, 11, 4), "1957");
  EXPECT_EQ(vt.text_at(9, 11, 8), "Y       ");  // the value, not the items
  EXPECT_EQ(vt.text_at(10, 11, 10), "10/04/1957");
  message = "CREATES DUPLICATE ENTRY";
  s.show_display(1);
  EXPECT_EQ(vt.text_at(5, 26, 30), "CREATES DUPLICATE ENTRY       ");
  // Accept works the one field; the displays are never visited.
  vt.type('k');
  EXPECT_EQ(s.accept(), 'k');
  EXPECT_EQ(s.field(), 1);
}

TEST_F(ScreensTest, KeyboardAndClockComeFromTheTerminal) {
  // Hundredths of a second: 45123.45 seconds, or 12:32:03.45.
  vt.set_time_of_day(4512345);
  EXPECT_EQ(s.time_of_day(), 4512345);
  EXPECT_EQ(s.key_waiting(), 0);
  vt.type('A');
  EXPECT_EQ(s.key_waiting(), 'A');
  EXPECT_EQ(vt.keys_left(), 1u);  // not taken
  s.beep();
  EXPECT_EQ(vt.beeps(), 1);
}

}  // namespace
}  // namespace dk
