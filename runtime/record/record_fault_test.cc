// A fault loop: the Nth storage call (read, write, sync, truncate) fails,
// for N = 1, 2, ... until a run meets no fault. Every operation must end in
// success or in an error, never in a wrong success (a read that stops early
// with 33, a write reported done that is not there), and the file must hold
// each write wholly or not at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/record/record_file.h"
#include "runtime/record/record_test_util.h"
#include "runtime/testing/fault_vfs.h"
#include "runtime/testing/status_check.h"

using dk::testing::HasCode;
using dk::testing::IsOk;

namespace dk {
namespace {

using testing::FaultVfs;
using testing::ItemFile;
using testing::kIdKey;
using testing::kItemDecl;
using testing::kNameKey;
using testing::ScratchDir;
using testing::SetItem;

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
      ASSERT_TRUE(IsOk(f.create()));
      for (auto [id, name] : {std::pair{1, "ONE"}, {2, "TWO"}, {3, "THREE"}}) {
        SetItem(f, id, name, 2000, std::to_string(id));
        ASSERT_TRUE(IsOk(f.add()));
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
        ASSERT_TRUE(IsOk(check.open()));
        Model found;
        EXPECT_TRUE(HasCode(ReadAll(check, found), ErrorCode::kNotAvailable));
        EXPECT_EQ(found, model);
        break;
      }
    }
    ++runs_with_fault;
    ItemFile check(kItemDecl, dir);
    Status st = check.open();
    if (st.is(ErrorCode::kRebuildKeys)) st = check.build();
    ASSERT_TRUE(IsOk(st)) << st.text();
    Model found;
    ASSERT_TRUE(HasCode(ReadAll(check, found), ErrorCode::kNotAvailable));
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
        ASSERT_TRUE(IsOk(created)) << created.text();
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
    ASSERT_TRUE(IsOk(st)) << st.text();
    EXPECT_EQ(f.records(), 0);
    SetItem(f, 1, "ONE");
    EXPECT_TRUE(IsOk(f.add()));
    ASSERT_LT(n, 5000) << "the loop does not end";
  }
  EXPECT_GT(runs_with_fault, 5);
  std::printf("create runs with a fault: %d\n", runs_with_fault);
}

// A write refused for want of room is told as such, not as damage or a
// failed disk; the file keeps what it held and takes the same write once
// there is room.
TEST(FullDisk, IsSaidAsSuchAndTheSameWriteSucceedsOnceThereIsRoom) {
  FaultVfs vfs;
  ScratchDir scratch;
  {
    DataDir dir(scratch.path());
    ItemFile f(kItemDecl, dir);
    ASSERT_TRUE(IsOk(f.create()));
    SetItem(f, 1, "ONE");
    ASSERT_TRUE(IsOk(f.add()));
  }
  DataDir faulty(scratch.path());
  faulty.set_sqlite_vfs(vfs.name());
  {
    ItemFile f(kItemDecl, faulty);
    ASSERT_TRUE(IsOk(f.open()));
    vfs.fill_disk_from(1);
    SetItem(f, 2, "TWO");
    Status st = f.add();
    EXPECT_TRUE(HasCode(st, ErrorCode::kDiskFull)) << st.text();
    EXPECT_EQ(st.text().rfind("THE DISK IS FULL (", 0), 0u) << st.text();
    vfs.fill_disk_from(0);
    EXPECT_TRUE(IsOk(f.add()));
    Model m;
    EXPECT_TRUE(HasCode(ReadAll(f, m), ErrorCode::kNotAvailable));
    EXPECT_EQ(m, (Model{{1, "ONE"}, {2, "TWO"}}));
  }
}

}  // namespace
}  // namespace dk
