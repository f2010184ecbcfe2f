// Writes to data files that belong together (a sale, the inventory item it
// takes copies from and the value point it adds; a market value and its
// point): all are made or none is.
//
// Each file is its own database, so the writes are one transaction per
// file, held open together: they are committed one after the other only
// when every write is done. When a commit fails, the writes committed
// before it are undone from the records as they stood before. What stays
// possible is a failure of such an undo too (files failing at the same
// moment): the error is then still returned, and the file that could not be
// undone holds its write, which the error's text says ("...; CARDSOLD:
// WRITTEN ALONE").
#pragma once

#include <initializer_list>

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

// Makes every write or none, in the order given; a write without a file is
// passed over. `sales` is CARDSOLD.DAT, which running numbers consult.
// Returns the first error and sets *failed to its file; after an error no
// file holds a write of the unit, and each keeps its buffer and the record
// last read, so the writes can be tried again.
// REQUIRES: no file appears twice.
[[nodiscard]] Status WriteTogether(RecordFile& sales, std::initializer_list<UnitWrite> unit,
                                   const RecordFile** failed);

}  // namespace dk::veld
