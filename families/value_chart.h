// A line chart of dated amounts drawn with block characters: the value of
// a card or a copy over time. The chart's text is a pure function of its
// points (CP437 bytes, no colour needed), so any screen can draw it and the
// tests can read it as golden text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dk::families {

// One dated amount: a day number and an amount in cents.
struct ValuePoint {
  int32_t day = 0;
  int64_t cents = 0;
  bool operator==(const ValuePoint&) const = default;
};

// The plot area, in cells. Each cell holds two levels (its upper and lower
// half), so the line has 2 * kChartRows steps of height.
inline constexpr int kChartCols = 70;
inline constexpr int kChartRows = 16;
// Left of the plot: the amounts, right-aligned, and the axis.
inline constexpr int kChartLabelWidth = 9;
inline constexpr int kChartWidth = kChartLabelWidth + 1 + kChartCols;

// The points that stand out: an amount more than three times the median of
// its neighbours (up to two points on either side, in date order). A point
// with fewer than two neighbours has no median to be compared with and is
// never marked.
std::vector<bool> Outliers(std::span<const ValuePoint> points);

// The chart of `points` (in date order): kChartRows plot rows (the highest
// amount labelled on the top row, the lowest on the bottom one, the middle
// amount between), the axis row with a mark under the column of point
// `current` (the last point when past it), and the row of the first,
// middle and last dates. Every line is kChartWidth bytes. Days map to
// columns in proportion; a column without a point keeps the amount of the
// point before it; a column's vertical run joins it to the column before.
// An outlier shows as `*` at its height.
std::vector<std::string> ChartLines(std::span<const ValuePoint> points, size_t current);

// "FIRST 10.00  LAST 25.00  LOWEST 10.00  HIGHEST 25.00  CHANGE +150.0%";
// the change is "N/A" when the first amount is 0.
std::string ChartSummary(std::span<const ValuePoint> points);

// The point being looked at: "POINT 2 OF 5  03/15/2021  12.50", and the
// outlier's reason where it is one.
std::string PointLine(std::span<const ValuePoint> points, size_t current,
                      const std::vector<bool>& outliers);

// An amount in cents as the chart writes it: "1234.50", "-3.05".
std::string ChartAmount(int64_t cents);

}  // namespace dk::families
