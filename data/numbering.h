// Running numbers of players, cards and inventory items.
//
// A new record takes the highest number in use plus 1, or 1 in an empty
// file. Numbers of deleted records in the middle are not given again; when
// the record with the highest number is deleted, its number is the next one
// given out.
#pragma once

#include <cstdint>

#include "runtime/record/record_file.h"

namespace dk {

// Sets *highest to the number field of the last record in `key` order, or to
// 0 when the file is empty. The record buffer holds that last record (or is
// unchanged when the file is empty). On an error other than an empty file,
// returns it and leaves *highest unchanged.
// REQUIRES: `key` is a key of kind KEY of `file` whose first component is a LONG.
Status HighestNumber(RecordFile& file, KeyRef key, int32_t* highest);

// Sets *number to the number a new record of `file` gets by `key` (the
// highest in use plus 1, or 1), clears the record buffer and stores the
// number in the key's number field, so the caller fills in the rest.
// Fails with 40 when the highest number in use is already the largest a
// LONG holds. On any error *number and the buffer's number field are not
// set.
// REQUIRES: as for HighestNumber.
Status NextNumber(RecordFile& file, KeyRef key, int32_t* number);

}  // namespace dk
