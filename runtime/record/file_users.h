// Which other program has a collection open, told by the locks it holds.
//
// Every program that has a data file open holds a read lock on one byte
// of the file's shared-memory side file (-shm) for as long as it keeps the
// file open, and a statistics update holds the merge lock (merge_lock.h).
// These are fcntl locks, which the system drops when a process ends, so a
// killed program leaves none behind; the locks of this process itself are
// never reported.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "runtime/record/decl.h"
#include "runtime/record/record_file.h"

namespace dk {

struct FileUser {
  int pid = 0;
  std::string program;  // the name of the process ("veld"); "" when not known
};

// The process that holds a lock conflicting with a write lock on `length`
// bytes of `path` from `start` (0: to the end); nullopt when none does or
// there is no such file.
std::optional<FileUser> LockHolder(const std::string& path, int64_t start, int64_t length);

// A process that has the data file of `decl` in `dir` open, or the merge
// lock of `dir` when `decl` is null.
std::optional<FileUser> FindFileUser(const DataDir& dir, const FileDecl* decl);

// "" when no other process has a file of `files` in `dir` open or holds
// the merge lock of `dir`, else which program must be left first
// ("PLAYER.DAT is open in veld (process 1234): leave veld first, then try
// again").
std::string CheckNoFileUser(const DataDir& dir, std::span<const FileDecl* const> files);

}  // namespace dk
