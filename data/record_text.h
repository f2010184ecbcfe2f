// Records as readable text, for test failure messages and diagnostics.
#pragma once

#include <cstddef>
#include <ostream>
#include <span>
#include <string>

#include "runtime/record/decl.h"

namespace dk {

// The fields of `record` that are not blank or zero, in order, as
// NAME=VALUE pairs: "NAMENUM=7 LAST=RUTH FIRST=GEORGE WEIGHT=215". Strings
// lose their padding blanks (bytes outside printable ASCII are shown as
// \xNN), decimals show their decimals ("SP1=2.45"). "(blank)" when every
// field is blank or zero. Groups are not shown (their fields are).
// REQUIRES: record.size() >= decl.record_size.
std::string RecordText(const FileDecl& decl, std::span<const std::byte> record);

// Lets the test framework print any record struct of data/ by its fields.
template <class Rec>
requires requires { Rec::decl(); }
void PrintTo(const Rec& rec, std::ostream* os) {
  *os << RecordText(Rec::decl(), std::as_bytes(std::span(&rec, 1)));
}

}  // namespace dk
