// A fault loop: the Nth storage call (read, write, sync, truncate) fails,
// for N = 1, 2, ... until a run meets no fault. Every operation must end in
// success or in an error, never in a wrong success (a read that stops early
// with 33, a write reported done that is not there), and the file must hold
// each write wholly or not at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/record/record_file.h"
#include "runtime/record/record_test_util.h"

namespace dk {
namespace {

using testing::ItemFile;
using testing::kIdKey;
using testing::kItemDecl;
using testing::kNameKey;
using testing::ScratchDir;
using testing::SetItem;

// A VFS over the default one whose storage calls fail from the Nth on (a
// disk that has gone bad stays bad until the run ends).
class FaultVfs {
 public:
  FaultVfs() : real_(sqlite3_vfs_find(nullptr)) {
    vfs_ = *real_;
    vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + real_->szOsFile;
    vfs_.zName = "dk_fault";
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    vfs_.pNext = nullptr;
    sqlite3_vfs_register(&vfs_, 0);
  }
  ~FaultVfs() { sqlite3_vfs_unregister(&vfs_); }
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  const char* name() const { return vfs_.zName; }
  // Fail from the nth call on (0: never).
  void fail_from(int n) {
    fail_from_ = n;
    calls_ = 0;
  }
  bool failed() const { return fail_from_ > 0 && calls_ >= fail_from_; }

 private:
  struct FaultFile {
    sqlite3_file base;
    FaultVfs* vfs;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static FaultFile* Of(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f); }

  bool fault() { return fail_from_ > 0 && ++calls_ >= fail_from_; }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                  int* out_flags) {
    auto* self = static_cast<FaultVfs*>(vfs->pAppData);
    FaultFile* f = Of(file);
    f->vfs = self;
    int rc = self->real_->xOpen(self->real_, name, f->real(), flags, out_flags);
    // SQLite calls xClose only when xOpen set the methods.
    file->pMethods = f->real()->pMethods ? &kMethods : nullptr;
    return rc;
  }

  static int Close(sqlite3_file* f) { return Of(f)->real()->pMethods->xClose(Of(f)->real()); }
  static int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    if (Of(f)->vfs->fault()) return SQLITE_IOERR_READ;
    return Of(f)->real()->pMethods->xRead(Of(f)->real(), p, n, off);
  }
  static int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    if (Of(f)->vfs->fault()) return SQLITE_IOERR_WRITE;
    return Of(f)->real()->pMethods->xWrite(Of(f)->real(), p, n, off);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (Of(f)->vfs->fault()) return SQLITE_IOERR_TRUNCATE;
    return Of(f)->real()->pMethods->xTruncate(Of(f)->real(), size);
  }
  static int Sync(sqlite3_file* f, int flags) {
    if (Of(f)->vfs->fault()) return SQLITE_IOERR_FSYNC;
    return Of(f)->real()->pMethods->xSync(Of(f)->real(), flags);
  }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Of(f)->real()->pMethods->xFileSize(Of(f)->real(), size);
  }
  static int Lock(sqlite3_file* f, int l) {
    return Of(f)->real()->pMethods->xLock(Of(f)->real(), l);
  }
  static int Unlock(sqlite3_file* f, int l) {
    return Of(f)->real()->pMethods->xUnlock(Of(f)->real(), l);
  }
  static int CheckReservedLock(sqlite3_file* f, int* out) {
    return Of(f)->real()->pMethods->xCheckReservedLock(Of(f)->real(), out);
  }
  static int FileControl(sqlite3_file* f, int op, void* arg) {
    return Of(f)->real()->pMethods->xFileControl(Of(f)->real(), op, arg);
  }
  static int SectorSize(sqlite3_file* f) {
    return Of(f)->real()->pMethods->xSectorSize(Of(f)->real());
  }
  static int DeviceCharacteristics(sqlite3_file* f) {
    return Of(f)->real()->pMethods->xDeviceCharacteristics(Of(f)->real());
  }
  static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Of(f)->real()->pMethods->xShmMap(Of(f)->real(), page, size, extend, out);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Of(f)->real()->pMethods->xShmLock(Of(f)->real(), offset, n, flags);
  }
  static void ShmBarrier(sqlite3_file* f) { Of(f)->real()->pMethods->xShmBarrier(Of(f)->real()); }
  static int ShmUnmap(sqlite3_file* f, int del) {
    return Of(f)->real()->pMethods->xShmUnmap(Of(f)->real(), del);
  }
  // No memory mapping: every page goes through Read.
  static int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
  }
  static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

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

  sqlite3_vfs* real_;
  sqlite3_vfs vfs_;
  int fail_from_ = 0;
  int calls_ = 0;
};

