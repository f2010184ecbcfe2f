// An SQLite VFS for tests that makes the storage calls of one data file
// fail: from the Nth read, write, sync or truncate of that file (its
// write-ahead log and journal included) on, every such call fails with an
// I/O error; or only its reads, from the Nth read on. The other files of
// the folder work as usual. Registered under its name while it exists; a
// DataDir uses it through set_sqlite_vfs().
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace dk::veld::testing {

class FileFaultVfs {
 public:
  FileFaultVfs();
  ~FileFaultVfs();
  FileFaultVfs(const FileFaultVfs&) = delete;
  FileFaultVfs& operator=(const FileFaultVfs&) = delete;

  const char* name() const { return vfs_.zName; }
  enum class Calls { kAll, kReads };
  // Fails the nth storage call (of `calls`) of `file_name` ("CARD.DAT")
  // from now on (1-based) and every one after it; n = 0 fails none.
  void fail_from(std::string file_name, int64_t n, Calls calls = Calls::kAll) {
    target_ = std::move(file_name);
    calls_ = 0;
    fail_from_ = n;
    reads_only_ = calls == Calls::kReads;
  }
  // True when a call has been failed since the last fail_from().
  bool failed() const { return fail_from_ > 0 && calls_ >= fail_from_; }

  struct File;

 private:
  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                  int* out_flags);
  // Counts a storage call of a target file; true when it is to fail.
  bool fails(bool read) {
    if (reads_only_ && !read) return false;
    return fail_from_ > 0 && ++calls_ >= fail_from_;
  }

  sqlite3_vfs* real_;
  sqlite3_vfs vfs_;
  std::string target_;
  int64_t calls_ = 0;
  int64_t fail_from_ = 0;
  bool reads_only_ = false;
};

}  // namespace dk::veld::testing
