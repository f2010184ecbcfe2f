// The code lookup that entry forms and selection screens share: a code typed
// into a field must be a record of its code file; when it is not, the code
// file's selection list opens as a lookup so that the user can pick one.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/record/record_file.h"

namespace dk::families {

class ProgramContext;

enum class LookupResult : uint8_t {
  kFound,      // the code file has the code
  kPicked,     // it has not; the user picked a record from the list
  kNotPicked,  // it has not; the list was left without a pick
};

// Reads `code_file` by `key` from the key fields already in its buffer;
// when no record has them, calls the list named `list` with the action code
// 4 and puts the action code back afterwards. kFound and kPicked leave the
// code's record in the code file's buffer.
LookupResult LookUpCode(ProgramContext& ctx, RecordFile& code_file, const KeyRef& key,
                        std::string_view list);

}  // namespace dk::families