using Model = std::map<int, std::string>;  // id -> name

// The records of the file in ID_KEY order, with the status that ended the read.
Status ReadAll(ItemFile& f, Model& out) {
  out.clear();
  if (Status st = f.set(kIdKey); !st.ok()) return st;
  Status st;
  while ((st = f.next()).ok()) out[f->ID] = f->NAME.str();
  return st;
}

// One step of the run: what it does and what it makes of the model.
struct Step {
  const char* name;
  std::function<Status(ItemFile&)> run;
  std::function<void(Model&)> effect;
};

std::vector<Step> Steps() {
  auto change = [](int id, const char* name) {
    return [=](ItemFile& f) {
      f->ID = id;
      if (Status st = f.get(kIdKey); !st.ok()) return st;
      f->NAME = name;
      return f.put();
    };
  };
  return {
      {"add",
       [](ItemFile& f) {
         SetItem(f, 10, "TEN", 2000, "10");
         return f.add();
       },
       [](Model& m) { m[10] = "TEN"; }},
      {"put", change(2, "TWO!"), [](Model& m) { m[2] = "TWO!"; }},
      {"erase",
       [](ItemFile& f) {
         f->ID = 3;
         if (Status st = f.get(kIdKey); !st.ok()) return st;
         return f.erase();
       },
       [](Model& m) { m.erase(3); }},
      {"read by name",
       [](ItemFile& f) {
         f.close();  // so that the read meets the disk, not the page cache
         if (Status st = f.set(kNameKey); !st.ok()) return st;
         int n = 0;
         Status st;
         while ((st = f.next()).ok()) ++n;
         if (!st.is(ErrorCode::kNotAvailable)) return st;
         // A read that stops early must say why: 1, 2 and 10 are there.
         return n == 3 ? Status::Ok() : Status::Error(ErrorCode::kBadRequest, "SHORT READ");
       },
       [](Model&) {}},
      {"batch",
       [](ItemFile& f) {
         if (Status st = f.begin_batch(); !st.ok()) return st;
         for (int id : {20, 21}) {
           SetItem(f, id, "B" + std::to_string(id), 2000, std::to_string(id));
           if (Status st = f.append(); !st.ok()) {
             (void)f.end_batch();
             return st;
           }
         }
         return f.end_batch();
       },
       [](Model& m) {
         m[20] = "B20";
         m[21] = "B21";
       }},
      {"build", [](ItemFile& f) { return f.build(); }, [](Model&) {}},
  };
}

