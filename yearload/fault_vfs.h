// An SQLite VFS for tests that makes storage writes fail: from the Nth
// write, sync or truncate on, every such call fails with an I/O error.
// Registered under its name while it exists; a DataDir uses it through
// set_sqlite_vfs(name()).
#pragma once

#include <sqlite3.h>

#include <cstdint>

namespace dk::yearload {

class FaultVfs {
 public:
  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  const char* name() const { return vfs_.zName; }
  // Fails the nth storage write from now (1-based) and every one after it;
  // 0 fails none.
  void fail_from(int64_t n) {
    calls_ = 0;
    fail_from_ = n;
  }
  // Storage writes since the last fail_from().
  int64_t calls() const { return calls_; }
  // True when a write has been failed.
  bool failed() const { return fail_from_ > 0 && calls_ >= fail_from_; }
  // Counts one storage write; true when it is to fail.
  bool next_fails() { return ++calls_ >= fail_from_ && fail_from_ > 0; }

  struct File;

 private:
  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                  int* out_flags);

  sqlite3_vfs* real_;
  sqlite3_vfs vfs_;
  int64_t calls_ = 0;
  int64_t fail_from_ = 0;
};

}  // namespace dk::yearload
