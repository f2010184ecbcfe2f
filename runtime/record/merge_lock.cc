/*
 * Takes the one lock of a collection, either as a session lock on its database server or as a
 * write lock on a file in the data folder. take() reads the setting to choose between them. On
 * success the connection or the descriptor moves into the object, and the lock lasts as long as
 * that stays open; on kFailed the reason is left in error_.
 */
#include "runtime/record/merge_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/record/database_setting.h"
#include "runtime/record/server_db.h"

namespace dk {

namespace {
constexpr mode_t kLockFileMode = 0666;  // narrowed by the umask
// The key of the advisory lock on a server ("DKYL").
constexpr int64_t kServerLockKey = 0x444B594C;
}  // namespace

MergeLock::MergeLock() = default;

MergeLock::~MergeLock() {
  if (fd_ >= 0) ::close(fd_);
}

LockOutcome MergeLock::take_on_server(const std::string& conninfo, Wait wait) {
  auto conn = std::make_unique<server::Conn>();
  // No limit on the wait: the caller asked to wait for the update's end.
  Status st = conn->connect(conninfo, -1);
  server::Params key(1);
  key.bind_int(1, kServerLockKey);
  server::Result r;
  // The waiting function returns void, so a literal true stands in the second column; the other
  // function's own answer lands there too, and one test below serves both.
  if (st.ok())
    st = conn->run(wait == Wait::kYes ? "SELECT pg_advisory_lock($1), true"
                                      : "SELECT true, pg_try_advisory_lock($1)",
                   key, r);
  if (!st.ok()) {
    error_ = st.text();
    return LockOutcome::kFailed;
  }
  if (r.bytes(0, 1) != std::string_view("\1", 1)) return LockOutcome::kRunning;
  server_ = std::move(conn);
  return LockOutcome::kHeld;
}

LockOutcome MergeLock::take(const std::string& data_dir, Wait wait) {
  DatabaseSetting setting;
  if (Status st = ReadDatabaseSetting(data_dir, &setting); !st.ok()) {
    error_ = st.text();
    return LockOutcome::kFailed;
  }
  if (!setting.conninfo.empty()) return take_on_server(setting.conninfo, wait);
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
  // Start and length stay zero, which means the whole file to its end, even while it is empty.
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  int rc;
  do {
    rc = ::fcntl(fd, wait == Wait::kYes ? F_SETLKW : F_SETLK, &whole);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    // Without waiting, a lock held by another process comes back as either of these two codes.
    if (err == EAGAIN || err == EACCES) return LockOutcome::kRunning;
    error_ = path + ": " + std::strerror(err);
    return LockOutcome::kFailed;
  }
  fd_ = fd;
  return LockOutcome::kHeld;
}

}  // namespace dk
