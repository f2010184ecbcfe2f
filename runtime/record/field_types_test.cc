/*
 * Checks that the record field types put the expected bytes into a record and read the same values
 * back. Packed decimals are tried through three routes: set refuses a value that does not fit,
 * set_clamped stores the nearest end of the range, and ScaleDecimal only computes the scaled
 * integer. The date tests convert between day numbers, calendar dates and text, with 0 as the
 * number for no date. The string and integer tests compare the raw storage as well as the decoded
 * value. No state is shared between tests, so their order does not matter.
 */
#include "runtime/record/field_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace dk {
namespace {

// Widening each byte to int lets the result compare with plain lists of ints, and a failure prints
// numbers instead of characters.
template <size_t N>
std::vector<int> Bytes(const std::array<unsigned char, N>& b) {
  return std::vector<int>(b.begin(), b.end());
}

// ---- Packed decimal ----------------------------------------------------------

// Every DECIMAL shape the data files use, with its size in bytes.
TEST(Decimal, SizesOfEveryShapeInUse) {
  // The size is one half-byte per digit plus one for the sign, two to a byte: DECIMAL(7,2) has 9
  // digits, so 10 half-bytes make 5 bytes.
  EXPECT_EQ(sizeof(Decimal<3, 0>), 2u);
  EXPECT_EQ(sizeof(Decimal<0, 3>), 2u);
  EXPECT_EQ(sizeof(Decimal<3, 2>), 3u);
  EXPECT_EQ(sizeof(Decimal<5, 2>), 4u);
  EXPECT_EQ(sizeof(Decimal<7, 2>), 5u);
  EXPECT_EQ(sizeof(Decimal<11, 0>), 6u);
  // An alignment of 1 lets a field lie at any offset of a record without padding before it.
  EXPECT_EQ(alignof(Decimal<7, 2>), 1u);
}

struct DecimalCase {
  int i, d;
  // The value times 10 to the power d: -12345 with d = 2 stands for -123.45.
  int64_t scaled;
  std::vector<int> bytes;  // sign half-byte first, digits right-aligned
};

// GoogleTest finds this overload by the argument type and uses it to describe a failing case.
void PrintTo(const DecimalCase& c, std::ostream* os) {
  *os << "DECIMAL(" << c.i << "," << c.d << ") " << c.scaled;
}

class DecimalBytesTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalBytesTest, EncodesExactlyAndDecodesBack) {
  const DecimalCase& c = GetParam();
  const int n = DecimalBytes(c.i, c.d);
  // This check stops the test on a mismatch, because the steps below rely on a buffer of the
  // expected length.
  ASSERT_EQ(static_cast<size_t>(n), c.bytes.size());
  // The 0xEE filling makes a byte that the encoder leaves unwritten show up, even where the
  // expected byte is zero.
  std::vector<unsigned char> buf(static_cast<size_t>(n), 0xEE);
  ASSERT_TRUE(EncodeDecimal(buf.data(), c.i, c.d, c.scaled));
  EXPECT_EQ(std::vector<int>(buf.begin(), buf.end()), c.bytes);
  EXPECT_EQ(DecodeDecimal(buf.data(), n), c.scaled);
}

