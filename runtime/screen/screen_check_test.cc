/*
 * Runs CheckScreen over constexpr layouts and compares the lines it returns with the faults
 * planted in them. ElementsAre fixes both the number and the order of the lines, so an extra
 * message fails a test as surely as a missing one. The later tests start from kForm, a framed form
 * that must pass by itself. With() swaps one of its lists for a faulty one, and the case table
 * names the single line that must come back.
 */
#include "runtime/screen/screen_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace dk {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Parts here reach the edges without passing them. The eleven-character mask at column 70 and the
// fourteen-character phone at column 67 both end at column 80. The option value counts as one
// character, so YES takes columns 73 to 75 and NO 78 to 79.
TEST(CheckScreen, AcceptsAScreenThatFits) {
  static constexpr Choice kItems[] = {{.text = "1. Player", .row = 11, .col = 9},
                                      {.text = "X. Exit Program", .row = 21, .col = 35}};
  static constexpr Choice kYesNo[] = {{.text = "YES"}, {.text = "NO"}};
  static constexpr FieldLayout kFields[] = {
      {.kind = FieldKind::kMenu, .items = kItems},
      {.kind = FieldKind::kNumber, .row = 5, .col = 70, .mask = "zzzz,zz9.99"},
      {.kind = FieldKind::kPhone, .row = 6, .col = 67},
      {.kind = FieldKind::kOption, .row = 7, .col = 70, .items = kYesNo},
      {.kind = FieldKind::kListBox, .row = 22, .col = 2, .width = 78, .rows = 1, .row_lines = 2},
  };
  // The three bytes stand for a run of 50 hex, that is 80 blocks, so this text fills row 25
  // exactly. The check has to measure the expanded run, not the bytes of the declaration.
  static constexpr TextLayout kTexts[] = {{.row = 25, .col = 1, .text = "\xFF\xB2\x50"},
                                          {.row = 1, .text = "TITLE", .centered = true}};
  static constexpr ScreenLayout kLayout{.texts = kTexts, .fields = kFields};
  EXPECT_THAT(CheckScreen(kLayout), IsEmpty());
}

// The window is 5 rows by 20 columns, so a part can pass it while still fitting the terminal.
// Field 3 is sound and must add no line. In field 4 the value at column 14 puts YES at 17 to 19,
// which fits, and NO at 22 to 23, so only item 2 is named.
TEST(CheckScreen, NamesWhatPassesTheWindow) {
  static constexpr Choice kYesNo[] = {{.text = "YES"}, {.text = "NO"}};
  static constexpr FieldLayout kFields[] = {
      {.kind = FieldKind::kText, .row = 2, .col = 15, .width = 7},     // one past column 20
      {.kind = FieldKind::kNumber, .row = 3, .col = 1, .mask = "xx"},  // no digit
      {.kind = FieldKind::kOption,
       .row = 4,
       .col = 11,
       .items = kYesNo},  // YES at 14..16, NO at 19..20: fits
      {.kind = FieldKind::kOption, .row = 5, .col = 14, .items = kYesNo},  // NO at 22..23 passes
      {.kind = FieldKind::kMenu},
  };
  static constexpr TextLayout kTexts[] = {{.row = 6, .col = 1, .text = "x"}};
  static constexpr ScreenLayout kLayout{.rows = 5, .cols = 20, .texts = kTexts, .fields = kFields};
  // The text's line is expected before those of the fields, although the window's text is declared
  // on the row below them all.
  EXPECT_THAT(CheckScreen(kLayout), ElementsAre(HasSubstr("text 1: rows 6 to 6"),
                                                HasSubstr("field 1: columns 15 to 21 pass"),
                                                HasSubstr("field 2: mask \"xx\" has no digit"),
                                                HasSubstr("field 4 item 2: columns 22 to 23"),
                                                HasSubstr("field 5: a menu without items")));
}

// A window can fail by its size alone, with 26 rows, or by its place: 10 rows from terminal row 20
// would end at row 29.
TEST(CheckScreen, RefusesAWindowLargerThanTheScreen) {
  static constexpr ScreenLayout kLayout{.rows = 26};
  EXPECT_THAT(CheckScreen(kLayout), ElementsAre(HasSubstr("does not fit")));
  static constexpr ScreenLayout kLow{.rows = 10, .row = 20};
  EXPECT_THAT(CheckScreen(kLow), ElementsAre(HasSubstr("rows pass row 25")));
}

// A small form in a framed window: a title on the top edge, a divider,
// prompts with their fields, a hidden field resting on a prompt.
constexpr BoxLayout kFrame[] = {
    {.row = 1, .col = 1, .rows = 8, .cols = 30, .style = BoxStyle::kDouble}};