TEST(FaultLoop, EveryFailedStorageCallEndsInAnErrorWithWholeRecords) {
  FaultVfs vfs;
  const std::vector<Step> steps = Steps();
  int runs_with_fault = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("fault at storage call " + std::to_string(n));
    ScratchDir scratch;
    DataDir dir(scratch.path());
    Model model;
    {
      ItemFile f(kItemDecl, dir);
      ASSERT_TRUE(f.create().ok());
      for (auto [id, name] : {std::pair{1, "ONE"}, {2, "TWO"}, {3, "THREE"}}) {
        SetItem(f, id, name, 2000, std::to_string(id));
        ASSERT_TRUE(f.add().ok());
        model[id] = name;
      }
    }
    // A failed step may or may not have reached the disk; it must be whole
    // either way. The run stops at the first failure.
    Model if_failed_done;
    const char* failed_step = nullptr;
    {
      DataDir faulty(scratch.path());
      faulty.set_sqlite_vfs(vfs.name());
      ItemFile f(kItemDecl, faulty);
      vfs.fail_from(n);
      Status st = f.open();
      if (!st.ok()) {
        failed_step = "open";
        if_failed_done = model;
      }
      for (const Step& step : steps) {
        if (!st.ok()) break;
        st = step.run(f);
        if (st.ok()) {
          step.effect(model);
        } else {
          failed_step = step.name;
          if_failed_done = model;
          step.effect(if_failed_done);
        }
      }
      if (!st.ok()) {
        EXPECT_TRUE(vfs.failed()) << "an error without a fault: " << st.text();
        EXPECT_NE(st.number(), 33) << "a fault reported as the end of the file";
        EXPECT_NE(st.number(), 35) << "a fault reported as a missing record";
        EXPECT_NE(st.number(), 40) << "a fault reported as a duplicate";
        EXPECT_NE(st.text(), "SHORT READ");
      }
      const bool faulted = vfs.failed();
      vfs.fail_from(0);
      f.close();
      if (!failed_step && !faulted) {
        // No fault met: every step ran; the loop is over.
        ItemFile check(kItemDecl, dir);
        ASSERT_TRUE(check.open().ok());
        Model found;
        EXPECT_EQ(ReadAll(check, found).number(), 33);
        EXPECT_EQ(found, model);
        break;
      }
    }
    ++runs_with_fault;
    ItemFile check(kItemDecl, dir);
    Status st = check.open();
    if (st.is(ErrorCode::kRebuildKeys)) st = check.build();
    ASSERT_TRUE(st.ok()) << st.text();
    Model found;
    ASSERT_EQ(ReadAll(check, found).number(), 33);
    if (failed_step && found != model) {
      EXPECT_EQ(found, if_failed_done) << "half of step " << failed_step;
    } else {
      EXPECT_EQ(found, model);
    }
    ASSERT_LT(n, 5000) << "the loop does not end";
  }
  EXPECT_GT(runs_with_fault, 10);
  std::printf("runs with a fault: %d\n", runs_with_fault);
}

// A create that fails part way leaves a file that opens as empty and
// usable, or as missing (2), after which a create succeeds; never one that
// is damaged or refused.
TEST(FaultLoop, InterruptedCreateLeavesNothingToRepair) {
  FaultVfs vfs;
  int runs_with_fault = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("fault at storage call " + std::to_string(n));
    ScratchDir scratch;
    DataDir faulty(scratch.path());
    faulty.set_sqlite_vfs(vfs.name());
    Status created;
    {
      ItemFile f(kItemDecl, faulty);
      vfs.fail_from(n);
      created = f.create();
      const bool faulted = vfs.failed();
      vfs.fail_from(0);
      if (!faulted) {
        ASSERT_TRUE(created.ok()) << created.text();
        break;
      }
    }
    ++runs_with_fault;
    DataDir dir(scratch.path());
    ItemFile f(kItemDecl, dir);
    Status st = f.open();
    if (st.is(ErrorCode::kFileNotFound)) {
      EXPECT_FALSE(created.ok()) << "a create that returned success left no file";
      st = f.create();
    }
    ASSERT_TRUE(st.ok()) << st.text();
    EXPECT_EQ(f.records(), 0);
    SetItem(f, 1, "ONE");
    EXPECT_TRUE(f.add().ok());
    ASSERT_LT(n, 5000) << "the loop does not end";
  }
  EXPECT_GT(runs_with_fault, 5);
  std::printf("create runs with a fault: %d\n", runs_with_fault);
}

}  // namespace
}  // namespace dk