// The sign half-byte is 0 for plus and 8 for minus. For -12345 in DECIMAL(5,2) the half-bytes are
// 8 and then 0012345, which gives 80 01 23 45.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DecimalBytesTest,
    ::testing::Values(
        // DECIMAL(5,2): 4 bytes, sign and 7 digits.
        DecimalCase{5, 2, 0, {0x00, 0x00, 0x00, 0x00}},
        DecimalCase{5, 2, 12345, {0x00, 0x01, 0x23, 0x45}},
        DecimalCase{5, 2, -12345, {0x80, 0x01, 0x23, 0x45}},
        DecimalCase{5, 2, 9999999, {0x09, 0x99, 0x99, 0x99}},
        DecimalCase{5, 2, -9999999, {0x89, 0x99, 0x99, 0x99}},
        DecimalCase{5, 2, -1, {0x80, 0x00, 0x00, 0x01}},
        // DECIMAL(0,3): 2 bytes, sign and 3 digits (averages).
        DecimalCase{0, 3, 345, {0x03, 0x45}}, DecimalCase{0, 3, 999, {0x09, 0x99}},
        DecimalCase{0, 3, -7, {0x80, 0x07}}, DecimalCase{0, 3, 0, {0x00, 0x00}},
        // DECIMAL(11,0): 6 bytes, sign and 11 digits (telephone numbers).
        DecimalCase{11, 0, 6175551234, {0x00, 0x61, 0x75, 0x55, 0x12, 0x34}},
        DecimalCase{11, 0, 99999999999, {0x09, 0x99, 0x99, 0x99, 0x99, 0x99}},
        DecimalCase{11, 0, -99999999999, {0x89, 0x99, 0x99, 0x99, 0x99, 0x99}},
        // DECIMAL(3,0): weights, jersey and issue numbers.
        DecimalCase{3, 0, 215, {0x02, 0x15}}, DecimalCase{3, 0, -999, {0x89, 0x99}},
        // DECIMAL(3,2): earned run average and condition percentage.
        DecimalCase{3, 2, 345, {0x00, 0x03, 0x45}}, DecimalCase{3, 2, 99999, {0x09, 0x99, 0x99}},
        // DECIMAL(7,2): prices and values.
        DecimalCase{7, 2, 123456789, {0x01, 0x23, 0x45, 0x67, 0x89}},
        DecimalCase{7, 2, -999999999, {0x89, 0x99, 0x99, 0x99, 0x99}}));

TEST(Decimal, ValueOutOfRangeIsRefusedAndFieldUnchanged) {
  Decimal<5, 2> f;
  ASSERT_TRUE(f.set(123.45));
  const auto before = Bytes(f.bytes);
  // The value 99999.995 is below 100000 but rounds to 100000.00, which needs an eighth digit, so
  // the range must be judged after rounding.
  struct {
    double v;
  } cases[] = {{100000.0}, {-100000.0}, {99999.995}, {1e300}, {-1e300}};
  for (const auto& c : cases) {
    EXPECT_FALSE(f.set(c.v)) << c.v;
    EXPECT_EQ(Bytes(f.bytes), before) << c.v;
  }
  EXPECT_FALSE(f.set(std::nan("")));
  EXPECT_FALSE(f.set(std::numeric_limits<double>::infinity()));
  // The seven digits of DECIMAL(5,2) end at 9999999, so this is the first scaled value that does
  // not fit.
  EXPECT_FALSE(f.set_scaled(10000000));
  EXPECT_FALSE(f.set_scaled(-10000000));
  EXPECT_EQ(Bytes(f.bytes), before);
  EXPECT_DOUBLE_EQ(f.value(), 123.45);

  Decimal<0, 3> avg;
  ASSERT_TRUE(avg.set(0.25));
  EXPECT_FALSE(avg.set(0.9995)) << "rounds to 1.000, which has an integer digit";
  EXPECT_FALSE(avg.set(1.0));
  // The 0.25 stored first is still there as 250 after both refusals.
  EXPECT_EQ(avg.scaled(), 250);
}

TEST(Decimal, LargestAndSmallestValuesFit) {
  Decimal<5, 2> f;
  ASSERT_TRUE(f.set(99999.99));
  EXPECT_EQ(f.scaled(), 9999999);
  ASSERT_TRUE(f.set(-99999.99));
  EXPECT_EQ(f.scaled(), -9999999);
  Decimal<11, 0> phone;
  // Eleven digits need more than 32 bits, yet stay below 2 to the 53rd, so the double holds this
  // number exactly.
  ASSERT_TRUE(phone.set(99999999999.0));
  EXPECT_EQ(phone.scaled(), 99999999999);
  Decimal<0, 3> avg;
  ASSERT_TRUE(avg.set(0.999));
  EXPECT_EQ(avg.scaled(), 999);
  ASSERT_TRUE(avg.set(-0.999));
  EXPECT_EQ(avg.scaled(), -999);
}

// Binary doubles hold 0.125 exactly, so scaling gives a true tie at 12.5. Rounding half to even
// would give 12 here; the field must give 13, and -13 for the negative value.
TEST(Decimal, RoundsHalfAwayFromZero) {
  struct {
    double v;
    int64_t scaled;
  } cases[] = {{0.125, 13}, {-0.125, -13}, {2.5, 250}, {0.004, 0}, {-0.004, 0}, {1.994, 199}};
  for (const auto& c : cases) {
    Decimal<3, 2> f;
    ASSERT_TRUE(f.set(c.v)) << c.v;
    EXPECT_EQ(f.scaled(), c.scaled) << c.v;
  }
}

