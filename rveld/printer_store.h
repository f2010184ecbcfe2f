// Record 1 of the printer files without a key, and the printer files a new
// installation starts with.
#pragma once

#include "runtime/record/status.h"
#include "rveld/context.h"

namespace dk::rveld {

// Reads record 1 (the first record) of a file without a key into its
// buffer; the record then is the one last read, ready for put().
Status ReadRecord1(RecordFile& file);

// Creates each printer file that does not exist yet, with its first
// contents:
//   VU3TOKN.DAT  record 1, token n = the byte 7 followed by the byte n;
//   VU3PNTR.DAT  the printer "STANDARD" without any control string;
//   VU3PORT.DAT  the port "LPT1";
//   VU3CNFG.DAT  record 1 with slot A = "STANDARD" on "LPT1", last slot A.
// An existing file is left as it is (also one that cannot be opened: the
// stop message reports it on first use). Returns the first error.
Status EnsurePrinterFiles(RveldContext& ctx);

}  // namespace dk::rveld
