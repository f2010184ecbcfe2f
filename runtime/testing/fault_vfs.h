// An SQLite VFS for tests that makes storage calls fail with an I/O error:
// from the Nth call of the chosen kind (writes, syncs and truncates; reads;
// or all of them) on, every such call fails, like a disk that has gone bad
// and stays bad. The calls may be limited to the files of one data file
// ("CARD.DAT" with its "-wal" and "-journal"). Memory mapping is refused, so
// every page read goes through the VFS. Registered under a name of its own
// while it exists; a DataDir uses it through set_sqlite_vfs(name()).
//
// It can also refuse what a file's owner or its file system refuses, even
// to the superuser: opening a file at all, or opening it for writing (the
// file is then given read-only, as the system's own VFS does).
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
    disk_full_ = false;
  }
  // From now, opening the files of `file_name` fails with SQLITE_CANTOPEN,
  // and the system error reported for it is `sys_errno` (EACCES, ENOENT...).
  void refuse_open(std::string file_name, int sys_errno) {
    refused_ = std::move(file_name);
    refused_errno_ = sys_errno;
    read_only_.clear();
  }
  // From now, the data file `file_name` (not its side files) opens
  // read-only when asked for writing, like a file without write permission.
  void refuse_writing(std::string file_name) {
    read_only_ = std::move(file_name);
    refused_.clear();
  }
  // Ends refuse_open() and refuse_writing().
  void allow_opening() {
    refused_.clear();
    read_only_.clear();
  }

  // As fail_from(n, kWrites, file_name), but as a disk without room: a
  // write fails with SQLITE_FULL and the system error ENOSPC.
  void fill_disk_from(int64_t n, std::string file_name = "") {
    fail_from(n, Calls::kWrites, std::move(file_name));
    disk_full_ = true;
  }

  // The counted calls since the last fail_from().
  int64_t calls() const { return calls_; }
  // True when a call has been failed since the last fail_from().
  bool failed() const { return fail_from_ > 0 && calls_ >= fail_from_; }

  struct File;
  bool disk_full() const { return disk_full_; }

 private:
  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                  int* out_flags);
  // Counts a storage call of the file at `path`, if it is one that is
  // counted; true when it is to fail.
  bool fails(const char* path, bool read);
  static int GetLastError(sqlite3_vfs* vfs, int n, char* out);
  bool is_target(const char* path) const { return IsFileOf(path, file_name_); }
  static bool IsFileOf(const char* path, const std::string& file_name);

  sqlite3_vfs* real_;
  sqlite3_vfs vfs_;
  std::string name_;
  std::string file_name_;
  Calls kind_ = Calls::kAll;
  int64_t calls_ = 0;
  int64_t fail_from_ = 0;
  std::string refused_;
  int refused_errno_ = 0;
  std::string read_only_;
  bool disk_full_ = false;  // failed writes are those of a full disk
};

}  // namespace dk::testing
