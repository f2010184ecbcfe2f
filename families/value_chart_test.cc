/*
 * Checks the value chart in two ways: whole charts are compared with stored golden text, and
 * single rules are checked on small series with known results. The golden cases join the chart,
 * its summary and its point line into one text, so a change to any of the three shows up there.
 * The other tests pin down line width, the position of the mark, the outlier rule, and the summary
 * and amount formats.
 */
#include "families/value_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/record/field_types.h"
#include "runtime/screen/cp437.h"
#include "runtime/testing/golden.h"

namespace dk::families {
namespace {

// The result of DayNumber is dereferenced unchecked, so callers must give a real calendar date.
int32_t Day(int year, int month, int day) { return *DayNumber(year, month, day); }

// The chart, its summary and the point line as a terminal shows them.
std::string Shown(const std::vector<ValuePoint>& points, size_t current) {
  std::string text;
  for (const std::string& line : ChartLines(points, current)) {
    // The cast matters because block characters such as DB are above 7F and would be negative
    // where char is signed.
    for (char byte : line) text += Utf8(Cp437ToUnicode(static_cast<uint8_t>(byte)));
    text += "\n";
  }
  text += ChartSummary(points) + "\n" + PointLine(points, current, Outliers(points)) + "\n";
  return text;
}

// The three points fall in columns 0, 34 and 69 at levels 0, 10 and 31, so both the held amounts
// and the vertical joins are drawn.
std::vector<ValuePoint> Rising() {
  return {{Day(2020, 1, 1), 1000}, {Day(2020, 7, 1), 1500}, {Day(2021, 1, 1), 2500}};
}

// A thousand points, one a day, rising and falling over a 75.00 range.
std::vector<ValuePoint> Many(int count) {
  // Each hundred days climb by 20 cents a day from a base that rises by 25.00, four times over.
  // Day 399 reaches 1000 + 7500 + 1980 = 10480, and day 400 drops back to 1000.
  std::vector<ValuePoint> points;
  for (int i = 0; i < count; ++i)
    points.push_back({Day(2020, 1, 1) + i, 1000 + 2500 * ((i / 100) % 4) + i % 100 * 20});
  return points;
}

struct GoldenCase {
  const char* name;
  std::vector<ValuePoint> points;
  size_t current;
};

TEST(ValueChartTest, ChartsMatchTheirGoldenText) {
  // The single point and the flat series take the branches for a zero range. In the outlier case
  // the current point is the outlier itself: its neighbours' median is 1125 and 100000 is over
  // 3375, so the point line also gives the reason.
  const GoldenCase cases[] = {
      {"one_point", {{Day(2021, 3, 15), 1250}}, 0},
      {"flat", {{Day(2020, 1, 1), 800}, {Day(2020, 6, 1), 800}, {Day(2021, 1, 1), 800}}, 1},
      {"rising", Rising(), 2},
      {"outlier",
       {{Day(2020, 1, 1), 1000},
        {Day(2020, 2, 1), 1100},
        {Day(2020, 3, 1), 100000},
        {Day(2020, 4, 1), 1200},
        {Day(2020, 5, 1), 1150}},
       2},
      {"many", Many(1000), 500},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name is part of the golden file's name, so renaming a case means renaming its file.
    EXPECT_TRUE(testing::MatchesGolden(Shown(c.points, c.current),
                                       std::string("families/testdata/chart/") + c.name + ".txt"));
  }
}

TEST(ValueChartTest, EveryLineFillsTheChartWidth) {
  // Covers few points with wide gaps, many points sharing a column, and three days in a row spread
  // over the whole width.
  for (const auto& points : {Rising(), Many(1000), Many(3)}) {
    const std::vector<std::string> lines = ChartLines(points, 0);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kChartRows + 2));
    for (const std::string& line : lines) EXPECT_EQ(line.size(), static_cast<size_t>(kChartWidth));
  }
}

TEST(ValueChartTest, TheMarkUnderTheAxisFollowsTheCurrentPoint) {
  const std::vector<ValuePoint> points = Rising();
  const std::string first = ChartLines(points, 0)[kChartRows];
  const std::string last = ChartLines(points, 2)[kChartRows];
  // The plot starts after nine label characters and the axis, at index 10; the last point's column
  // 69 is index 79, the end of the line.
  EXPECT_EQ(first.find('\x1E'), static_cast<size_t>(kChartLabelWidth + 1));
  EXPECT_EQ(last.find('\x1E'), static_cast<size_t>(kChartWidth - 1));
  // Past the last point: the last one.
  EXPECT_EQ(ChartLines(points, 9)[kChartRows], last);
}

TEST(ValueChartTest, APointIsAnOutlierOverThreeTimesTheMedianOfItsNeighbours) {
  struct Case {
    const char* name;
    std::vector<int64_t> cents;
    std::vector<bool> want;
  };
  // Each point is judged on its own neighbours: in the median of four case the closing 5000 sees
  // only 9000 and 1000, whose median is 5000, and stays unmarked.
  const Case cases[] = {
      {"typo among steady values", {1000, 1000, 30001, 1000, 1000}, {0, 0, 1, 0, 0}},
      {"exactly three times is not", {1000, 1000, 3000, 1000, 1000}, {0, 0, 0, 0, 0}},
      // The median, not the mean: one high neighbour does not hide it.
      {"median of four", {1000, 1000, 9000, 1000, 5000}, {0, 0, 1, 0, 0}},
      {"first point compared with the two after it", {5000, 1000, 1000}, {1, 0, 0}},
      {"two points have no median", {1000, 9000}, {0, 0}},
      {"a drop is not marked", {9000, 9000, 100, 9000, 9000}, {0, 0, 0, 0, 0}},
      {"neighbours of 0", {0, 0, 500, 0, 0}, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ValuePoint> points;
    // Days only need to be in order here, as the outlier rule reads nothing but the amounts.
    for (size_t i = 0; i < c.cents.size(); ++i)
      points.push_back({Day(2020, 1, 1) + static_cast<int32_t>(i), c.cents[i]});
    EXPECT_EQ(Outliers(points), c.want);
  }
}

TEST(ValueChartTest, TheSummaryGivesTheChangeFromTheFirstValue) {
  struct Case {
    std::vector<int64_t> cents;
    const char* want;
  };
  // The second case checks a fall and its rounding: -2000 / 3000 is -66.67 percent, shown as
  // -66.7%.
  const Case cases[] = {
      {{1000, 400, 2500}, "FIRST 10.00  LAST 25.00  LOWEST 4.00  HIGHEST 25.00  CHANGE +150.0%"},
      {{3000, 1000}, "FIRST 30.00  LAST 10.00  LOWEST 10.00  HIGHEST 30.00  CHANGE -66.7%"},
      {{0, 500}, "FIRST 0.00  LAST 5.00  LOWEST 0.00  HIGHEST 5.00  CHANGE N/A"},
  };
  for (const Case& c : cases) {
    std::vector<ValuePoint> points;
    for (size_t i = 0; i < c.cents.size(); ++i)
      points.push_back({Day(2020, 1, 1) + static_cast<int32_t>(i), c.cents[i]});
    EXPECT_EQ(ChartSummary(points), c.want);
  }
  // An amount between -1.00 and 0 must keep its minus although its whole part is 0.
  EXPECT_EQ(ChartAmount(-5), "-0.05");
  EXPECT_EQ(ChartAmount(-123456), "-1234.56");
  EXPECT_EQ(ChartAmount(123456789), "1234567.89");
}

}  // namespace
}  // namespace dk::families
