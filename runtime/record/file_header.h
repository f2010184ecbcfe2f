// A look at a data file's first bytes before SQLite is let near it.
//
// A file that is not one of our databases must stay unchanged byte for
// byte, and SQLite may write to a file it opens (journals, headers). So the
// file's header is read with plain file I/O first, and only a file that
// carries our application id and is not visibly truncated goes on to SQLite.
// The check never blocks: a FIFO or device in a data file's place is
// reported, not opened for reading.
#pragma once

#include <string>

#include "runtime/record/status.h"

namespace dk {

enum class HeaderCheck {
  kMissing,   // no file of that name at all (not even a link)
  kOurs,      // our application id and a format this build reads (the
              // current one, or one it converts on open), size consistent
              // with the header; or a main file whose log holds content
              // (SQLite decides)
  kForeign,   // a database of some other application
  kDamaged,   // not a database, truncated, a damaged header, an empty file,
              // a link to nothing, or not a regular file
  kDenied,    // the file may not be read
  kReadOnly,  // a file of ours that may not be written
};

struct HeaderResult {
  HeaderCheck check;
  std::string detail;  // why a file is foreign, damaged or refused
};

HeaderResult CheckFileHeader(const std::string& path);

// True when the write-ahead log beside `path` holds content: changes that
// are not in the main file yet, or a log left beside it by another file.
bool HasLogContent(const std::string& path);

// True when `path` names a file of any kind, a dangling link included.
bool NameExists(const std::string& path);

}  // namespace dk
