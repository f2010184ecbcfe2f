// The entry forms of the printer setup: the printer (two pages) and the
// port. Each works on the record in its file's buffer with the action code
// of ctx.action (1 add, 2 change, 3 delete) and sets it to 0 once the
// record was written.
#pragma once

#include "rveld/context.h"

namespace dk::rveld {

// UPD_PRN, then (after a written add or change) UPD_PRN2 for the same
// record. Every control string field is checked and normalized when left
// ("27 69" is stored as "027 069", with the control bytes and their
// number); a text that is no list of byte values beeps and is edited again.
void UpdPrn(RveldContext& ctx);
// UPD_PRN2 alone, on the printer record in the buffer (a change).
void UpdPrn2(RveldContext& ctx);
// UPDPORT.
void UpdPort(RveldContext& ctx);

}  // namespace dk::rveld
