/*
 * Creates a data file under a locked scratch name and gives it its real name only once it is
 * complete. Make first clears scratch files whose lock is free, then creates and locks its own;
 * the caller fills the file through path() and calls publish. The open descriptor carries the lock
 * from Make to the destructor, which deletes the scratch file unless publish succeeded.
 * ClearOrphanSideFiles is a separate check to run before a file is made.
 */
#include "runtime/record/new_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <random>
#include <string_view>

namespace dk {

namespace {

// The suffixes SQLite adds to a database name for its log, shared memory and rollback journal.
const char* const kSideFiles[] = {"-wal", "-shm", "-journal"};
// RandomSuffix writes this many characters and IsScratchName expects exactly as many.
constexpr int kSuffixLength = 6;
constexpr int kMakeAttempts = 100;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as SQLite's own files

struct Split {
  std::string folder;  // "" for the current folder, else ending in '/'
  std::string name;
};

// The slash stays with the folder, so folder + name gives the path back: "a/B.DAT" splits into
// "a/" and "B.DAT".
Split SplitPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

Status FromErrno(int err, const std::string& what) {
  const ErrorCode code =
      err == EACCES || err == EPERM || err == EROFS ? ErrorCode::kAccessDenied : ErrorCode::kDiskError;
  return Status::Error(code, std::string(ErrorText(code)) + " (" + what + ": " +
                                 std::strerror(err) + ")");
}

// A rename is durable only once its folder is synced. This is best effort: a failure is not
// reported, as the file already has its name.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// Results are ignored because the side files often do not exist.
void RemoveWithSides(const std::string& path) {
  ::unlink(path.c_str());
  for (const char* side : kSideFiles) ::unlink((path + side).c_str());
}

bool IsScratchName(std::string_view entry, std::string_view prefix) {
  // For CARD.DAT the prefix ".CARD.DAT." has 10 characters, so only names of 16 match. Side files
  // of a scratch file are longer and are removed along with it instead.
  if (entry.size() != prefix.size() + kSuffixLength || entry.substr(0, prefix.size()) != prefix)
    return false;
  for (char c : entry.substr(prefix.size()))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Scratch files of this data file that no maker holds any more.
void RemoveStaleScratch(const Split& where) {
  const std::string prefix = "." + where.name + ".";
  DIR* dir = ::opendir(where.folder.empty() ? "." : where.folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* e = ::readdir(dir)) {
    if (!IsScratchName(e->d_name, prefix)) continue;
    const std::string path = where.folder + e->d_name;
    // O_NONBLOCK keeps the open from waiting on a pipe of that name, and O_NOFOLLOW refuses a
    // symbolic link.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // The lock attempt fails at once while a maker holds the file. When it succeeds, the lock is
    // kept until the files are gone.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      RemoveWithSides(path);
    ::close(fd);
  }
  ::closedir(dir);
}

std::string RandomSuffix(std::mt19937& rng) {
  static constexpr std::string_view kChars =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string s;
  for (int i = 0; i < kSuffixLength; ++i) s += kChars[rng() % kChars.size()];
  return s;
}

}  // namespace

ScratchFile::~ScratchFile() {
  // No descriptor means that Make never succeeded, so there is nothing to remove.
  if (fd_ < 0) return;
  if (!published_) RemoveWithSides(scratch_);
  ::close(fd_);
}

Status ScratchFile::Make(const std::string& path, ScratchFile& out) {
  const Split where = SplitPath(path);
  RemoveStaleScratch(where);
  std::mt19937 rng(std::random_device{}());
  for (int attempt = 0; attempt < kMakeAttempts; ++attempt) {
    const std::string scratch = where.folder + "." + where.name + "." + RandomSuffix(rng);
    // O_EXCL makes the name ours alone or fails with EEXIST, which leads to another random suffix.
    int fd = ::open(scratch.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    kNewFileMode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return FromErrno(errno, "cannot make a new file in its folder");
    }
    if (::flock(fd, LOCK_EX) != 0) {
      // Saved first, because close and unlink may change errno.
      const int err = errno;
      ::close(fd);
      ::unlink(scratch.c_str());
      return FromErrno(err, "cannot lock a new file");
    }
    // Between its making and its locking another maker may have taken it
    // for a stopped maker's and removed it: then it is not ours to use.
    struct stat named {}, held {};
    if (::stat(scratch.c_str(), &named) != 0 || ::fstat(fd, &held) != 0 ||
        named.st_ino != held.st_ino || named.st_dev != held.st_dev) {
      ::close(fd);
      continue;
    }
    // Filled in only after every check, so a failed Make leaves nothing for the destructor to
    // delete.
    out.target_ = path;
    out.scratch_ = scratch;
    out.fd_ = fd;
    return Status::Ok();
  }
  return FromErrno(EEXIST, "no free scratch name");
}

Status ScratchFile::publish(bool& taken) {
  taken = false;
  // The content must reach the disk before the name does, or a crash could leave the final name on
  // an incomplete file.
  if (::fsync(fd_) != 0) return FromErrno(errno, "cannot write a new file");
  int rc = ::renameat2(AT_FDCWD, scratch_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
  // EEXIST is a final answer. Any other failure tries link, which also refuses to replace an
  // existing name.
  if (rc != 0 && errno != EEXIST) {
    // Folders that cannot move without replacing: a second name, then the
    // scratch name removed.
    rc = ::link(scratch_.c_str(), target_.c_str());
    if (rc == 0) ::unlink(scratch_.c_str());
  }
  if (rc != 0) {
    if (errno == EEXIST) {
      // published_ stays false, which is what makes the destructor remove the scratch file.
      taken = true;
      return Status::Ok();
    }
    return FromErrno(errno, "cannot give a new file its name");
  }
  published_ = true;
  SyncFolder(SplitPath(target_).folder);
  return Status::Ok();
}

Status ClearOrphanSideFiles(const std::string& path) {
  for (const char* side : kSideFiles) {
    const std::string name = path + side;
    struct stat st {};
    // lstat does not follow links, so a symbolic link is not a regular file below and is refused,
    // not removed.
    if (::lstat(name.c_str(), &st) != 0) continue;
    // The -shm file goes whatever its size, since SQLite can rebuild it from the log.
    if (S_ISREG(st.st_mode) && (st.st_size == 0 || std::string_view(side) == "-shm")) {
      ::unlink(name.c_str());
      continue;
    }
    const Split where = SplitPath(name);
    return Status::Error(ErrorCode::kNotADataFile,
                         std::string(ErrorText(ErrorCode::kNotADataFile)) + " (" + where.name +
                             " is there without its data file; move it away, or put back "
                             "the data file it belongs to)");
  }
  return Status::Ok();
}

}  // namespace dk
