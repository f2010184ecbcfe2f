/*
 * Turns a series of dated amounts into fixed-width text: plot rows, an axis row, a date row, a
 * summary and a line about one point. Amounts are scaled to levels and days to columns. Each
 * column first collects the run of levels it covers, and only then are the runs turned into
 * half-block characters. No state is kept between calls, and the points must already be in date
 * order.
 */
#include "families/value_chart.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>

#include "runtime/record/field_types.h"

namespace dk::families {
namespace {

constexpr int kLevels = 2 * kChartRows;
constexpr int kNeighbours = 2;  // on either side
constexpr int kOutlierTimes = 3;

// CP437 block and line characters.
constexpr char kFullBlock = '\xDB';
constexpr char kUpperHalf = '\xDF';
constexpr char kLowerHalf = '\xDC';
constexpr char kVerticalAxis = '\xB3';
constexpr char kAxisCorner = '\xC0';
constexpr char kHorizontalAxis = '\xC4';
constexpr char kCurrentMark = '\x1E';  // an upward triangle
constexpr char kOutlierMark = '*';

// Twice the median of `values` (non-empty), so that an even count needs no
// rounding.
int64_t TwiceMedian(std::vector<int64_t> values) {
  // The vector is taken by value because it is sorted here. For 1000, 1000, 1000 and 5000 the two
  // middle values add up to 2000, twice the median of 1000.
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? 2 * values[n / 2] : values[n / 2 - 1] + values[n / 2];
}

// The level (0 lowest .. kLevels - 1 highest) of `cents`, rounded; a flat
// series lies in the middle.
int LevelOf(int64_t cents, int64_t lo, int64_t hi) {
  if (hi == lo) return kLevels / 2 - 1;
  // Adding half the divisor rounds to the nearest level: 1500 between 1000 and 2500 gives (500 *
  // 62 + 1500) / 3000 = 10. The return above keeps a zero range out of the division.
  const int64_t range = hi - lo;
  return static_cast<int>(((cents - lo) * (kLevels - 1) * 2 + range) / (2 * range));
}

// The first day lands in column 0 and the last in column 69, with days between rounded down: 182
// days into a span of 366 gives 182 * 69 / 366 = 34.
int ColumnOf(int32_t day, int32_t first, int32_t last) {
  if (last == first) return 0;
  return static_cast<int>(static_cast<int64_t>(day - first) * (kChartCols - 1) / (last - first));
}

// The label area of a row: `text` right-aligned, then the axis.
void PutLabel(std::string& line, const std::string& text) {
  const size_t n = std::min(text.size(), static_cast<size_t>(kChartLabelWidth));
  // Replaces as many characters as it writes, so the axis stays in its column; text still too long
  // loses its end.
  line.replace(kChartLabelWidth - n, n, text, 0, n);
}

// The amount of a label: with cents where they fit in the label's width.
std::string LabelAmount(int64_t cents) {
  std::string text = ChartAmount(cents);
  // The three characters cut are the point and the cents: 1234567.89 has ten characters and
  // becomes 1234567.
  if (text.size() > static_cast<size_t>(kChartLabelWidth)) text.resize(text.size() - 3);
  return text;
}

// Overwrites in place and cuts the text at the line's end, so the length never changes. `at` must
// not lie past that end, or replace throws.
void PutAt(std::string& line, size_t at, const std::string& text) {
  line.replace(at, std::min(text.size(), line.size() - at), text, 0, line.size() - at);
}

}  // namespace

std::string ChartAmount(int64_t cents) {
  // Division truncates toward zero, so -5 has a whole part of 0 without a sign. The minus is
  // therefore taken from `cents` and both parts are printed as positive.
  const int64_t whole = cents / 100;
  const int64_t part = cents % 100;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%" PRId64 ".%02" PRId64, cents < 0 ? "-" : "",
                whole < 0 ? -whole : whole, part < 0 ? -part : part);
  return buf;
}

std::vector<bool> Outliers(std::span<const ValuePoint> points) {
  const size_t n = points.size();
  std::vector<bool> marked(n, false);
  std::vector<int64_t> around;
  for (size_t i = 0; i < n; ++i) {
    around.clear();
    // Neighbours are counted by position, not by days, and the window shrinks at both ends of the
    // series.
    const size_t from = i >= kNeighbours ? i - kNeighbours : 0;
    const size_t to = std::min(n, i + kNeighbours + 1);
    for (size_t j = from; j < to; ++j) {
      if (j != i) around.push_back(points[j].cents);
    }
    if (around.size() < 2) continue;
    const int64_t twice_median = TwiceMedian(around);
    // Both sides are doubled to stay in whole numbers: 3000 against a median of 1000 compares 6000
    // with 6000 and is not marked. A median of 0 marks nothing, or any positive amount among zeros
    // would stand out.
    marked[i] = twice_median > 0 && 2 * points[i].cents > kOutlierTimes * twice_median;
  }
  return marked;
}

