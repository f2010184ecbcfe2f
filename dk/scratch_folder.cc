/*
 * Creates a uniquely named folder, lends it to a command for building files, and deletes it with
 * the object. move_into swaps one finished file into the collection: the old one is removed first,
 * then the new one is renamed into its place.
 */
#include "dk/scratch_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace dk::housekeeping {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& parent, const std::string& prefix) {
  std::string pattern = (fs::path(parent.empty() ? "." : parent) / (prefix + "XXXXXX")).string();
  // mkdtemp replaces the six X in place, so on success `pattern` is the folder's path.
  if (::mkdtemp(pattern.data()) == nullptr) {
    error_ = pattern.substr(0, pattern.size() - 6) + "...: cannot be made: " + std::strerror(errno);
    return;
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string ScratchFolder::move_into(DataDir& dir, const FileDecl& decl) const {
  RecordFile old_file(decl, dir);
  // A missing old file is no error: there is then nothing to replace.
  if (Status st = old_file.remove(); !st.ok() && !st.is(ErrorCode::kFileNotFound))
    return dir.file_path(decl.file_name) + ": " + st.text();
  std::error_code ec;
  const std::string to = dir.file_path(decl.file_name);
  fs::rename(fs::path(path_) / decl.file_name, to, ec);
  if (ec) return to + ": " + ec.message();
  return "";
}

}  // namespace dk::housekeeping
