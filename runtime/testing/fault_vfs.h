// An SQLite VFS for tests that makes storage calls fail with an I/O error:
// from the Nth call of the chosen kind (writes, syncs and truncates; reads;
// or all of them) on, every such call fails, like a disk that has gone bad
// and stays bad. The calls may be limited to the files of one data file
// ("CARD.DAT" with its "-wal" and "-journal"). Memory mapping is refused, so
// every page read goes through the VFS. Registered under a name of its own
// while it exists; a DataDir uses it through set_sqlite_vfs(name()).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace dk::testing {

class FaultVfs {
 public:
  enum class Calls { kWrites, kReads, kAll };

  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  const char* name() const { return name_.c_str(); }

  // Counts the `calls` of the files of `file_name` (all files when empty)
  // from now, and fails the nth of them (1-based) and every one after it;
  // n = 0 fails none and only counts.
  void fail_from(int64_t n, Calls calls = Calls::kAll, std::string file_name = "") {
    fail_from_ = n;
    kind_ = calls;
    file_name_ = std::move(file_name);
    calls_ = 0;
  }
  // The counted calls since the last fail_from().
  int64_t calls() const { return calls_; }
  // True when a call has been failed since the last fail_from().
  bool failed() const { return fail_from_ > 0 && calls_ >= fail_from_; }

  struct File;

 private:
  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                  int* out_flags);
  // Counts a storage call of the file at `path`, if it is one that is
  // counted; true when it is to fail.
  bool fails(const char* path, bool read);
  bool is_target(const char* path) const;

  sqlite3_vfs* real_;
  sqlite3_vfs vfs_;
  std::string name_;
  std::string file_name_;
  Calls kind_ = Calls::kAll;
  int64_t calls_ = 0;
  int64_t fail_from_ = 0;
};

}  // namespace dk::testing
