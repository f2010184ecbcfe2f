/*
 * Runs a key loop around one index, `current`, into the caller's points. Title and summary are
 * drawn once because no key changes them, while the chart and the point line are redrawn on every
 * pass. An empty list is turned away before the screen opens, so the rest can rely on at least one
 * point.
 */
#include "families/value_chart_window.h"

#include <array>
#include <string>

#include "families/note.h"
#include "runtime/screen/keys.h"
#include "runtime/text/shown_text.h"

namespace dk::families {
namespace {

constexpr int kTitleRow = 1;
constexpr int kChartTop = 3;
// Follows kChartRows, so a taller chart pushes the summary and point line down, but not the fixed
// texts at rows 24 and 25.
constexpr int kSummaryRow = kChartTop + kChartRows + 3;
constexpr int kPointRow = kSummaryRow + 1;

constexpr std::array kChartTexts = {
    TextLayout{.row = 24,
               .text = "* A POINT OVER 3 TIMES THE MEDIAN OF ITS NEIGHBOURS",
               .centered = true},
    TextLayout{.row = 25,
               .text = "<LEFT> <RIGHT> STEP THROUGH THE POINTS   <ESC> RETURN   <F1> HELP",
               .attr = 0x70,
               .centered = true},
};
constexpr ScreenLayout kValueChartScreen{
    .base = 0x07, .help_id = "VALUE_CHART", .texts = kChartTexts};

void DrawPoint(Screens& screens, std::span<const ValuePoint> points, size_t current,
               const std::vector<bool>& outliers) {
  const std::vector<std::string> lines = ChartLines(points, current);
  for (size_t i = 0; i < lines.size(); ++i)
    screens.text(kChartTop + static_cast<int>(i), 1, lines[i]);
  // Centred text may be shorter than the line it replaces, whose ends would otherwise stay
  // visible.
  screens.blank(kPointRow, 1, 1, kScreenCols);
  screens.center(kPointRow, PointLine(points, current, outliers));
}

}  // namespace

void ShowValueChart(Screens& screens, std::string_view title, std::span<const ValuePoint> points) {
  if (points.empty()) {
    ShowNote(screens, kNoValueHistory);
    return;
  }
  ScopedScreen open(screens, kValueChartScreen);
  // The title names a player and a card as they were typed.
  screens.center(kTitleRow, ShownText(title, TextCharset::kPc));
  screens.center(kSummaryRow, ChartSummary(points));
  screens.hide_cursor();
  const std::vector<bool> outliers = Outliers(points);
  // Cannot wrap below zero, since the empty case has returned. Five points give 4, and the screen
  // opens on that last point.
  const size_t last = points.size() - 1;
  size_t current = last;
  for (;;) {
    DrawPoint(screens, points, current, outliers);
    screens.refresh();
    const int key = screens.terminal().read_key();
    if (key == key::kEsc || key == key::kReject) return;
    // At either end the bound fails and no other branch matches, so the same point is drawn again.
    if (key == key::kLeft && current > 0) --current;
    else if (key == key::kRight && current < last) ++current;
    else if (key == key::kHome) current = 0;
    else if (key == key::kEnd) current = last;
    else if (key == key::kF1) screens.show_help(kValueChartScreen.help_id);
  }
}

std::vector<NamedLayout> ValueChartLayouts() {
  return {Named("kValueChartScreen", kValueChartScreen)};
}

}  // namespace dk::families
