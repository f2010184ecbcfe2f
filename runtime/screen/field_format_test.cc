/*
 * Checks the conversions between values and screen text in both directions, then storing into real
 * variables and expanding runs. The mask tests and the first two pattern tests loop over tables
 * and stream the failing case, so one bad row does not hide the others. Numbers in the tables are
 * scaled integers: 345 under "z9.99" stands for 3.45. The StoreField tests look at the variable
 * itself after each call, since a refusal must leave it unchanged.
 */
#include "runtime/screen/field_format.h"

#include <gtest/gtest.h>

#include "runtime/record/field_types.h"

namespace dk {
namespace {

// Commas add to the width but not to the digit counts: "zzz,zz9.99" is 10 wide with 6 integer
// digits and 2 decimals. ".999" covers a mask with no integer position at all.
TEST(NumberMask, TakesMasksApart) {
  struct Case {
    std::string_view mask;
    int int_digits, decimals;
    bool sign;
  } cases[] = {
      {"zz9", 3, 0, false},      {"zzz,zz9.99", 6, 2, false}, {"zzzz,zz9.99", 7, 2, false},
      {"-z,zz9.99", 4, 2, true}, {".999", 0, 3, false},       {"9", 1, 0, false},
  };
  for (const auto& c : cases) {
    NumberMask m = NumberMask::Parse(c.mask);
    EXPECT_EQ(m.int_digits, c.int_digits) << c.mask;
    EXPECT_EQ(m.decimals, c.decimals) << c.mask;
    EXPECT_EQ(m.sign, c.sign) << c.mask;
    EXPECT_EQ(m.width, static_cast<int>(c.mask.size())) << c.mask;
  }
}

// Covers blanked leading zeros and separators, the minus moving up to the first digit, and values
// that do not fit. The stars fill the mask's full width, so a screen column keeps its place.
TEST(NumberMask, FormatsThroughTheMask) {
  struct Case {
    std::string_view mask;
    int64_t scaled;
    std::string_view shown;
  } cases[] = {
      {"zz9", 0, "  0"},
      {"zz9", 7, "  7"},
      {"zz9", 250, "250"},
      {"zzz9", 1987, "1987"},
      {"z9", 5, " 5"},
      {"z9.99", 345, " 3.45"},
      {"zz9.99", 5, "  0.05"},
      {"zzz,zz9.99", 123456, "  1,234.56"},
      {"zzz,zz9.99", 99999, "    999.99"},
      {"zzzz,zz9.99", 999999999, "9999,999.99"},  // one separator in the mask
      {"-z,zz9.99", -500, "    -5.00"},
      {"-z,zz9.99", -999999, "-9,999.99"},
      {"-z,zz9.99", 123400, " 1,234.00"},
      {".999", 300, ".300"},
      {".999", 7, ".007"},
      {"9", 0, "0"},
      {"zz9", 1000, "***"},  // does not fit
      {"zz9", -1, "***"},    // no sign position
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatNumber(NumberMask::Parse(c.mask), c.scaled), c.shown)
        << c.mask << " " << c.scaled;
}

// Digits typed without a point are all integer digits: "1234567" is refused by a mask with six
// integer positions rather than read as 12345.67. Under ".999", "1.3" fails and "0.125" passes,
// because a leading zero takes no position.
TEST(NumberMask, ParsesOnlyWhatTheMaskHolds) {
  struct Case {
    std::string_view mask;
    std::string_view typed;
    std::optional<int64_t> scaled;
  } cases[] = {
      {"zz9", "42", 42},
      {"zz9", "  42 ", 42},
      {"zz9", "", 0},
      {"zz9", "1000", std::nullopt},
      {"zz9", "007", 7},             // leading zeros hold no digit positions
      {"zz9", "1.5", std::nullopt},  // no point in the mask
      {"zz9", "-1", std::nullopt},   // no sign in the mask
      {"zz9", "1a", std::nullopt},
      {"zz9.99", "12.5", 1250},
      {"zz9.99", "12.", 1200},
      {"zz9.99", ".05", 5},
      {"zz9.99", "1.234", std::nullopt},  // three decimals
      {"zzz,zz9.99", "1,234.56", 123456},
      {"zzz,zz9.99", "1234567", std::nullopt},
      {"-z,zz9.99", "-12.5", -1250},
      {"-z,zz9.99", "-", 0},
      {"-z,zz9.99", "1-2", std::nullopt},
      {".999", ".3", 300},
      {".999", "1.3", std::nullopt},
      {".999", "0.125", 125},
      {"9", "10", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseNumber(NumberMask::Parse(c.mask), c.typed), c.scaled)
        << c.mask << " '" << c.typed << "'";
}

TEST(Pattern, FormatsValues) {
  // DayNumber returns an optional; dereferencing it is fine only because the date is a real one.
  int32_t day = *DayNumber(2024, 3, 7);
  struct Case {
    FieldKind kind;
    int64_t value;
    std::string_view shown;
  } cases[] = {
      {FieldKind::kDate, day, " 3/07/2024"},
      {FieldKind::kDate, *DayNumber(1999, 12, 31), "12/31/1999"},
      {FieldKind::kDate, 0, "  /  /    "},
      {FieldKind::kHeight, 602, "6'02\""},
      {FieldKind::kHeight, 511, "5'11\""},
      {FieldKind::kHeight, 0, " '  \""},
      {FieldKind::kZip, 123456789, "12345-6789"},
      {FieldKind::kZip, 123450000, "12345-    "},
      {FieldKind::kZip, 21340000, "02134-    "},
      {FieldKind::kZip, 0, "     -    "},
      {FieldKind::kPhone, 3125551234, "(312) 555-1234"},
      {FieldKind::kPhone, 5551234, "(   ) 555-1234"},
      {FieldKind::kPhone, 0, "(   )    -    "},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatPattern(c.kind, c.value), c.shown) << c.value;
}

// Partly filled groups are refused, while a wholly blank optional group, such as the ZIP extension
// or the area code, is accepted. A single digit may stand anywhere in its group: "6'2 " with the
// closing mark reads as 602.
TEST(Pattern, ParsesAndRefusesImpossibleValues) {
  struct Case {
    FieldKind kind;
    std::string_view text;
    std::optional<int64_t> value;
  } cases[] = {
      {FieldKind::kDate, " 3/07/2024", *DayNumber(2024, 3, 7)},
      {FieldKind::kDate, "03/07/2024", *DayNumber(2024, 3, 7)},
      {FieldKind::kDate, "  /  /    ", 0},
      {FieldKind::kDate, "02/29/2023", std::nullopt},  // not a leap year
      {FieldKind::kDate, "02/29/2024", *DayNumber(2024, 2, 29)},
      {FieldKind::kDate, "13/01/2024", std::nullopt},
      {FieldKind::kDate, "01/32/2024", std::nullopt},
      {FieldKind::kDate, "01/01/24  ", std::nullopt},  // two-digit year
      {FieldKind::kDate, "01/  /2024", std::nullopt},  // partly typed
      {FieldKind::kDate, "01/01/1800", std::nullopt},  // before day 4
      {FieldKind::kHeight, "6'02\"", 602},
      {FieldKind::kHeight, "6'2 \"", 602},
      {FieldKind::kHeight, "5'11\"", 511},
      {FieldKind::kHeight, "5'12\"", std::nullopt},
      {FieldKind::kHeight, " '  \"", 0},
      {FieldKind::kZip, "12345-6789", 123456789},
      {FieldKind::kZip, "12345-    ", 123450000},
      {FieldKind::kZip, "1234 -    ", std::nullopt},
      {FieldKind::kZip, "     -6789", std::nullopt},
      {FieldKind::kZip, "12345-67  ", std::nullopt},
      {FieldKind::kPhone, "(312) 555-1234", 3125551234},
      {FieldKind::kPhone, "(   ) 555-1234", 5551234},
      {FieldKind::kPhone, "(31 ) 555-1234", std::nullopt},
      {FieldKind::kPhone, "(312) 555-12  ", std::nullopt},
      {FieldKind::kPhone, "(312) 5 5-1234", std::nullopt},  // a blank between digits
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParsePattern(c.kind, c.text), c.value) << "'" << c.text << "'";
}

TEST(Pattern, RoundTripsEveryShownValue) {
  // The value 11 is zero feet and eleven inches. It shows as 0'11", not as blanks, because only
  // the value 0 is blank.
  for (int64_t v : {int64_t{602}, int64_t{100}, int64_t{11}})
    EXPECT_EQ(ParsePattern(FieldKind::kHeight, FormatPattern(FieldKind::kHeight, v)), v);
  // These are the edges of the phone layout: 1 shows as "(   ) 000-0001", 10000000 is the smallest
  // value with an area code, "(001) 000-0000", and 9999999999 fills all ten slots.
  for (int64_t v : {int64_t{1}, int64_t{9999999999}, int64_t{10000000}})
    EXPECT_EQ(ParsePattern(FieldKind::kPhone, FormatPattern(FieldKind::kPhone, v)), v);
  // Steps of 997 days spread about eighty dates over different years, months and days without
  // trying each day.
  for (int32_t d = 4; d < 80000; d += 997)
    EXPECT_EQ(ParsePattern(FieldKind::kDate, FormatPattern(FieldKind::kDate, d)), d);
}

TEST(StoreField, NeverStoresWhatTheVariableCannotHold) {
  Decimal<3, 2> percent;
  ASSERT_TRUE(percent.set_scaled(1234));
  VarRef var = VarRef::Of(percent);
  FieldLayout mask_wider{.kind = FieldKind::kNumber, .mask = "zzzz9.99"};
  // 1000.00 passes the mask, which has four integer positions, but not the variable, which takes
  // three. The old 12.34 must still be there afterwards.
  EXPECT_EQ(StoreField(mask_wider, var, "1000.00"), StoreResult::kDoesNotFit);
  EXPECT_EQ(percent.scaled(), 1234);
  // The largest value the variable holds, so the limit is tested from both sides.
  EXPECT_EQ(StoreField(mask_wider, var, "999.99"), StoreResult::kStored);
  EXPECT_EQ(percent.scaled(), 99999);
  EXPECT_EQ(StoreField(mask_wider, var, "abc"), StoreResult::kInvalid);
  EXPECT_EQ(percent.scaled(), 99999);

  Short weight;
  VarRef w = VarRef::Of(weight);
  FieldLayout big{.kind = FieldKind::kNumber, .mask = "zzzzz9"};
  // The mask has six digit positions, so the refusal of 40000 comes from the variable.
  EXPECT_EQ(StoreField(big, w, "40000"), StoreResult::kDoesNotFit);
  EXPECT_EQ(StoreField(big, w, "215"), StoreResult::kStored);
  EXPECT_EQ(weight.get(), 215);
}

TEST(StoreField, AppliesUpperCaseAndLeftJustification) {
  String<10> name;
  VarRef var = VarRef::Of(name);
  FieldLayout layout{.kind = FieldKind::kText, .flags = FieldFlag::kUpper | FieldFlag::kLeftJustify};
  // The leading blanks go before the text is stored, and the variable pads the end to its ten
  // characters. Without the flags, the second store below keeps both the blanks and the small
  // letters.
  ASSERT_EQ(StoreField(layout, var, "  ruth jr "), StoreResult::kStored);
  EXPECT_EQ(name.raw(), "RUTH JR   ");
  FieldLayout plain{.kind = FieldKind::kText};
  ASSERT_EQ(StoreField(plain, var, "  ruth"), StoreResult::kStored);
  EXPECT_EQ(name.raw(), "  ruth    ");
}

TEST(StoreField, UpperCaseKnowsThePcAccentedLetters) {
  String<8> name;
  // The literals below are split after \xA4 and \xA5 because the next letter, e, is a hex digit
  // and would be read as part of the escape.
  VarRef var = VarRef::Of(name);
  FieldLayout layout{.kind = FieldKind::kText, .flags = FieldFlag::kUpper};
  // "ordóñez" in CP437: ó (A2) has no capital in the set and stays.
  ASSERT_EQ(StoreField(layout, var,
                       "ord\xA2\xA4"
                       "ez"),
            StoreResult::kStored);
  EXPECT_EQ(name.text(),
            "ORD\xA2\xA5"
            "EZ");
  // Here é (82) does have a capital in the set, É (90), so both are changed.
  ASSERT_EQ(StoreField(layout, var, "m\x82nd\x82z"), StoreResult::kStored);
  EXPECT_EQ(name.text(), "M\x90ND\x90Z");
}

TEST(ExpandRuns, ExpandsFfRunsOnly) {
  EXPECT_EQ(ExpandRuns("a\xFF"
                       "b\x03"
                       "c"),
            "abbbc");
  // The character is B2 and the count hex 50, which is 80. A byte above 127 is used as the
  // character to check that it is not taken for a count or a marker.
  EXPECT_EQ(ExpandRuns("\xFF\xB2\x50").size(), 80u);
  EXPECT_EQ(ExpandRuns("\xFF"
                       "x"),
            "\xFF"
            "x");  // an FF too near the end stays
  EXPECT_EQ(ExpandRuns("plain"), "plain");
}

}  // namespace
}  // namespace dk
