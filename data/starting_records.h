// The records a new collection's files start with, and the making of a
// missing collection file that puts them in.
#pragma once

#include "runtime/record/record_file.h"

namespace dk {

// As RecordFile::create_missing(); a file whose declaration has starting
// records (the graders of GRADERS.DAT) is given them when it is empty
// afterwards, so that a collection started by any program has them. A
// starting record another program added meanwhile is left as it is.
Status CreateMissingFile(RecordFile& file);

// Adds the starting records of `file`'s declaration to the open file
// (nothing for a file that has none); one that is there already is kept.
Status AddStartingRecords(RecordFile& file);

}  // namespace dk
