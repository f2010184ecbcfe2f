/*
 * Pins the exact text of the field formatters and the line builder, blanks included, because
 * reports line up by character position. The cases sit mostly at the edges: rounding, overflow,
 * midnight and noon, missing values and overlapping fields.
 */
#include "rveld/reports/report_format.h"

#include <gtest/gtest.h>

#include "runtime/record/field_types.h"

namespace dk::rveld {
namespace {

TEST(ReportFormat, NumbersRoundKeepTheirSignAndNeverPrintAWrongFigure) {
  struct Case {
    int64_t scaled;
    int scale, width, decimals;
    const char* expected;
  };
  // 123456 cents needs seven characters, so width 6 gives '#'. The -4 with 3 decimals rounds to
  // zero and loses its sign, and the 1 with scale 0 is scaled up to 100 before printing.
  const Case cases[] = {
      {1234, 2, 7, 2, "  12.34"}, {-1234, 2, 8, 2, "  -12.34"}, {5, 2, 7, 2, "   0.05"},
      {0, 2, 7, 2, "   0.00"},    {12345, 3, 7, 2, "  12.35"},  {-12345, 3, 7, 2, " -12.35"},
      {1, 0, 5, 2, " 1.00"},      {123456, 2, 6, 2, "######"},  {-4, 3, 6, 2, "  0.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberField(c.scaled, c.scale, c.width, c.decimals), c.expected) << c.scaled;
  EXPECT_EQ(IntField(42, 5), "   42");
  EXPECT_EQ(IntField(123456, 5), "#####");
}

TEST(ReportFormat, TextFieldsCutPadAndCentre) {
  EXPECT_EQ(TextField("RUTH", 6), "RUTH  ");
  EXPECT_EQ(TextField("YANKEES", 3), "YAN");
  EXPECT_EQ(CentredField("  ERA ", 9), "   ERA   ");
  // Three spare blanks split into one on the left and two on the right.
  EXPECT_EQ(CentredField("ABCD", 7), " ABCD  ");
  EXPECT_EQ(PlayerName("RUTH    ", "GEORGE  "), "RUTH, GEORGE");
}

TEST(ReportFormat, DatesTimesAndPatterns) {
  EXPECT_EQ(DateField(*DayNumber(1993, 4, 2)), "04/02/1993");
  EXPECT_EQ(DateField(0), "          ");
  EXPECT_EQ(TimeField((13 * 3600 + 5 * 60) * 100), " 1:05PM");
  EXPECT_EQ(TimeField(0), "12:00AM");
  // The 59 seconds are dropped, not rounded up to noon.
  EXPECT_EQ(TimeField((11 * 3600 + 59 * 60 + 59) * 100), "11:59AM");
  EXPECT_EQ(TimeField(12 * 3600 * 100), "12:00PM");
  // The number lost its leading zero, which the five-digit form restores.
  EXPECT_EQ(ZipField(2134), "02134     ");
  EXPECT_EQ(ZipField(123456789), "12345-6789");
  EXPECT_EQ(PhoneField(6175551212), "(617) 555-1212");
  EXPECT_EQ(PhoneField(0), std::string(14, ' '));
}

TEST(ReportFormat, PercentOfRoundsToTheCent) {
  EXPECT_EQ(PercentOf(1000, 8500), 850);   // 85% of 10.00
  EXPECT_EQ(PercentOf(333, 5000), 167);    // half of 3.33, rounded up
  EXPECT_EQ(PercentOf(-333, 5000), -167);  // and a loss rounds away from zero too
  EXPECT_EQ(PercentOf(1000, 0), 0);
}

TEST(ReportLine, FieldsLandAtTheirColumnsWithoutTrailingBlanks) {
  EXPECT_EQ(Line().at(3, "AB").at(8, "C   ").str(), "  AB   C");
  // The later field covers columns 3 and 4 and leaves the rest standing.
  EXPECT_EQ(Line().at(1, "XXXXXX").at(3, "ab").str(), "XXabXX");
  EXPECT_EQ(Line().str(), "");
}

}  // namespace
}  // namespace dk::rveld
