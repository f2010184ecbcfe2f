/*
 * Builds the delete warning as a layout sized to its lines and asks for the answer on it.
 * DeleteWarning only composes the window; ConfirmDeleteWarning keeps that layout alive while
 * ConfirmOnScreen uses it.
 */
#include "veld/members/delete_warning.h"

#include "veld/members/player_rules.h"

namespace dk::veld {
namespace {

constexpr Attr kWarningColor = 0x4F;
// The warning colour with its top bit, 0x80, set as well.
constexpr Attr kBlinkColor = 0xCF;
constexpr int kMargin = 4;
constexpr int kWarningCols = kDeleteWarningWidth + 2 * kMargin;

}  // namespace

OwnedLayout DeleteWarning(const DeleteWarningText& text) {
  // Three lines give 13 rows: the lines on rows 5, 7 and 9, the keys on row 11.
  const int rows = 7 + 2 * static_cast<int>(text.lines.size());
  OwnedLayout warning;
  warning.frame = {.rows = rows, .cols = kWarningCols, .base = kWarningColor};
  warning.boxes = {
      {.row = 1, .col = 1, .rows = rows, .cols = kWarningCols, .style = BoxStyle::kDouble}};
  warning.texts = {
      {.row = 3, .col = kMargin + 1, .text = "WARNING", .attr = kBlinkColor},
      {.row = 3, .col = kMargin + 9, .text = "* * *", .attr = kBlinkColor},
      {.row = 3, .col = kMargin + 15, .text = text.heading},
      {.row = rows - 2, .col = kMargin + 1, .text = "PRESS ENTER TO DELETE OR ESCAPE TO SAVE"},
  };
  // A skipped empty line still takes up its two rows, so it serves as a gap.
  for (size_t i = 0; i < text.lines.size(); ++i) {
    // An empty text draws no character.
    if (text.lines[i].empty()) continue;
    // The flags may be fewer than the lines, hence the size test before the read.
    const bool centred = i < text.centred.size() && text.centred[i];
    warning.texts.push_back({.row = 5 + 2 * static_cast<int>(i),
                             .col = centred ? 1 : kMargin + 1,
                             .text = warning.keep(text.lines[i]),
                             .centered = centred});
  }
  return warning;
}

bool ConfirmDeleteWarning(ProgramContext& ctx, const DeleteWarningText& text) {
  OwnedLayout warning = DeleteWarning(text);
  return ConfirmOnScreen(ctx, warning.layout());
}

}  // namespace dk::veld