// Both ends lie on the frame's sides, columns 1 and 30, and `joins` has the frame's own style.
// This is the one way a line may meet a frame.
constexpr LineLayout kDivider[] = {{.row = 6, .col = 1, .length = 30, .joins = BoxStyle::kDouble}};
// The title has seven characters, so centring in 30 columns puts it at 12 to 18, clear of the
// corners. It is text 1, which makes "Name:" text 2 in the messages expected below.
constexpr TextLayout kFormTexts[] = {{.row = 1, .text = " TITLE ", .centered = true},
                                     {.row = 3, .col = 3, .text = "Name:"},
                                     {.row = 4, .col = 3, .text = "Year:"}};
// The hidden field shares its place with "Name:" but shows nothing. The text field takes columns 9
// to 28 and so stops short of the frame at column 30.
constexpr FieldLayout kFormFields[] = {
    {.kind = FieldKind::kHidden, .row = 3, .col = 3},
    {.kind = FieldKind::kText, .row = 3, .col = 9, .width = 20},
    {.kind = FieldKind::kNumber, .row = 4, .col = 9, .mask = "zzz9"},
    {.kind = FieldKind::kPause, .row = 7, .col = 15}};
constexpr FieldLayout kFormDisplays[] = {
    {.kind = FieldKind::kText, .row = 5, .col = 3, .width = 26}};
constexpr ScreenLayout kForm{.rows = 8,
                             .cols = 30,
                             .boxes = kFrame,
                             .lines = kDivider,
                             .texts = kFormTexts,
                             .fields = kFormFields,
                             .displays = kFormDisplays};

TEST(CheckScreen, AcceptsTitlesDividersAndHiddenFieldsOnTexts) {
  EXPECT_THAT(CheckScreen(kForm), IsEmpty());
}

// Each layout below is kForm with one fault.
constexpr TextLayout kOnTheSide[] = {{.row = 3, .col = 1, .text = "Name:"}};
// "Name:" takes columns 3 to 7 and "Age" 5 to 7, so column 5 is the first they share, and that is
// the place reported.
constexpr TextLayout kOverwritten[] = {{.row = 3, .col = 3, .text = "Name:"},
                                       {.row = 3, .col = 5, .text = "Age"}};
// The bottom edge may carry a title only in columns 2 to 29; this one begins on the corner itself.
constexpr TextLayout kTitleOnTheCorner[] = {{.row = 8, .col = 1, .text = "TITLE"}};
// Columns 9 to 30 are still inside the window, so the frame is the only thing hit.
constexpr FieldLayout kPastTheEdge[] = {
    {.kind = FieldKind::kText, .row = 3, .col = 9, .width = 22}};
constexpr FieldLayout kOverlapping[] = {
    {.kind = FieldKind::kText, .row = 3, .col = 9, .width = 5},
    {.kind = FieldKind::kNumber, .row = 3, .col = 12, .mask = "z9"}};
// Columns 7 to 11 meet "Name:" only at its colon, in column 7.
constexpr FieldLayout kOnThePrompt[] = {{.kind = FieldKind::kText, .row = 3, .col = 7, .width = 5}};
// A date is ten characters wide, here columns 20 to 29. It stays off the frame, so the display at
// 3 to 28 is its only conflict.
constexpr FieldLayout kOnTheDisplay[] = {{.kind = FieldKind::kDate, .row = 5, .col = 20}};
constexpr FieldLayout kNoWidth[] = {{.kind = FieldKind::kText, .row = 2, .col = 3}};
// The first item takes columns 3 to 8 and the second starts at 6. Both belong to one field, hence
// the message about two of its places.
constexpr Choice kCrowdedItems[] = {{.text = "1. One", .row = 2, .col = 3},
                                    {.text = "2. Two", .row = 2, .col = 6}};
constexpr FieldLayout kCrowdedMenu[] = {{.kind = FieldKind::kMenu, .items = kCrowdedItems}};
constexpr Choice kYesNo[] = {{.text = "YES"}, {.text = "NO"}};
constexpr FieldLayout kOptionOnField[] = {
    {.kind = FieldKind::kOption, .row = 2, .col = 3, .items = kYesNo},  // YES 6..8, NO 11..12
    {.kind = FieldKind::kNumber, .row = 2, .col = 12, .mask = "9"}};
constexpr FieldLayout kMemoWithoutRows[] = {
    {.kind = FieldKind::kMemo, .row = 2, .col = 3, .width = 10}};
// The second box covers rows 7 to 8 and columns 20 to 30, so its own edges lie on the first
// frame's bottom and right side.
constexpr BoxLayout kCrossingBoxes[] = {
    {.row = 1, .col = 1, .rows = 8, .cols = 30, .style = BoxStyle::kDouble},
    {.row = 7, .col = 20, .rows = 2, .cols = 11}};
