// Whole-file services of the record layer: a consistent copy of a data
// file while other programs may be writing to it, and a check of its
// storage.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/record/decl.h"
#include "runtime/record/record_file.h"
#include "runtime/record/status.h"

namespace dk {

// Copies the data file of `decl` in `dir` to `to_path` as it stood at one
// moment: the copy holds every write that other programs had committed
// when the copy began and none made after it, and the other programs may
// go on writing while it is taken. The copy is a data file of its own
// (without side files), and *records is the number of records it holds.
// Returns 2 when there is no such file, 90 or 91 when it is not a data
// file of `decl` (nothing is written then); on any failure no file is left
// at `to_path` and *records is unchanged.
// REQUIRES: nothing exists at `to_path`.
Status CopyFileConsistently(const DataDir& dir, const FileDecl& decl, const std::string& to_path,
                            int64_t* records);

// Reads the whole storage of the data file of `decl` in `dir` and checks it
// (pages, rows and the key indexes that SQLite keeps for every key), without
// writing. Ok when sound; 90 with the first problems found as the text when
// not; 2 when there is no such file; 90 or 91 when it is not a data file
// of `decl`. On a database server, which keeps its storage itself, only
// that the tables are those of `decl`.
Status CheckFileStorage(const DataDir& dir, const FileDecl& decl);

// Compares the stored value of every kept key of every record with the
// value made from the record's fields, as a key changed behind the
// programs' back (another tool writing a field) leaves them apart.
// Without writing. Ok when every one agrees; 46 with the count of records
// whose keys differ and the first of them ("2 records whose keys differ
// from their fields: record 7, PLA_KEY") when not; the errors of open()
// otherwise. Indexes (built only on demand) may hold older values and are
// not compared. On a server, the file's table is compared the same way.
Status CheckKeyValues(const DataDir& dir, const FileDecl& decl);

}  // namespace dk