// Clamping never refuses: 999.995 rounds to 100000, one past the end, and is stored as 99999.
// Infinities go to the end of their sign, while NaN has no nearest end and becomes 0.
TEST(Decimal, ClampsToTheRangeOfTheField) {
  // DECIMAL(3,2) holds -999.99 to 999.99.
  struct {
    double v;
    int64_t scaled;
  } cases[] = {
      {12.34, 1234},
      {999.994, 99999},
      {999.995, 99999},
      {1234.5, 99999},
      {-1234.5, -99999},
      {1e30, 99999},
      {-1e30, -99999},
      {std::numeric_limits<double>::infinity(), 99999},
      {-std::numeric_limits<double>::infinity(), -99999},
      {std::nan(""), 0},
  };
  for (const auto& c : cases) {
    // A new field per case keeps the value of one case from hiding a call that stored nothing in
    // the next.
    Decimal<3, 2> f;
    f.set_clamped(c.v);
    EXPECT_EQ(f.scaled(), c.scaled) << c.v;
  }
}

// Shapes wider than any field serve to see how far a value is out of range.
TEST(Decimal, ScalingInAWideShapeKeepsLargeValues) {
  // The 18 extra integer digits take the field's own limit out of play, so 123456.7 is simply
  // rounded to 123457.
  EXPECT_EQ(ScaleDecimal(1234.567, 5 + 18, 2), 123457);
  EXPECT_EQ(ScaleDecimal(-1e15, 7 + 18, 2), -100000000000000000);
  // Scaled by 100 this is 1e22: it fits the 25 digits of the shape, but int64_t ends near 9.2e18.
  EXPECT_EQ(ScaleDecimal(1e20, 7 + 18, 2), std::nullopt) << "beyond int64_t";
  EXPECT_EQ(ScaleDecimal(1234.567, 3, 2), std::nullopt) << "beyond DECIMAL(3,2)";
}

TEST(Decimal, DamagedHalfBytesReadAsNine) {
  // The half-bytes are 0, A, F and B: a plus sign and three digits above 9, each of which reads as
  // 9.
  const unsigned char damaged[] = {0x0A, 0xFB};
  EXPECT_EQ(DecodeDecimal(damaged, 2), 999);
}

// ---- Dates -------------------------------------------------------------------

struct DateCase {
  int year, month, day;
  // Days are counted so that 01/01/1801 is 4; 03/01/1801 is then 4 + 31 + 28 = 63.
  int32_t number;
  // Compared with the output of DateText as well as parsed, so it must have two-digit months and
  // days.
  const char* text;
};

