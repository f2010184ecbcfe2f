// A look at a data file's first bytes before SQLite is let near it.
//
// A file that is not one of our databases must stay unchanged byte for
// byte, and SQLite may write to a file it opens (journals, headers). So the
// file's header is read with plain file I/O first, and only a file that
// carries our application id and is not visibly truncated goes on to SQLite.
#pragma once

#include <string>

#include "runtime/record/status.h"

namespace dk {

enum class HeaderCheck {
  kMissing,  // no file of that name
  kEmpty,    // an empty file, or a database without any table: what an
             // interrupted create leaves; holds nothing to lose
  kOurs,     // our application id, size consistent with the header; or an
             // empty main file whose log holds content (SQLite decides)
  kForeign,  // a database of some other application
  kDamaged,  // not a database at all, or truncated
  kDenied,   // the file may not be read
};

struct HeaderResult {
  HeaderCheck check;
  std::string detail;  // why a file is foreign or damaged
};

HeaderResult CheckFileHeader(const std::string& path);

}  // namespace dk
