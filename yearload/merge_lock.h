// One statistics update at a time on a collection.
//
// The lock is a write lock (fcntl) on the whole of YEARLOAD.LCK in the data
// folder, taken before any file of the collection is opened and held until
// the update ends (the system drops it when the process ends in any way, so
// a killed update leaves no lock behind). The file itself stays, empty.
// Locks of this kind are honoured across machines on network folders that
// support byte-range locks.
#pragma once

#include <string>
#include <string_view>

namespace dk::yearload {

inline constexpr std::string_view kMergeLockName = "YEARLOAD.LCK";

enum class LockOutcome {
  kHeld,     // this run holds the lock
  kRunning,  // another update holds it
  kFailed,   // the lock file could not be made or locked (see error())
};

class MergeLock {
 public:
  MergeLock() = default;
  MergeLock(const MergeLock&) = delete;
  MergeLock& operator=(const MergeLock&) = delete;
  ~MergeLock();

  // Takes the lock of the collection in `data_dir` without waiting.
  LockOutcome take(const std::string& data_dir);
  // Why take() failed, for kFailed.
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

}  // namespace dk::yearload