std::vector<std::string> ChartLines(std::span<const ValuePoint> points, size_t current) {
  std::vector<std::string> lines(kChartRows + 2, std::string(kChartWidth, ' '));
  if (points.empty()) return lines;
  const auto [lo_it, hi_it] = std::minmax_element(
      points.begin(), points.end(),
      [](const ValuePoint& a, const ValuePoint& b) { return a.cents < b.cents; });
  const int64_t lo = lo_it->cents;
  const int64_t hi = hi_it->cents;
  const int32_t first_day = points.front().day;
  const int32_t last_day = points.back().day;

  // The run of levels each column covers, and the outliers' cells.
  std::array<int, kChartCols> low{};
  std::array<int, kChartCols> high{};
  std::array<int, kChartCols> star{};
  // -1 means nothing to draw; it remains in columns 1 to 69 when all points share one day.
  low.fill(-1);
  high.fill(-1);
  star.fill(-1);
  const std::vector<bool> outliers = Outliers(points);
  int prev_col = -1;
  int prev_level = -1;
  for (size_t i = 0; i < points.size(); ++i) {
    const int col = ColumnOf(points[i].day, first_day, last_day);
    const int level = LevelOf(points[i].cents, lo, hi);
    // Days between the last point and this one keep the last amount.
    for (int c = prev_col + 1; c < col && prev_col >= 0; ++c) low[c] = high[c] = prev_level;
    // A new column starts its run at the previous level, which draws the vertical join. Further
    // points in the same column only widen the run.
    if (col != prev_col) {
      low[col] = high[col] = prev_level >= 0 ? prev_level : level;
    }
    low[col] = std::min(low[col], level);
    high[col] = std::max(high[col], level);
    if (outliers[i]) star[col] = level;
    prev_col = col;
    prev_level = level;
  }

  for (int r = 0; r < kChartRows; ++r) {
    std::string& line = lines[r];
    line[kChartLabelWidth] = kVerticalAxis;
    // Row 0 holds levels 30 and 31, row 15 holds levels 0 and 1.
    const int lower = (kChartRows - 1 - r) * 2;
    const int upper = lower + 1;
    for (int c = 0; c < kChartCols; ++c) {
      if (low[c] < 0) continue;
      const bool has_upper = low[c] <= upper && upper <= high[c];
      const bool has_lower = low[c] <= lower && lower <= high[c];
      char& cell = line[kChartLabelWidth + 1 + c];
      // Tested first, so that the star replaces the block the run would draw there.
      if (star[c] == upper || star[c] == lower)
        cell = kOutlierMark;
      else if (has_upper && has_lower)
        cell = kFullBlock;
      else if (has_upper)
        cell = kUpperHalf;
      else if (has_lower)
        cell = kLowerHalf;
    }
  }
  if (hi == lo) {
    PutLabel(lines[kChartRows - 1 - LevelOf(lo, lo, hi) / 2], LabelAmount(lo));
  } else {
    PutLabel(lines[0], LabelAmount(hi));
    PutLabel(lines[kChartRows / 2], LabelAmount(lo + (hi - lo) / 2));
    PutLabel(lines[kChartRows - 1], LabelAmount(lo));
  }

  std::string& axis = lines[kChartRows];
  axis[kChartLabelWidth] = kAxisCorner;
  for (int c = 0; c < kChartCols; ++c) axis[kChartLabelWidth + 1 + c] = kHorizontalAxis;
  // Cannot underflow, since an empty series has returned above.
  const size_t shown = std::min(current, points.size() - 1);
  axis[kChartLabelWidth + 1 + ColumnOf(points[shown].day, first_day, last_day)] = kCurrentMark;

  std::string& dates = lines[kChartRows + 1];
  const std::string first = DateText(first_day);
  PutAt(dates, kChartLabelWidth + 1, first);
  if (last_day != first_day) {
    const std::string last = DateText(last_day);
    PutAt(dates, kChartWidth - last.size(), last);
    const int32_t middle_day = first_day + (last_day - first_day) / 2;
    const std::string middle = DateText(middle_day);
    PutAt(dates, kChartLabelWidth + 1 + ColumnOf(middle_day, first_day, last_day) - middle.size() / 2,
          middle);
  }
  return lines;
}

std::string ChartSummary(std::span<const ValuePoint> points) {
  if (points.empty()) return "";
  const auto [lo_it, hi_it] = std::minmax_element(
      points.begin(), points.end(),
      [](const ValuePoint& a, const ValuePoint& b) { return a.cents < b.cents; });
  const int64_t first = points.front().cents;
  const int64_t last = points.back().cents;
  // Stays when the first amount is 0, which would otherwise be the divisor.
  std::string change = "N/A";
  if (first != 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%+.1f%%",
                  100.0 * static_cast<double>(last - first) / static_cast<double>(first));
    change = buf;
  }
  return "FIRST " + ChartAmount(first) + "  LAST " + ChartAmount(last) + "  LOWEST " +
         ChartAmount(lo_it->cents) + "  HIGHEST " + ChartAmount(hi_it->cents) + "  CHANGE " +
         change;
}

std::string PointLine(std::span<const ValuePoint> points, size_t current,
                      const std::vector<bool>& outliers) {
  // Unlike the chart's mark, an index past the end is not moved back to the last point.
  if (current >= points.size()) return "";
  std::string line = "POINT " + std::to_string(current + 1) + " OF " +
                     std::to_string(points.size()) + "  " + DateText(points[current].day) + "  " +
                     ChartAmount(points[current].cents);
  if (current < outliers.size() && outliers[current])
    line += "  * OVER 3 TIMES THE MEDIAN OF ITS NEIGHBOURS";
  return line;
}

}  // namespace dk::families
