/*
 * Asks the system which other process holds a lock on a collection's files and turns the answer
 * into a message. CheckNoFileUser() goes through FindFileUser(), which picks the file and byte
 * range, to LockHolder(), which probes that range without taking a lock. The answer holds only for
 * the moment of the probe.
 */
#include "runtime/record/file_users.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "runtime/record/merge_lock.h"

namespace dk {

namespace {

// The byte of a -shm file that every connection holding it open keeps a
// read lock on (SQLite's unix "dead man switch": after the eight locks
// that start at byte 120).
constexpr int64_t kShmOpenByte = 128;

std::string ProgramName(int pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  if (comm && std::getline(comm, name)) return name;
  return "";
}

}  // namespace

std::optional<FileUser> LockHolder(const std::string& path, int64_t start, int64_t length) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct flock probe {};
  // A write lock conflicts with read and write locks alike, so this probe also finds the read
  // locks that mark an open file; F_GETLK needs no write access to ask.
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = start;
  probe.l_len = length;
  const bool asked = ::fcntl(fd, F_GETLK, &probe) == 0;
  ::close(fd);
  // F_GETLK overwrites the probe with a conflicting lock, or sets its type to F_UNLCK when there
  // is none.
  if (!asked || probe.l_type == F_UNLCK) return std::nullopt;
  return FileUser{.pid = probe.l_pid, .program = ProgramName(probe.l_pid)};
}

std::optional<FileUser> FindFileUser(const DataDir& dir, const FileDecl* decl) {
  if (decl == nullptr) return LockHolder(dir.file_path(kMergeLockName), 0, 0);
  return LockHolder(dir.file_path(decl->file_name) + "-shm", kShmOpenByte, 1);
}

std::string CheckNoFileUser(const DataDir& dir, std::span<const FileDecl* const> files) {
  auto refusal = [](const std::string& what, const FileUser& user) {
    const std::string process = "process " + std::to_string(user.pid);
    if (user.program.empty()) return what + " by " + process + ": end it first, then try again";
    return what + " in " + user.program + " (" + process + "): leave " + user.program +
           " first, then try again";
  };
  if (auto user = FindFileUser(dir, nullptr))
    return refusal("a statistics update is running", *user);
  for (const FileDecl* decl : files)
    if (auto user = FindFileUser(dir, decl))
      return refusal(std::string(decl->file_name) + " is open", *user);
  return "";
}

}  // namespace dk
