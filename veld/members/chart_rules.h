// The value chart of a copy or a card: F7 of the copies list and of the
// card lists opens the chart of its points in VALHIST.DAT; Esc returns.
#pragma once

#include <cstdint>
#include <vector>

#include "families/value_chart.h"
#include "runtime/record/status.h"
#include "veld/family_names.h"

namespace dk::veld {

// The points of card `card` in date order: with `copy` 0 every point of the
// card (its card-wide ones and those of each copy), otherwise the points of
// that copy and the card-wide ones.
Status ValuePointsOf(ProgramContext& ctx, int32_t card, int32_t copy,
                     std::vector<families::ValuePoint>* points);

// CHART_COPY: the chart of the copy in INVENTR.DAT's buffer.
void ChartCopy(ProgramContext& ctx);
// CHART_CARD: the chart of the card in CARD.DAT's buffer.
void ChartCard(ProgramContext& ctx);

}  // namespace dk::veld
