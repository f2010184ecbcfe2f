// The selection screens of the reports: a small framed window that asks
// which records a report prints and leaves the answers in the selection
// values of the context. Each returns the key that ended it: Esc (256)
// means the user does not want the report; the reject key (279) returns at
// once with the values on the screen (those typed without Enter too), as
// they stand: no check runs on them. The action code is 0 after a completed screen
// and unchanged otherwise. A company letter left blank, which matches no
// card, is refused with a note saying so.
//
// Year fields: a year of 1 to 3 digits is refused with a beep where the
// screen checks the year (0 means every year). A code typed into a code
// field must exist in its code file; a code that does not opens the code's
// selection list (rveld/lists.h), whose pick replaces it.
#pragma once

#include <vector>

#include "runtime/screen/owned_layout.h"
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

// Team (looked up in TEAMS.DAT) and year; any year is taken.
int SEL_TYRNUM(RveldContext& ctx);
// Position (looked up in POSITION.DAT, into ctx.name) and year; any year.
int SEL_PYRNUM(RveldContext& ctx);
// Abbreviation (looked up in ABREV.DAT, into ctx.code) and year.
int SEL_INV9(RveldContext& ctx);
// Complete set (looked up in STINF.DAT, into ctx.code; never blank) and
// the include-missing option; clears the code on opening. The set's
// record stays in the STINF.DAT buffer.
int SEL_CSET(RveldContext& ctx);

// Order, team (looked up in TEAMS.DAT), guarantee and top count.
int SEL_AUTOHL(RveldContext& ctx);

// A code and the year, the code looked up in its code file: team (SEL_INV3,
// TEAMS.DAT, into ctx.team), condition (SEL_INV6, CONDIT.DAT, ctx.short_code),
// defect (SEL_INV7, DEFECTS.DAT, ctx.code), sub-set (SEL_INV8, SUBSET.DAT,
// ctx.code) and stored location (SEL_INV10, STRLOC.DAT, ctx.location).
int SEL_INV3(RveldContext& ctx);
int SEL_INV6(RveldContext& ctx);
int SEL_INV7(RveldContext& ctx);
int SEL_INV8(RveldContext& ctx);
int SEL_INV10(RveldContext& ctx);
// Company letter and team (looked up in TEAMS.DAT).
int SEL_INV11(RveldContext& ctx);
// A code and any year: dealer (SEL_MV4, MVALUE.DAT by place, ctx.dealer),
// complete set (SEL_MV5, STINF.DAT, ctx.code), rookie code (SEL_MV6,
// ROOKIE.DAT, ctx.short_code).
int SEL_MV4(RveldContext& ctx);
int SEL_MV5(RveldContext& ctx);
int SEL_MV6(RveldContext& ctx);

// The player list SEL_MV1 (rveld/lists.h) as a report's selection: a pick
// leaves the player in the PLAYER.DAT buffer and answers Enter (the report
// runs); leaving the list answers Esc. The action code is put back.
int SelectPlayer(RveldContext& ctx);

// The selection screens, by name, for the walk of every layout.
std::vector<NamedLayout> SelectionScreenLayouts();

}  // namespace dk::rveld
