// Scratch folders beside a collection's files, where a command builds data
// files before they take the place of the collection's own, so that a
// command that fails leaves the collection as it was.
//
// A folder is named by a stem and six letters or digits (".dk-import-Ab12Cd")
// and locked (flock) by its run for as long as the run lives; the system
// drops the lock when the process ends in any way. A folder of the stem
// that no run holds is stale: what a killed run left.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/record/record_file.h"

namespace dk {

// Called with a stale folder before it is removed (to put back what its
// run had moved out).
using StaleFolderHook = std::function<void(const std::filesystem::path&)>;

// Removes from `parent` the stale folders of `stem`: only real folders (no
// links) named `stem` and six letters or digits, last changed before
// `started`, and not held by a run still going. Anything else is left
// alone, and so is a folder that cannot be told stale or cannot be
// removed. Each is handed to `before_removal` (when set) first. Returns
// the number removed.
int RemoveStaleScratchFolders(const std::string& parent, std::string_view stem,
                              std::filesystem::file_time_type started,
                              const StaleFolderHook& before_removal = {});

class ScratchFolder {
 public:
  // Makes and locks `parent`/`stem`XXXXXX, after removing the stale
  // folders of `stem` and of each of `also_stale` (runs on one parent take
  // turns here, so that none takes another's new folder for a stale one).
  // On failure ok() is false and error() says why.
  ScratchFolder(const std::string& parent, std::string_view stem,
                const std::vector<std::string_view>& also_stale = {},
                const StaleFolderHook& before_removal = {});
  // Removes the folder with whatever it still holds.
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string error_;
  int lock_fd_ = -1;
};

}  // namespace dk
