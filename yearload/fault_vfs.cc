/*
 * Sits between SQLite and its default VFS: Open has the default VFS open the file in the tail of
 * SQLite's buffer and puts kMethods in front, so later calls on the file arrive in Io and are
 * passed to the real file's methods. Write, Truncate and Sync first ask the owning FaultVfs
 * whether to fail. The count is kept in that object, so all files opened through it, databases and
 * journals alike, share one sequence.
 */
#include "yearload/fault_vfs.h"

namespace dk::yearload {

// Our part of an open file; the real VFS's file follows it in memory.
struct FaultVfs::File {
  // Must stay the first member: SQLite hands back a pointer to it, and Of() casts that pointer to
  // the whole File.
  sqlite3_file base;
  FaultVfs* owner;
  // The real file starts at the first byte after this struct, in space the constructor reserves
  // through szOsFile.
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real(); }
  static const sqlite3_io_methods* Methods(sqlite3_file* f) { return Real(f)->pMethods; }
};

namespace {

// Forwarding of every I/O method to the real file; writes may fail.
struct Io {
  using F = FaultVfs::File;
  static FaultVfs& Owner(sqlite3_file* f);
  static int Close(sqlite3_file* f) { return F::Methods(f)->xClose(F::Real(f)); }
  static int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    return F::Methods(f)->xRead(F::Real(f), p, n, off);
  }
  static int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off);
  static int Truncate(sqlite3_file* f, sqlite3_int64 size);
  static int Sync(sqlite3_file* f, int flags);
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return F::Methods(f)->xFileSize(F::Real(f), size);
  }
  static int Lock(sqlite3_file* f, int l) { return F::Methods(f)->xLock(F::Real(f), l); }
  static int Unlock(sqlite3_file* f, int l) { return F::Methods(f)->xUnlock(F::Real(f), l); }
  static int CheckReservedLock(sqlite3_file* f, int* out) {
    return F::Methods(f)->xCheckReservedLock(F::Real(f), out);
  }
  static int FileControl(sqlite3_file* f, int op, void* arg) {
    return F::Methods(f)->xFileControl(F::Real(f), op, arg);
  }
  static int SectorSize(sqlite3_file* f) { return F::Methods(f)->xSectorSize(F::Real(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) {
    return F::Methods(f)->xDeviceCharacteristics(F::Real(f));
  }
  static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** p) {
    return F::Methods(f)->xShmMap(F::Real(f), page, size, extend, p);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return F::Methods(f)->xShmLock(F::Real(f), offset, n, flags);
  }
  static void ShmBarrier(sqlite3_file* f) { F::Methods(f)->xShmBarrier(F::Real(f)); }
  static int ShmUnmap(sqlite3_file* f, int del) {
    return F::Methods(f)->xShmUnmap(F::Real(f), del);
  }
  static int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** p) {
    return F::Methods(f)->xFetch(F::Real(f), off, n, p);
  }
  static int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return F::Methods(f)->xUnfetch(F::Real(f), off, p);
  }
};

// The leading 3 is the version of the method table: it tells SQLite that the shared-memory methods
// and Fetch and Unfetch are present. The entries are positional and must keep the order of
// sqlite3_io_methods.
constexpr sqlite3_io_methods kMethods = {
    3,
    Io::Close,
    Io::Read,
    Io::Write,
    Io::Truncate,
    Io::Sync,
    Io::FileSize,
    Io::Lock,
    Io::Unlock,
    Io::CheckReservedLock,
    Io::FileControl,
    Io::SectorSize,
    Io::DeviceCharacteristics,
    Io::ShmMap,
    Io::ShmLock,
    Io::ShmBarrier,
    Io::ShmUnmap,
    Io::Fetch,
    Io::Unfetch,
};

}  // namespace

FaultVfs& Io::Owner(sqlite3_file* f) { return *F::Of(f)->owner; }

// A failed call returns before the real file is touched, so nothing is partly written. After
// fail_from(2) the first call goes through, and the second and later ones fail.
int Io::Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
  if (Owner(f).next_fails()) return SQLITE_IOERR_WRITE;
  return F::Methods(f)->xWrite(F::Real(f), p, n, off);
}
int Io::Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (Owner(f).next_fails()) return SQLITE_IOERR_TRUNCATE;
  return F::Methods(f)->xTruncate(F::Real(f), size);
}
// A sync takes a number in the same count as writes and truncates, so a test can place the failure
// between writing and syncing.
int Io::Sync(sqlite3_file* f, int flags) {
  if (Owner(f).next_fails()) return SQLITE_IOERR_FSYNC;
  return F::Methods(f)->xSync(F::Real(f), flags);
}

FaultVfs::FaultVfs() : real_(sqlite3_vfs_find(nullptr)), vfs_(*real_) {
  // SQLite allocates this many bytes for each open file: our part and the real file behind it.
  vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
  vfs_.zName = "dk_yearload_fault";
  // Open is static and finds its object through this pointer.
  vfs_.pAppData = this;
  vfs_.xOpen = &Open;
  vfs_.pNext = nullptr;
  // The 0 keeps the default VFS as it is, so connections that don't name this one are unaffected.
  sqlite3_vfs_register(&vfs_, 0);
}

// SQLite keeps a pointer to vfs_ while it is registered, so it is taken off the list before the
// memory goes. Connections using it must be closed by then.
FaultVfs::~FaultVfs() { sqlite3_vfs_unregister(&vfs_); }

int FaultVfs::Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                   int* out_flags) {
  auto* self = static_cast<FaultVfs*>(vfs->pAppData);
  File* f = File::Of(file);
  f->owner = self;
  // Cleared so that the test after the open sees what this open set, not what the buffer held
  // before.
  f->real()->pMethods = nullptr;
  // The real VFS gets its own structure, since pAppData in ours points to the FaultVfs.
  int rc = self->real_->xOpen(self->real_, name, f->real(), flags, out_flags);
  // SQLite closes a file whose methods are set, even after a failed open.
  f->base.pMethods = f->real()->pMethods ? &kMethods : nullptr;
  return rc;
}

}  // namespace dk::yearload
