// One statistics update at a time on a collection, and nothing else that
// must see the collection whole (a backup) while one runs.
//
// The lock is a write lock (fcntl) on the whole of YEARLOAD.LCK in the data
// folder, taken before any file of the collection is opened and held until
// the update ends (the system drops it when the process ends in any way, so
// a killed update leaves no lock behind). The file itself stays, empty.
// Locks of this kind are honoured across machines on network folders that
// support byte-range locks.
//
// A collection on a database server (database_setting.h) is locked there
// instead: a session advisory lock of the database, held by a connection
// of its own until the update ends (the server drops it with the
// connection, however the program ends).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace dk {

namespace server {
class Conn;
}  // namespace server

inline constexpr std::string_view kMergeLockName = "YEARLOAD.LCK";

enum class LockOutcome {
  kHeld,     // this run holds the lock
  kRunning,  // another update holds it
  kFailed,   // the lock file could not be made or locked (see error())
};

class MergeLock {
 public:
  MergeLock();
  MergeLock(const MergeLock&) = delete;
  MergeLock& operator=(const MergeLock&) = delete;
  ~MergeLock();

  enum class Wait { kNo, kYes };
  // Takes the lock of the collection in `data_dir`; with Wait::kNo never
  // waits (kRunning when another update holds it), with kYes waits until
  // the update that holds it ends.
  LockOutcome take(const std::string& data_dir, Wait wait = Wait::kNo);
  // Why take() failed, for kFailed.
  const std::string& error() const { return error_; }

 private:
  LockOutcome take_on_server(const std::string& conninfo, Wait wait);

  int fd_ = -1;
  std::unique_ptr<server::Conn> server_;
  std::string error_;
};

}  // namespace dk
