/*
 * Runs a report by name. CallReport checks the name against the fixed list, then looks for a
 * procedure in ctx.reports, and shows a placeholder window when a listed report has none.
 */
#include "rveld/report_registry.h"

#include <algorithm>
#include <array>
#include <string>

#include "runtime/screen/keys.h"

namespace dk::rveld {
namespace {

constexpr std::array kPlaceholderTexts = {
    TextLayout{.row = 3, .text = "This report is not written yet:", .centered = true},
    TextLayout{.row = 6, .text = "Press any key to continue...", .centered = true},
};
constexpr std::array kPlaceholderBoxes = {BoxLayout{.rows = 7, .cols = 44}};
// The 28-character prompt, centered in 44 columns, fills 9 to 36, so the pause sits right behind
// it.
constexpr std::array kPlaceholderFields = {
    FieldLayout{.kind = FieldKind::kPause, .row = 6, .col = 37}};
constexpr ScreenLayout kPlaceholder{.rows = 7,
                                    .cols = 44,
                                    .base = 0x4F,
                                    .boxes = kPlaceholderBoxes,
                                    .texts = kPlaceholderTexts,
                                    .fields = kPlaceholderFields};

}  // namespace

bool IsReportName(std::string_view name) {
  return std::find(kReportNames.begin(), kReportNames.end(), name) != kReportNames.end();
}

// False means the name is not listed and nothing ran; the placeholder counts as a call. An entry
// with a null procedure is passed over like a missing one.
bool CallReport(RveldContext& ctx, std::string_view name) {
  if (!IsReportName(name)) return false;
  for (const ReportEntry& entry : ctx.reports) {
    if (entry.name == name && entry.proc != nullptr) {
      entry.proc(ctx);
      return true;
    }
  }
  ReportNotYetWritten(ctx, name);
  return true;
}

void ReportNotYetWritten(RveldContext& ctx, std::string_view name) {
  ScopedScreen window(ctx.screens, kPlaceholder);
  // Row 4 is free between the fixed texts on rows 3 and 6.
  ctx.screens.center(4, name);
  ctx.screens.hide_cursor();
  ctx.screens.clear_alerts();
  ctx.screens.accept();
}

}  // namespace dk::rveld
