// Drawing a value chart of 1,000 points on the screen: the chart's screen
// as the user sees it first (the chart, its summary, the outliers and the
// last point), beside a baseline that does the least any such chart must
// do: scale the points, put one block per point into a 70 by 16 grid and
// write the grid's rows to the same screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "families/value_chart_window.h"
#include "runtime/bench/side_by_side.h"
#include "runtime/record/field_types.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/virtual_terminal.h"

namespace dk::families {
namespace {

std::vector<ValuePoint> Points(int count) {
  std::vector<ValuePoint> points;
  const int32_t first = *DayNumber(2000, 1, 1);
  for (int i = 0; i < count; ++i)
    points.push_back({first + 3 * i, 1000 + (i * 7919) % 5000 + (i % 97 == 0 ? 40000 : 0)});
  return points;
}

void BM_ValueChartScreen(benchmark::State& state) {
  const std::vector<ValuePoint> points = Points(static_cast<int>(state.range(0)));
  VirtualTerminal term;
  Screens screens(term);
  for (auto _ : state) {
    term.type(key::kEsc);
    ShowValueChart(screens, "AARON, HANK  1954 TOPPS 128", points);
    benchmark::DoNotOptimize(term.at(10, 40));
  }
  state.counters["max_rss_mb"] = bench::ProcessMaxRssMb();
}
BENCHMARK(BM_ValueChartScreen)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ValueChartBaseline(benchmark::State& state) {
  const std::vector<ValuePoint> points = Points(static_cast<int>(state.range(0)));
  VirtualTerminal term;
  Screens screens(term);
  constexpr ScreenLayout kPlain{};
  for (auto _ : state) {
    ScopedScreen open(screens, kPlain);
    const auto [lo, hi] = std::minmax_element(
        points.begin(), points.end(),
        [](const ValuePoint& a, const ValuePoint& b) { return a.cents < b.cents; });
    const int64_t range = std::max<int64_t>(1, hi->cents - lo->cents);
    const int64_t days = std::max(1, points.back().day - points.front().day);
    std::array<std::string, kChartRows> grid;
    grid.fill(std::string(kChartCols, ' '));
    for (const ValuePoint& p : points) {
      const int64_t col = (p.day - points.front().day) * (kChartCols - 1) / days;
      const int64_t row = (hi->cents - p.cents) * (kChartRows - 1) / range;
      grid[row][col] = '\xDB';
    }
    for (int r = 0; r < kChartRows; ++r) screens.text(3 + r, 11, grid[r]);
    screens.refresh();
    benchmark::DoNotOptimize(term.at(10, 40));
  }
  state.counters["max_rss_mb"] = bench::ProcessMaxRssMb();
}
BENCHMARK(BM_ValueChartBaseline)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dk::families
