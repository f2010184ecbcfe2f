// Records as readable text, for test failure messages and diagnostics.
#pragma once

#include <cstddef>
#include <ostream>
#include <span>
#include <string>

#include "runtime/record/decl.h"
#include "runtime/record/record_file.h"

namespace dk {

// The fields of `record` that are not blank or zero, in order, as
// NAME=VALUE pairs: "NAMENUM=7 LAST=RUTH FIRST=GEORGE WEIGHT=215". Strings
// lose their padding blanks (bytes outside printable ASCII are shown as
// \xNN), decimals show their decimals ("SP1=2.45"). "(blank)" when every
// field is blank or zero. Groups are not shown (their fields are).
// REQUIRES: record.size() >= decl.record_size.
std::string RecordText(const FileDecl& decl, std::span<const std::byte> record);

// The fields of key `key` of `record` as NAME=VALUE pairs, blank and zero
// values included: "NAMENUM=7 YEAR=1957 TEAM=BRAVES".
// REQUIRES: key < decl.keys.size(), record.size() >= decl.record_size.
std::string KeyText(const FileDecl& decl, size_t key, std::span<const std::byte> record);

// What the user is told of the records that the last build of `file` set
// aside ("" when none): how many, the key they repeated, where they are
// kept, and the key values of the first few.
std::string SetAsideNotice(const RecordFile& file);

// Lets the test framework print any record struct of data/ by its fields.
template <class Rec>
requires requires { Rec::decl(); }
void PrintTo(const Rec& rec, std::ostream* os) {
  *os << RecordText(Rec::decl(), std::as_bytes(std::span(&rec, 1)));
}

}  // namespace dk
