// The change log: which records each write wrote or deleted, as those who
// keep something derived from a file read it back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "runtime/record/record_file.h"
#include "runtime/record/record_test_util.h"
#include "runtime/testing/status_check.h"

using dk::testing::IsOk;

namespace dk {
namespace {

using ::testing::UnorderedElementsAreArray;
using testing::ItemFile;
using testing::kIdKey;
using testing::kItemDecl;
using testing::ScratchDir;
using testing::SetItem;

// Each test starts on a file newly created through the backend under test, so the counts and
// pointers it sees come only from its own writes.
class RecordChangesTest : public ::testing::TestWithParam<testing::Backend> {
 protected:
  RecordChangesTest() : dir(testing::TestDataDir(scratch, GetParam())), f(kItemDecl, dir) {}
  void SetUp() override {
    DK_REQUIRE_BACKEND(GetParam());
    ASSERT_TRUE(IsOk(f.create()));
  }

  // The `changes` of one answer is the `since` of the next, which is how the tests cut the log
  // into the part that one write made. A failed read is reported without stopping the test.
  RecordFile::ChangesSince Since(int64_t since) {
    RecordFile::ChangesSince c;
    EXPECT_TRUE(IsOk(f.changes_since(since, &c)));
    return c;
  }
  Pointer Add(int id) {
    SetItem(f, id, "N" + std::to_string(id));
    EXPECT_TRUE(IsOk(f.add())) << id;
    return f.pointer();
  }
  // Goes to the SQLite file by a second connection, past the record layer, so it suits only tests
  // that keep their data in ITEMS.DAT under `scratch`. Close `f` first.
  void Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.file("ITEMS.DAT").c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
  }

