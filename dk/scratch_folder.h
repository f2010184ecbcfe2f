// A folder beside the collection's files where a command builds data files
// before they take the place of the collection's own, so that a command that
// fails leaves the collection as it was.
#pragma once

#include <string>

#include "runtime/record/decl.h"
#include "runtime/record/record_file.h"

namespace dk::housekeeping {

class ScratchFolder {
 public:
  // Makes `parent`/`prefix`XXXXXX (six random letters or digits). On
  // failure ok() is false and error() says why.
  ScratchFolder(const std::string& parent, const std::string& prefix);
  // Removes the folder with whatever it still holds.
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }

  // Puts this folder's file of `decl` in the place of `dir`'s (which is
  // removed with its side files first). "" or what went wrong.
  // REQUIRES: the file is closed here and in every RecordFile of `dir`.
  std::string move_into(DataDir& dir, const FileDecl& decl) const;

 private:
  std::string path_;
  std::string error_;
};

}  // namespace dk::housekeeping
