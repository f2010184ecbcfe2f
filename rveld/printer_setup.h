// The printer setup: printers with their control strings, ports, the four
// printer slots and the printer test page.
#pragma once

#include "rveld/context.h"

namespace dk::rveld {

// PR_SETUP. Picks a temporary report file name "VU3nnnn.TMP" of a file
// that does not exist, runs the setup menu and removes that file. The
// report file name keeps the temporary name for the rest of the run.
void PrSetup(RveldContext& ctx);

// UPDCNFG (a form of rveld/forms.h). The form of the four printer slots on
// record 1 of VU3CNFG.DAT as the caller read it into ctx.CFG, with the
// action code action::kChange; each printer and port must be on file (a
// lookup list offers them). Writes record 1 when completed; sets ctx.action
// to action::kDone then.
// The reject key leaves without writing.
void UpdCnfg(RveldContext& ctx);

}  // namespace dk::rveld