  // The order matters: `dir` is built from `scratch` and `f` from `dir`, and members are
  // initialised in the order declared here.
  ScratchDir scratch;
  DataDir dir;
  ItemFile f;
};

// The cases share one file and run in the order listed, so each starts from what the earlier ones
// left; `a` is erased only after its last other use.
TEST_P(RecordChangesTest, EachKindOfWriteLogsTheRecordsItTouched) {
  const Pointer a = Add(1);
  const Pointer b = Add(2);
  const Pointer c = Add(3);
  struct Case {
    const char* name;
    // Makes the write and returns the pointers the log should then name, in any order.
    std::function<std::vector<Pointer>()> write;
  } cases[] = {
      {"add", [&] { return std::vector<Pointer>{Add(4)}; }},
      {"numbered add",
       [&] {
         SetItem(f, 0, "NUMBERED");
         EXPECT_TRUE(IsOk(f.add_numbered(kIdKey)));
         return std::vector<Pointer>{f.pointer()};
       }},
      {"put",
       [&] {
         EXPECT_TRUE(IsOk(f.get(b)));
         f->NAME = "CHANGED";
         EXPECT_TRUE(IsOk(f.put()));
         return std::vector<Pointer>{b};
       }},
      {"erase",
       [&] {
         EXPECT_TRUE(IsOk(f.get(a)));
         EXPECT_TRUE(IsOk(f.erase()));
         return std::vector<Pointer>{a};
       }},
      {"append", [&] {
         SetItem(f, 9, "APPENDED");
         EXPECT_TRUE(IsOk(f.append()));
         // Only the appended record is expected, so the build that follows must neither log
         // another pointer nor make the answer incomplete.
         std::vector<Pointer> written{f.pointer()};
         EXPECT_TRUE(IsOk(f.build()));
         return written;
       }},
      {"batch of a put and two adds", [&] {
         EXPECT_TRUE(IsOk(f.begin_batch()));
         EXPECT_TRUE(IsOk(f.get(c)));
         f->NAME = "IN BATCH";
         EXPECT_TRUE(IsOk(f.put()));
         // A braced list is evaluated from left to right, so 20 is added before 21, both inside
         // the batch.
         std::vector<Pointer> written{c, Add(20), Add(21)};
         EXPECT_TRUE(IsOk(f.end_batch()));
         return written;
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const RecordFile::ChangesSince before = Since(0);
    const std::vector<Pointer> written = k.write();
    const RecordFile::ChangesSince after = Since(before.changes);
    // Only a rise is required, not a rise by one, since a batch covers several records.
    EXPECT_GT(after.changes, before.changes);
    EXPECT_TRUE(after.complete);
    EXPECT_THAT(after.pointers, UnorderedElementsAreArray(written));
    EXPECT_EQ(after.file_id, before.file_id);
  }
  // From the start every record ever written is there, the deleted one too.
  const RecordFile::ChangesSince all = Since(0);
  EXPECT_TRUE(all.complete);
  // Three records from the start, then one each from add, numbered add and append, and two from
  // the batch: 3 + 3 + 2 = 8. The put and the erase touch pointers already counted.
  EXPECT_EQ(all.pointers.size(), 8u);
  EXPECT_TRUE(Since(all.changes).pointers.empty());
}

TEST_P(RecordChangesTest, ARolledBackBatchLogsNothingAndTheNextWriteIsLogged) {
  Add(1);
  // Taken before the batch begins, so it must still serve as a starting point after the rollback.
  const int64_t before = Since(0).changes;
  ASSERT_TRUE(IsOk(f.begin_batch()));
  Add(2);
  f.close();  // rolls the batch back
  EXPECT_TRUE(Since(before).pointers.empty());
  const Pointer p = Add(3);
  EXPECT_THAT(Since(before).pointers, UnorderedElementsAreArray({p}));
}

// Files made before changes were logged exist only as files.
using RecordChangesOldFileTest = RecordChangesTest;

TEST_P(RecordChangesOldFileTest, AFileWithoutALogStartsOneAtItsFirstWrite) {
  Add(1);
  f.close();
  // Takes away the log table and both of its entries in dk_meta, while `f` is closed.
  Sql("DROP TABLE dk_changed; DELETE FROM dk_meta WHERE name IN ('changes logged from', 'file id')");
  const RecordFile::ChangesSince old = Since(0);
  EXPECT_FALSE(old.complete) << "nothing says what changed before the log";
  f.close();
  const Pointer p = Add(2);
  // The count from the incomplete answer is still a valid start: record 2 is reported from it,
  // whereas asking from 0 stays incomplete because record 1 was written before the log.
  const RecordFile::ChangesSince now = Since(old.changes);
  EXPECT_TRUE(now.complete);
  EXPECT_THAT(now.pointers, UnorderedElementsAreArray({p}));
  EXPECT_FALSE(now.file_id.empty());
  EXPECT_FALSE(Since(0).complete);
}

TEST_P(RecordChangesTest, AFileMadeAnewOrACountFromElsewhereIsNotComplete) {
  Add(1);
  Add(2);
  const RecordFile::ChangesSince before = Since(0);
  EXPECT_FALSE(Since(before.changes + 5).complete) << "a count above the file's own";
  ASSERT_TRUE(IsOk(f.create()));
  const RecordFile::ChangesSince after = Since(0);
  // A count alone can't tell a remade file from the old one, so a reader must compare `file_id`
  // too.
  EXPECT_NE(after.file_id, before.file_id);
  EXPECT_TRUE(after.pointers.empty());
}

TEST_P(RecordChangesTest, ABuildThatSetsRecordsAsideCountsEveryRecordChanged) {
  Add(1);
  SetItem(f, 1, "REPEAT");
  // The append accepts the second ID 1; the repeat is dealt with only by the build.
  ASSERT_TRUE(IsOk(f.append()));  // repeats the unique ID 1
  const int64_t before = Since(0).changes;
  ASSERT_TRUE(IsOk(f.build(RecordFile::Repeats::kSetAside)));
  ASSERT_EQ(f.set_aside().size(), 1u);
  const RecordFile::ChangesSince after = Since(before);
  EXPECT_GT(after.changes, before);
  // An incomplete answer tells the reader to derive everything again, not just what `pointers`
  // lists.
  EXPECT_FALSE(after.complete);
  // A build that moves nothing changes nothing.
  ASSERT_TRUE(IsOk(f.build()));
  EXPECT_TRUE(Since(after.changes).complete);
  EXPECT_TRUE(Since(after.changes).pointers.empty());
}

DK_BACKEND_TESTS(RecordChangesTest);
// The alias gives these tests a suite name of their own, so they need their own instantiation,
// limited to the backend whose file `Sql` can alter.
INSTANTIATE_TEST_SUITE_P(Files, RecordChangesOldFileTest, ::testing::Values(testing::Backend::kFiles),
                         testing::BackendName);

}  // namespace
}  // namespace dk
