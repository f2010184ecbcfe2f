/*
 * Wraps SQLite's default VFS so that chosen storage calls fail while the others reach the real
 * files. Open() fills a File header placed in front of the real VFS's own file object and installs
 * kMethods, so SQLite then calls the wrappers, which forward to the real object. Read, Write,
 * Truncate and Sync first ask FaultVfs::fails(), which counts them and decides; one counter serves
 * all files opened through the same FaultVfs.
 */
#include "runtime/testing/fault_vfs.h"

#include <cerrno>
#include <cstdio>
#include <string_view>

namespace dk::testing {

// The VFS's file: its own header, then the real VFS's file.
struct FaultVfs::File {
  // Must stay the first member: SQLite passes a sqlite3_file*, which Of() casts straight to File*.
  sqlite3_file base;
  FaultVfs* vfs;
  const char* path;  // SQLite keeps the name unchanged until the file is closed
  // The real file starts right behind this header, in the space the constructor reserves through
  // szOsFile.
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  bool fails(bool read) { return vfs->fails(path, read); }
  static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real(); }

  static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
  static int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    if (Of(f)->fails(true)) return SQLITE_IOERR_READ;
    return Real(f)->pMethods->xRead(Real(f), p, n, off);
  }
  static int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    // A failed write leaves the real file untouched. The full-disk setting changes the result code
    // here only; a failing truncate or sync still reports an I/O error.
    if (Of(f)->fails(false)) return Of(f)->vfs->disk_full() ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    return Real(f)->pMethods->xWrite(Real(f), p, n, off);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (Of(f)->fails(false)) return SQLITE_IOERR_TRUNCATE;
    return Real(f)->pMethods->xTruncate(Real(f), size);
  }
  static int Sync(sqlite3_file* f, int flags) {
    if (Of(f)->fails(false)) return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
  }
  // Size, locking, control and shared-memory calls are forwarded uncounted, so they do not shift
  // which call is the nth.
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
  }
  static int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
  static int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
  static int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
  }
  static int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
  }
  static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
  }
  static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
  }
  static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
  static int ShmUnmap(sqlite3_file* f, int del) {
    return Real(f)->pMethods->xShmUnmap(Real(f), del);
  }
  // No memory mapping: every page goes through Read.
  static int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    // A null page with SQLITE_OK means that no mapping is available, and SQLite falls back to
    // xRead.
    return SQLITE_OK;
  }
  static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

  // The entries are positional, and version 3 tells SQLite that the shared-memory and fetch
  // entries are present.
  static constexpr sqlite3_io_methods kMethods = {
      3,
      &Close,
      &Read,
      &Write,
      &Truncate,
      &Sync,
      &FileSize,
      &Lock,
      &Unlock,
      &CheckReservedLock,
      &FileControl,
      &SectorSize,
      &DeviceCharacteristics,
      &ShmMap,
      &ShmLock,
      &ShmBarrier,
      &ShmUnmap,
      &Fetch,
      &Unfetch,
  };
};

// Copying the real VFS keeps its other entries, such as xDelete and xAccess; only opening and
// error lookup are replaced.
FaultVfs::FaultVfs() : real_(sqlite3_vfs_find(nullptr)), vfs_(*real_) {
  // Named after the object, so that two of them can be registered at once.
  char name[48];
  std::snprintf(name, sizeof name, "dk_fault_vfs_%p", static_cast<void*>(this));
  name_ = name;
  vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
  // SQLite keeps this pointer, so name_ must not change while the VFS is registered.
  vfs_.zName = name_.c_str();
  vfs_.pAppData = this;
  vfs_.xOpen = &Open;
  vfs_.xGetLastError = &GetLastError;
  vfs_.pNext = nullptr;
  // The 0 leaves the default VFS as it is; only connections that ask for this name come through
  // here.
  sqlite3_vfs_register(&vfs_, 0);
}

// Connections using this VFS must be closed first, since their open files point back to this
// object.
FaultVfs::~FaultVfs() { sqlite3_vfs_unregister(&vfs_); }

bool FaultVfs::IsFileOf(const char* path, const std::string& file_name) {
  if (file_name.empty()) return true;
  // The data file and its side files ("CARD.DAT-wal") share its name.
  std::string_view full = path != nullptr ? path : "";
  size_t slash = full.rfind('/');
  std::string_view base = slash == std::string_view::npos ? full : full.substr(slash + 1);
  if (!base.starts_with(file_name)) return false;
  // For CARD.DAT this accepts CARD.DAT and CARD.DAT-wal but not CARD.DATA, whose next character is
  // no '-'.
  return base.size() == file_name.size() || base[file_name.size()] == '-';
}

bool FaultVfs::fails(const char* path, bool read) {
  if (kind_ == Calls::kReads && !read) return false;
  if (kind_ == Calls::kWrites && read) return false;
  if (!is_target(path)) return false;
  // The increment comes first so that calls() advances even when fail_from_ is 0. With fail_from_
  // 3, calls 1 and 2 pass and the third and later ones fail.
  return ++calls_ >= fail_from_ && fail_from_ > 0;
}

int FaultVfs::Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                   int* out_flags) {
  auto* self = static_cast<FaultVfs*>(vfs->pAppData);
  File* f = File::Of(file);
  f->vfs = self;
  f->path = name;
  // Cleared before any return, so that a refused open leaves no methods set and the check after
  // xOpen never reads uninitialised memory.
  f->real()->pMethods = nullptr;
  file->pMethods = nullptr;
  if (!self->refused_.empty() && IsFileOf(name, self->refused_)) return SQLITE_CANTOPEN;
  if (!self->read_only_.empty() && IsFileOf(name, self->read_only_) &&
      (flags & SQLITE_OPEN_MAIN_DB) != 0 && (flags & SQLITE_OPEN_READWRITE) != 0) {
    // The create flag goes too, because SQLite allows it only together with read-write.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  int rc = self->real_->xOpen(self->real_, name, f->real(), flags, out_flags);
  // SQLite calls xClose only when xOpen set the methods.
  file->pMethods = f->real()->pMethods != nullptr ? &File::kMethods : nullptr;
  return rc;
}

int FaultVfs::GetLastError(sqlite3_vfs* vfs, int n, char* out) {
  auto* self = static_cast<FaultVfs*>(vfs->pAppData);
  // While refuse_open() is in force its error answers every lookup, whichever file failed.
  if (!self->refused_.empty()) return self->refused_errno_;
  if (self->disk_full_ && self->failed()) return ENOSPC;
  return self->real_->xGetLastError(self->real_, n, out);
}

}  // namespace dk::testing
