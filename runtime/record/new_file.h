// Making a data file appear whole or not at all.
//
// A new file is made under a scratch name in its own folder ("." + its name
// + "." + six letters or digits), locked (flock) by its maker for as long as
// it is being made, and moved to its name only when complete. The move never
// replaces anything that has that name by then. A scratch file whose maker
// was stopped is no longer locked and is removed by the next maker of a
// file of that name.
#pragma once

#include <string>

#include "runtime/record/status.h"

namespace dk {

class ScratchFile {
 public:
  ScratchFile() = default;
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  // Removes the scratch file and its side files unless it was published.
  ~ScratchFile();

  // Makes an empty scratch file for the data file `path`, after removing
  // the scratch files that stopped makers left for it.
  // Fails with kAccessDenied or kDiskError when the folder refuses it.
  static Status Make(const std::string& path, ScratchFile& out);

  const std::string& path() const { return scratch_; }

  // Moves the complete scratch file to its name and makes the move durable.
  // When a file of that name appeared meanwhile, leaves it alone, sets
  // `taken` and returns Ok; the scratch file is then removed by the
  // destructor.
  Status publish(bool& taken);

 private:
  std::string target_;
  std::string scratch_;
  int fd_ = -1;  // holds the lock
  bool published_ = false;
};

// Before a file is made where none exists: side files without their data
// file (a log, a lock index, a rollback journal). Empty ones are removed; a
// log or journal with content may hold the only copy of someone's records
// and is refused (kNotADataFile, naming it) rather than deleted or applied
// to the new file.
Status ClearOrphanSideFiles(const std::string& path);

}  // namespace dk
