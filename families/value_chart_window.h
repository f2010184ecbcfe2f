// The screen of a value chart: the chart of a card's or a copy's dated
// values, its summary, and the point being looked at, stepped through with
// Left and Right.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "families/value_chart.h"
#include "runtime/screen/owned_layout.h"
#include "runtime/screen/screens.h"

namespace dk::families {

// What the chart says where there is nothing to draw.
inline constexpr std::string_view kNoValueHistory =
    "NO VALUE HISTORY: ENTER A MARKET VALUE OR A SALE";

// Shows the chart of `points` (in date order) under `title` until Esc
// (or the reject key):
// Left and Right step to the point before and after, Home and End to the
// first and the last, F1 shows the help of the screen. Without points the
// note kNoValueHistory is shown instead.
void ShowValueChart(Screens& screens, std::string_view title, std::span<const ValuePoint> points);

// The chart's screen, by name, for the walk of every layout.
std::vector<NamedLayout> ValueChartLayouts();

}  // namespace dk::families