// The order counts: the blank area comes second and would wipe out the top edge already drawn.
constexpr BoxLayout kBlankedFrame[] = {
    {.row = 1, .col = 1, .rows = 8, .cols = 30, .style = BoxStyle::kDouble},
    {.row = 1, .col = 1, .rows = 2, .cols = 30, .style = BoxStyle::kNone, .fill = true}};
// The left end joins the frame at column 1 while the right one stops at column 20, so one end
// alone is at fault.
constexpr LineLayout kShortDivider[] = {
    {.row = 6, .col = 1, .length = 20, .joins = BoxStyle::kDouble}};
// It has the length of the good divider, but `joins` stays kNone, so its ends would overwrite the
// frame with plain line characters.
constexpr LineLayout kLooseLine[] = {{.row = 6, .col = 1, .length = 30}};

// The layout is taken by value, so kForm stays as it is for the next case. Its spans only point at
// their arrays, which must therefore outlive the copy; those used here have static storage.
ScreenLayout With(ScreenLayout layout, auto change) {
  change(layout);
  return layout;
}

TEST(CheckScreen, NamesWhatStandsOnAFrameOrOnAnotherPart) {
  struct Case {
    const char* what;
    ScreenLayout layout;
    const char* fault;
  };
  const Case cases[] = {
      {"a text on the frame's side", With(kForm, [](auto& l) { l.texts = kOnTheSide; }),
       "text 1 stands on the frame of box 1 at row 3, column 1"},
      {"a text written over another", With(kForm, [](auto& l) { l.texts = kOverwritten; }),
       "text 2 is written over text 1 at row 3, column 5"},
      {"a title that reaches a corner", With(kForm, [](auto& l) { l.texts = kTitleOnTheCorner; }),
       "text 1 stands on the frame of box 1"},
      {"a field that runs onto the frame", With(kForm, [](auto& l) { l.fields = kPastTheEdge; }),
       "field 1 stands on the frame of box 1 at row 3, column 30"},
      {"a box across the frame", With(kForm, [](auto& l) { l.boxes = kCrossingBoxes; }),
       "box 2 stands across the frame of box 1"},
      {"a blank area drawn over the frame", With(kForm, [](auto& l) { l.boxes = kBlankedFrame; }),
       "box 2 stands across the frame of box 1"},
      {"a divider that ends inside the box", With(kForm, [](auto& l) { l.lines = kShortDivider; }),
       "line 1: its end at row 6, column 20 joins no frame"},
      {"a line that does not join the frame it meets",
       With(kForm, [](auto& l) { l.lines = kLooseLine; }), "line 1 crosses the frame of box 1"},
      {"two fields on the same characters", With(kForm, [](auto& l) { l.fields = kOverlapping; }),
       "field 1 and field 2 overlap at row 3, column 12"},
      {"a field on its prompt", With(kForm, [](auto& l) { l.fields = kOnThePrompt; }),
       "field 1 covers text 2 at row 3, column 7"},
      {"a field on a display", With(kForm, [](auto& l) { l.fields = kOnTheDisplay; }),
       "field 1 and display 1 overlap at row 5, column 20"},
      {"menu items on each other", With(kForm, [](auto& l) { l.fields = kCrowdedMenu; }),
       "field 1: two of its places overlap at row 2, column 6"},
      {"option items laid out over the next field",
       With(kForm, [](auto& l) { l.fields = kOptionOnField; }),
       "field 1 and field 2 overlap at row 2, column 12"},
      {"a text field without width or variable", With(kForm, [](auto& l) { l.fields = kNoWidth; }),
       "field 1: a text field needs a width or a variable"},
      {"a memo without rows", With(kForm, [](auto& l) { l.fields = kMemoWithoutRows; }),
       "field 1: a memo needs width and rows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One matcher means exactly one line, so each replacement must avoid side effects such as a
    // second overlap. The trace above tells which case failed.
    EXPECT_THAT(CheckScreen(c.layout), ElementsAre(HasSubstr(c.fault)));
  }
}

// A blank area drawn before a frame is the frame's background.
TEST(CheckScreen, TakesABlankAreaDrawnFirstAsBackground) {
  // The two boxes cover the same rectangle, and only their order differs in kind from
  // kBlankedFrame: here the frame is drawn last and stays whole.
  static constexpr BoxLayout kBoxes[] = {
      {.row = 1, .col = 1, .rows = 8, .cols = 30, .style = BoxStyle::kNone, .fill = true},
      {.row = 1, .col = 1, .rows = 8, .cols = 30, .style = BoxStyle::kDouble}};
  EXPECT_THAT(CheckScreen(With(kForm, [](auto& l) { l.boxes = kBoxes; })), IsEmpty());
}

}  // namespace
}  // namespace dk
