// Writes to two data files that belong together (a sale and the inventory
// item it takes copies from, an item and its sale's count): both are made
// or neither is.
//
// Each file is its own database, so the two writes are two transactions,
// held open together: the first file's is committed only when both writes
// are done, the second's right after it. When that last commit fails, the
// first file's write is undone from the record as it stood before. What
// stays possible is a failure of that undo too (both files failing at the
// same moment): the error is then still returned, and the first file holds
// its write, which the error's text says ("...; SALES: WRITTEN ALONE").
#pragma once

#include "families/entry_form.h"
#include "runtime/record/record_file.h"

namespace dk::veld {

using families::Write;

// One write of a unit: add the buffer (under the file's running number when
// it has one), or put or delete the record last read.
struct UnitWrite {
  RecordFile* file = nullptr;  // nullptr: nothing to write
  Write op = Write::kPut;
};

// Makes both writes or neither. `sales` is CARDSOLD.DAT, which running
// numbers consult. Returns the first error and sets *failed to its file;
// after an error neither file holds a write of the unit, and each keeps its
// buffer and the record last read, so the writes can be tried again.
// REQUIRES: first.file is set.
[[nodiscard]] Status WriteTogether(RecordFile& sales, UnitWrite first, UnitWrite second,
                                   const RecordFile** failed);

}  // namespace dk::veld
