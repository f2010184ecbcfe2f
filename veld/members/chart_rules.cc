/*
 * Collects a card's value points from VAL and shows them as a chart, or a note when reading fails.
 * ChartCopy and ChartCard take their numbers and title from the record buffers, so INV, CAR and
 * PLA must already hold records that belong together. Reading the points overwrites VAL's own
 * buffer.
 */
#include "veld/members/chart_rules.h"

#include <string>

#include "families/note.h"
#include "families/value_chart_window.h"
#include "veld/members/forms.h"

namespace dk::veld {
namespace {

// "1993 T 179 GRIFFEY, KEN", from the card and player buffers the card
// list leaves.
std::string CardTitle(ProgramContext& ctx) {
  std::string title = std::to_string(ctx.CAR->YEAR.get()) + " " + ctx.CAR->MANUFACTURER.str() +
                      " " + std::to_string(ctx.CAR->CARDNUMB.get()) + " " + ctx.PLA->LAST.str();
  if (!ctx.PLA->FIRST.str().empty()) title += ", " + ctx.PLA->FIRST.str();
  return title;
}

void ShowChart(ProgramContext& ctx, int32_t card, int32_t copy, const std::string& title) {
  std::vector<families::ValuePoint> points;
  if (Status st = ValuePointsOf(ctx, card, copy, &points); !st.ok()) {
    families::ShowNote(ctx.screens, std::string(ctx.VAL.decl().label) + st.text());
    return;
  }
  families::ShowValueChart(ctx.screens, "VALUE HISTORY OF " + title, points);
}

}  // namespace

Status ValuePointsOf(ProgramContext& ctx, int32_t card, int32_t copy,
                     std::vector<families::ValuePoint>* points) {
  points->clear();
  auto& val = ctx.VAL;
  val.clear(0);
  val->UNIQUENUM = card;
  if (Status st = val.set_from_buffer(VAL::VAL_CARD); !st.ok()) return st;
  for (;;) {
    Status st = val.next();
    // Running out of records is a normal end here, reached when no other card follows in the key.
    if (st.is(ErrorCode::kNotAvailable)) return Status::Ok();
    if (!st.ok()) return st;
    if (val->UNIQUENUM != card) return Status::Ok();
    // A record with copy 0 is card-wide: a call for copy 2 keeps records with 2 and 0 and skips 1,
    // a call for 0 keeps them all.
    if (copy != 0 && val->INVUNIQUE != copy && val->INVUNIQUE != 0) continue;
    points->push_back({.day = val->DATE.get(), .cents = val->AMOUNT.scaled()});
  }
}

void ChartCopy(ProgramContext& ctx) {
  ShowChart(ctx, ctx.INV->UNIQUENUM.get(), ctx.INV->INVUNIQUE.get(),
            CardTitle(ctx) + ", LINE " + ctx.INV->LABEL.str());
}

void ChartCard(ProgramContext& ctx) {
  ShowChart(ctx, ctx.CAR->UNIQUENUM.get(), 0, CardTitle(ctx));
}

}  // namespace dk::veld
