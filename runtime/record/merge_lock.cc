#include "runtime/record/merge_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dk {

namespace {
constexpr mode_t kLockFileMode = 0666;  // narrowed by the umask
}  // namespace

MergeLock::~MergeLock() {
  if (fd_ >= 0) ::close(fd_);
}

LockOutcome MergeLock::take(const std::string& data_dir, Wait wait) {
  const std::string path = data_dir + "/" + std::string(kMergeLockName);
  // Never through a link, never blocking on a FIFO put in its place.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                  kLockFileMode);
  if (fd < 0) {
    error_ = path + ": " + std::strerror(errno);
    return LockOutcome::kFailed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error_ = path + ": not a regular file";
    return LockOutcome::kFailed;
  }
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  int rc;
  do {
    rc = ::fcntl(fd, wait == Wait::kYes ? F_SETLKW : F_SETLK, &whole);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EAGAIN || err == EACCES) return LockOutcome::kRunning;
    error_ = path + ": " + std::strerror(err);
    return LockOutcome::kFailed;
  }
  fd_ = fd;
  return LockOutcome::kHeld;
}

}  // namespace dk
