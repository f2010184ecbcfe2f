#include "runtime/screen/screen_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace dk {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(CheckScreen, AcceptsAScreenThatFits) {
  static constexpr Choice kItems[] = {{.text = "1. Player", .row = 11, .col = 9},
                                      {.text = "X. Exit Program", .row = 21, .col = 35}};
  static constexpr Choice kYesNo[] = {{.text = "YES"}, {.text = "NO"}};
  static constexpr FieldLayout kFields[] = {
      {.kind = FieldKind::kMenu, .items = kItems},
      {.kind = FieldKind::kNumber, .row = 5, .col = 70, .mask = "zzzz,zz9.99"},
      {.kind = FieldKind::kPhone, .row = 6, .col = 67},
      {.kind = FieldKind::kOption, .row = 7, .col = 70, .items = kYesNo},
      {.kind = FieldKind::kListBox, .row = 6, .col = 2, .width = 78, .rows = 9, .row_lines = 2},
  };
  static constexpr TextLayout kTexts[] = {{.row = 25, .col = 1, .text = "\xFF\xB2\x50"},
                                        {.row = 1, .text = "TITLE", .centered = true}};
  static constexpr ScreenLayout kLayout{.texts = kTexts, .fields = kFields};
  EXPECT_THAT(CheckScreen(kLayout), IsEmpty());
}

TEST(CheckScreen, NamesWhatPassesTheWindow) {
  static constexpr Choice kYesNo[] = {{.text = "YES"}, {.text = "NO"}};
  static constexpr FieldLayout kFields[] = {
      {.kind = FieldKind::kText, .row = 2, .col = 15, .width = 7},     // one past column 20
      {.kind = FieldKind::kNumber, .row = 3, .col = 1, .mask = "xx"},  // no digit
      {.kind = FieldKind::kOption,
       .row = 4,
       .col = 11,
       .items = kYesNo},  // YES at 14..16, NO at 19..20: fits
      {.kind = FieldKind::kOption, .row = 4, .col = 14, .items = kYesNo},  // NO at 22..23 passes
      {.kind = FieldKind::kMenu},
  };
  static constexpr TextLayout kTexts[] = {{.row = 6, .col = 1, .text = "x"}};
  static constexpr ScreenLayout kLayout{.rows = 5, .cols = 20, .texts = kTexts, .fields = kFields};
  EXPECT_THAT(CheckScreen(kLayout), ElementsAre(HasSubstr("text 1: rows 6 to 6"),
                                              HasSubstr("field 1: columns 15 to 21 pass"),
                                              HasSubstr("field 2: mask \"xx\" has no digit"),
                                              HasSubstr("field 4 item 2: columns 22 to 23"),
                                              HasSubstr("field 5: a menu without items")));
}

TEST(CheckScreen, RefusesAWindowLargerThanTheScreen) {
  static constexpr ScreenLayout kLayout{.rows = 26};
  EXPECT_THAT(CheckScreen(kLayout), ElementsAre(HasSubstr("does not fit")));
  static constexpr ScreenLayout kLow{.rows = 10, .row = 20};
  EXPECT_THAT(CheckScreen(kLow), ElementsAre(HasSubstr("rows pass row 25")));
}

}  // namespace
}  // namespace dk
