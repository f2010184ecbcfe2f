// The state of a collection, read without changing anything: each data
// file's storage, its keys, and the records whose numbers refer to nothing.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "runtime/record/decl.h"
#include "runtime/record/record_file.h"

namespace dk::housekeeping {

// A field whose value names a record of another file. A record whose value
// no record of the target holds refers to nothing.
struct Reference {
  const FileDecl* file;           // the file whose records refer
  std::string_view field;         // their LONG field holding the number
  const FileDecl* target;         // the file of the records referred to
  std::string_view target_field;  // the LONG field that numbers them
  std::string_view what;          // the fault, as shown: "a card of no player"
};

// The references that the check follows, each after the references to its
// own file's records (a file's targets come first).
std::span<const Reference> CheckedReferences();

// The value of the LONG field `field` in the buffer of `file`.
int32_t LongField(const RecordFile& file, std::string_view field);

// Checks every data file of `data_dir` and writes a line per file and per
// problem to `out` ("CARD.DAT: record 17: NAMENUM 12: a card of no
// player"). Returns the number of problems found.
int CheckCollection(const std::string& data_dir, std::ostream& out);

}  // namespace dk::housekeeping