TEST(Dates, DayNumbersOfKnownDates) {
  // Day numbers counted independently of the code under test.
  const DateCase cases[] = {
      {1801, 1, 1, 4, "01/01/1801"},        {1801, 3, 1, 63, "03/01/1801"},
      {1801, 12, 31, 368, "12/31/1801"},    {1900, 2, 28, 36221, "02/28/1900"},
      {1900, 3, 1, 36222, "03/01/1900"},    {2000, 2, 29, 72746, "02/29/2000"},
      {2000, 3, 1, 72747, "03/01/2000"},    {1992, 7, 15, 69961, "07/15/1992"},
      {2099, 12, 31, 109211, "12/31/2099"}, {9999, 12, 31, 2994626, "12/31/9999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DayNumber(c.year, c.month, c.day), c.number);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(DateOf(c.number), (Ymd{c.year, c.month, c.day}));
    EXPECT_EQ(DateText(c.number), c.text);
    EXPECT_EQ(ParseDate(c.text), c.number);
  }
}

// Walks the range one day number at a time, checking that each number converts to a date and back
// and that the date directly follows the one before. The assertions stop at the first broken day
// instead of reporting each later one.
TEST(Dates, EveryDayFrom1801To2099FollowsTheCalendar) {
  const int32_t first = *DayNumber(1801, 1, 1);
  const int32_t last = *DayNumber(2099, 12, 31);
  Ymd prev = *DateOf(first);
  for (int32_t n = first + 1; n <= last; ++n) {
    auto ymd = DateOf(n);
    ASSERT_TRUE(ymd) << n;
    ASSERT_EQ(DayNumber(ymd->year, ymd->month, ymd->day), n);
    // The next calendar day: day + 1, or the 1st of the next month / year.
    const bool same_month = ymd->year == prev.year && ymd->month == prev.month;
    if (same_month) {
      ASSERT_EQ(ymd->day, prev.day + 1) << n;
    } else {
      ASSERT_EQ(ymd->day, 1) << n;
      ASSERT_TRUE(ymd->month == prev.month + 1 || (ymd->month == 1 && prev.month == 12)) << n;
      // A month may end only where its next day does not exist: 1 March 1900 may follow 28
      // February because 29 February 1900 is not valid.
      ASSERT_FALSE(ValidDate(prev.year, prev.month, prev.day + 1)) << n;
    }
    prev = *ymd;
  }
  // With the known day numbers this is 109211 - 4 + 1 = 109208, and 299 * 365 + 73 gives the same.
  EXPECT_EQ(last - first + 1, 299 * 365 + 73) << "74 leap days 1804..2096, less 1900";
}

// Century years are leap years only when 400 divides them, so 2000 has a 29 February while 1900
// and 2100 have none.
TEST(Dates, LeapDays) {
  EXPECT_FALSE(ValidDate(1900, 2, 29));
  EXPECT_TRUE(ValidDate(2000, 2, 29));
  EXPECT_TRUE(ValidDate(1804, 2, 29));
  EXPECT_FALSE(ValidDate(1801, 2, 29));
  EXPECT_FALSE(ValidDate(2100, 2, 29));
  EXPECT_EQ(*DayNumber(2000, 3, 1) - *DayNumber(2000, 2, 28), 2);
  EXPECT_EQ(*DayNumber(1900, 3, 1) - *DayNumber(1900, 2, 28), 1);
}

TEST(Dates, NoDate) {
  EXPECT_EQ(DateOf(0), std::nullopt);
  EXPECT_EQ(DateText(0), "");
  // Blank text is a valid answer, the number 0, and differs from the empty optional that refused
  // text gives.
  EXPECT_EQ(ParseDate(""), 0);
  EXPECT_EQ(ParseDate("          "), 0);
  // Days 1 to 3 are 29 to 31 December 1800, outside the supported years.
  for (int32_t n : {-1, 1, 3, 2994627}) {
    // The last number tried, 2994627, is one past 12/31/9999.
    EXPECT_EQ(DateOf(n), std::nullopt) << n;
    EXPECT_EQ(DateText(n), "") << n;
  }
}

TEST(Dates, ImpossibleOrMalformedTextIsRefused) {
  // The list mixes dates missing from the calendar with text of the wrong shape: two-digit or
  // five-digit years, other separators, and missing or surplus parts.
  const char* bad[] = {"02/29/1900", "02/30/2000", "13/01/2000", "00/10/2000", "12/32/1999",
                       "04/31/1995", "12/00/1999", "12/31/99",   "12-31-1999", "1/2/3/2000",
                       "12/31/1800", "AB/CD/EFGH", "123/1/2000", "1/1/20000",  "/1/2000",
                       "12/31/",     "12/31"};
  for (const char* text : bad) EXPECT_EQ(ParseDate(text), std::nullopt) << text;
  EXPECT_EQ(DayNumber(1800, 12, 31), std::nullopt);
  EXPECT_EQ(DayNumber(10000, 1, 1), std::nullopt);
}

// Months and days may have one digit, and blanks around the date are ignored.
TEST(Dates, ShortAndPaddedText) {
  EXPECT_EQ(ParseDate("1/1/1801"), 4);
  EXPECT_EQ(ParseDate("7/4/1992"), DayNumber(1992, 7, 4));
  EXPECT_EQ(ParseDate(" 07/04/1992 "), DayNumber(1992, 7, 4));
}

// ---- Strings -----------------------------------------------------------------

TEST(String, CutsPadsAndTrims) {
  String<5> s;
  EXPECT_EQ(s.raw(), "     ");
  EXPECT_TRUE(s.blank());
  // The raw form is always five characters, cut or padded on the right. The text form drops
  // trailing blanks only, so " A " keeps its leading one.
  struct {
    const char* in;
    const char* raw;
    const char* text;
  } cases[] = {
      {"AB", "AB   ", "AB"}, {"ABCDEFG", "ABCDE", "ABCDE"}, {" A ", " A   ", " A"},
      {"", "     ", ""},     {"A B", "A B  ", "A B"},       {"ABCDE", "ABCDE", "ABCDE"},
  };
  for (const auto& c : cases) {
    s = c.in;
    EXPECT_EQ(s.raw(), c.raw) << c.in;
    EXPECT_EQ(s.text(), c.text) << c.in;
    EXPECT_EQ(s.str(), c.text) << c.in;
  }
}

// All ten characters are replaced by an assignment, so the padding must cover the eight that "XY"
// does not reach.
TEST(String, ShorterValueLeavesNoOldCharacters) {
  String<10> s;
  s = "ABCDEFGHIJ";
  s = "XY";
  EXPECT_EQ(s.raw(), "XY        ");
}

TEST(String, ComparesWithoutTrailingBlanks) {
  String<6> s;
  s = "RUTH";
  EXPECT_TRUE(s == "RUTH");
  EXPECT_TRUE(s == "RUTH  ");
  EXPECT_FALSE(s == "RUT");
  EXPECT_FALSE(s == "ruth");
  EXPECT_FALSE(s == " RUTH");
}

TEST(String, KeepsControlBytes) {
  String<10> s;
  // Built from a list of characters because a string literal would end at the zero byte and lose
  // the two after it.
  const std::string control{'\x1b', 'E', '\x00', '\x07', '\xff'};
  s = control;
  EXPECT_EQ(s.raw().substr(0, 5), control);
  EXPECT_EQ(s.raw().substr(5), "     ");
}

// ---- Integers and floats -----------------------------------------------------

TEST(Integers, LongIsLittleEndian) {
  // The four different bytes of 0x01020304 reveal any swapped order, and the minimum shows that
  // the sign bit lands in the last byte.
  struct {
    int32_t v;
    std::vector<int> bytes;
  } cases[] = {
      {0x01020304, {0x04, 0x03, 0x02, 0x01}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {std::numeric_limits<int32_t>::min(), {0x00, 0x00, 0x00, 0x80}},
      {std::numeric_limits<int32_t>::max(), {0xFF, 0xFF, 0xFF, 0x7F}},
      {58, {0x3A, 0x00, 0x00, 0x00}},
  };
  for (const auto& c : cases) {
    Long l;
    l = c.v;
    EXPECT_EQ(Bytes(l.bytes), c.bytes) << c.v;
    EXPECT_EQ(l.get(), c.v);
    EXPECT_EQ(static_cast<int32_t>(l), c.v);
  }
  static_assert(sizeof(Long) == 4 && alignof(Long) == 1);
}

// For example, 602 is 0x025A and is stored as 5A 02.
TEST(Integers, ShortIsLittleEndian) {
  struct {
    int16_t v;
    std::vector<int> bytes;
  } cases[] = {
      {0x1234, {0x34, 0x12}},
      {-2, {0xFE, 0xFF}},
      {std::numeric_limits<int16_t>::min(), {0x00, 0x80}},
      {602, {0x5A, 0x02}},
  };
  for (const auto& c : cases) {
    Short s;
    s = c.v;
    EXPECT_EQ(Bytes(s.bytes), c.bytes) << c.v;
    EXPECT_EQ(s.get(), c.v);
  }
  static_assert(sizeof(Short) == 2 && alignof(Short) == 1);
}

TEST(Integers, ByteAndReal) {
  Byte b;
  // Reading back 255 rather than -1 shows that the byte is unsigned.
  b = 255;
  EXPECT_EQ(b.get(), 255);
  Real r;
  r = 1.5;  // 0x3FF8000000000000
  EXPECT_EQ(Bytes(r.bytes), (std::vector<int>{0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));
  EXPECT_EQ(r.get(), 1.5);
  // A double can only approximate -0.1, using its whole fraction, so exact equality shows that no
  // bits were lost.
  r = -0.1;
  EXPECT_EQ(r.get(), -0.1);
  static_assert(sizeof(Real) == 8 && alignof(Real) == 1);
}

}  // namespace
}  // namespace dk
