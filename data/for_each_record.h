// Reading a whole file in record order.
#pragma once

#include "runtime/record/record_file.h"

namespace dk {

// Calls `each()` once per record of `file`, in record order, with the record
// in the buffer. Returns Ok at the end of the file, or the first error of a
// read (the records before it were passed to `each`).
template <class Each>
Status ForEachRecord(RecordFile& file, Each each) {
  if (Status st = file.set_record_order(); !st.ok()) return st;
  for (;;) {
    Status st = file.next();
    if (st.is(ErrorCode::kNotAvailable)) return Status::Ok();
    if (!st.ok()) return st;
    each();
  }
}

}  // namespace dk
