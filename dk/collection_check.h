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

// A field whose value names a record of another file: a number (LONG) or a
// code (STRING, compared in upper case as keys compare). A record whose
// value no record of the target holds refers to nothing.
struct Reference {
  const FileDecl* file;           // the file whose records refer
  std::string_view field;         // their field holding the number or code
  const FileDecl* target;         // the file of the records referred to
  std::string_view target_field;  // the field that numbers or names them
  std::string_view what;          // the fault, as shown: "a card of no player"
  bool none_allowed = false;      // 0 or blank names no record and is sound
};

// The references that the check follows, each after the references to its
// own file's records (a file's targets come first).
std::span<const Reference> CheckedReferences();

// The value of the LONG field `field` in the buffer of `file`.
int32_t LongField(const RecordFile& file, std::string_view field);

// The value of a reference's field in the buffer of `file` as it is
// compared: a LONG in decimal, a STRING without trailing blanks in upper
// case. "" for a STRING that is blank.
std::string ReferenceValue(const RecordFile& file, std::string_view field);

// Whether `value` (of ReferenceValue) names no record: 0 or blank.
bool NamesNone(std::string_view value);

// Checks every data file of `data_dir` and writes a line per file and per
// problem to `out` ("CARD.DAT: record 17: NAMENUM 12: a card of no
// player"), and a line per picture that does not decode. Returns the
// number of problems found.
int CheckCollection(const std::string& data_dir, std::ostream& out);

}  // namespace dk::housekeeping
