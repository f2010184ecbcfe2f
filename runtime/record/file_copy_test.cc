/*
 * Tests copying and checking a whole data file against a real file in a scratch folder. The
 * fixture creates a file of five items, and each test then copies it, or tries to copy something
 * that is not such a file. Results are judged by the returned status, the record count and what
 * lies on disk afterwards.
 */
#include "runtime/record/file_copy.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "runtime/record/record_test_util.h"
#include "runtime/testing/status_check.h"

using dk::testing::HasCode;
using dk::testing::IsOk;

namespace dk::testing {
namespace {

namespace fs = std::filesystem;

class FileCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ItemFile f(kItemDecl, dir_);
    ASSERT_TRUE(IsOk(f.create()));
    for (int id = 1; id <= 5; ++id) {
      SetItem(f, id, "ITEM" + std::to_string(id));
      ASSERT_TRUE(IsOk(f.add()));
    }
  }
  // Must stay declared before dir_, whose initializer uses its path; members are initialized in
  // order of declaration.
  ScratchDir scratch_;
  DataDir dir_{scratch_.path()};
};

TEST_F(FileCopyTest, CopyIsADataFileWithTheSameRecords) {
  // The copy gets a folder of its own, so that counting the entries there reveals a leftover log
  // or journal.
  fs::create_directories(scratch_.file("copy"));
  // No count can be -1, so this value shows whether the call has set it.
  int64_t records = -1;
  ASSERT_TRUE(
      IsOk(CopyFileConsistently(dir_, kItemDecl, scratch_.file("copy/ITEMS.DAT"), &records)));
  EXPECT_EQ(records, 5);
  // No side file is left beside the copy.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch_.file("copy")), fs::directory_iterator()),
            1);
  DataDir copy_dir(scratch_.file("copy"));
  ItemFile copy(kItemDecl, copy_dir);
  ASSERT_TRUE(IsOk(copy.open()));
  ASSERT_TRUE(IsOk(copy.set(kIdKey)));
  EXPECT_EQ(ReadIds(copy), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(IsOk(CheckFileStorage(copy_dir, kItemDecl)));
}

TEST_F(FileCopyTest, NoFileOrAForeignFileIsRefusedAndNothingIsWritten) {
  int64_t records = -1;
  DataDir empty(scratch_.file("none"));
  fs::create_directories(empty.path());
  EXPECT_TRUE(HasCode(CopyFileConsistently(empty, kItemDecl, scratch_.file("a.DAT"), &records),
                      ErrorCode::kFileNotFound));
  EXPECT_TRUE(HasCode(CheckFileStorage(empty, kItemDecl), ErrorCode::kFileNotFound));

  // A plain SQLite database under the expected name: it opens as a database but lacks the
  // application id of a data file.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(scratch_.file("none/ITEMS.DAT").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1)", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const Status st = CopyFileConsistently(empty, kItemDecl, scratch_.file("b.DAT"), &records);
  EXPECT_TRUE(st.is(ErrorCode::kOtherLayout) || st.is(ErrorCode::kNotADataFile)) << st.text();
  EXPECT_EQ(records, -1);
  EXPECT_FALSE(fs::exists(scratch_.file("a.DAT")));
  EXPECT_FALSE(fs::exists(scratch_.file("b.DAT")));
}

// An appended record is in no key yet, so opening the file reports that its keys need a rebuild.
// The copy accepts that state, and its count of 6 comes from the rows, not from a key.
TEST_F(FileCopyTest, StaleKeysAreCopiedAsTheyAre) {
  ItemFile f(kItemDecl, dir_);
  SetItem(f, 6, "APPENDED");
  ASSERT_TRUE(IsOk(f.append()));
  f.close();
  int64_t records = 0;
  ASSERT_TRUE(IsOk(CopyFileConsistently(dir_, kItemDecl, scratch_.file("c.DAT"), &records)));
  EXPECT_EQ(records, 6);
}

}  // namespace
}  // namespace dk::testing
