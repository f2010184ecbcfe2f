// The selection screens of the reports: a small framed window that asks
// which records a report prints and leaves the answers in the selection
// values of the context. Each returns the key that ended it: Esc (256)
// means the user does not want the report; the reject key (279) returns at
// once with the values as they stand. The action code is 0 after a
// completed screen and unchanged otherwise.
//
// Year fields: a year of 1 to 3 digits is refused with a beep where the
// screen checks the year (0 means every year). A code typed into a code
// field must exist in its code file; a code that does not opens the code's
// selection list, whose pick replaces it.
#pragma once

#include "rveld/context.h"

namespace dk::rveld {

// Year, top count and bats/throws for the ranked statistics. Clears the
// year, the top count and the message line on opening; ctx.choice odd
// means a pitching statistic, for which "SWITCH" is refused.
int SEL_YRNUMB(RveldContext& ctx);
// Year alone; clears the year and the top count on opening.
int SEL_YRNUM(RveldContext& ctx);
// Price-guide company (looked up in PRGUIDES.DAT) and year; clears both and
// the top count on opening. Any year is taken.
int SEL_PGYRNUM(RveldContext& ctx);
// Order, year and top count.
int SEL_INV4(RveldContext& ctx);
// Company letter and year.
int SEL_INV1(RveldContext& ctx);

// PLACEHOLDER for the price-guide company list of the reports program: it
// is not written yet and returns at once without a pick (action code
// unchanged), so an unknown company stays on its field.
void SEL_PRG(RveldContext& ctx);

}  // namespace dk::rveld
