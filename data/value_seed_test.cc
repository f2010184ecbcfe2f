#include "data/value_seed.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "data/testing/collection_builder.h"
#include "runtime/testing/fault_vfs.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"

using dk::testing::IsOk;

namespace dk {
namespace {

// Each point as (copy, card, day, amount in hundredths, basis, source, quantity).
using Point = std::tuple<int32_t, int32_t, int32_t, int64_t, std::string, std::string, int32_t>;

std::vector<Point> Points(File<ValhistRecord>& val) {
  std::vector<Point> points;
  EXPECT_TRUE(IsOk(val.set_record_order()));
  while (val.next().ok())
    points.emplace_back(val->INVUNIQUE.get(), val->UNIQUENUM.get(), val->DATE.get(),
                        val->AMOUNT.scaled(), std::string(val->BASIS.text()),
                        std::string(val->SOURCE.text()), val->QTY.get());
  val.close();
  return points;
}

class ValueSeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (RecordFile* f : files.collection_files()) ASSERT_TRUE(IsOk(f->create()));
    build.AddItem({.NAMENUM = 1, .UNIQUENUM = 10, .INVUNIQUE = 1, .QUANTITY = 5});
    build.AddItem({.NAMENUM = 1, .UNIQUENUM = 10, .INVUNIQUE = 2, .QUANTITY = 1});
    // A current value as of a day, with its source.
    build.AddMarketValue({.NAMENUM = 1, .UNIQUENUM = 10, .INVUNIQUE = 1, .PURDATE = 60000,
                          .CURVAL = 2000, .ORGVAL = 1000, .more = [](MvalueRecord& r) {
                            r.ASOF = 61000;
                            r.ACCORDINGTO = "PRICE GUIDE";
                          }});
    // Only what it was worth when bought.
    build.AddMarketValue(
        {.NAMENUM = 1, .UNIQUENUM = 10, .INVUNIQUE = 2, .PURDATE = 60500, .ORGVAL = 750});
    // A current value without its day, and no value when bought: no point.
    build.AddMarketValue({.NAMENUM = 1, .UNIQUENUM = 10, .INVUNIQUE = 2, .CURVAL = 900});
    // A copy that is gone keeps its point, of no copies.
    build.AddMarketValue({.NAMENUM = 2, .UNIQUENUM = 11, .INVUNIQUE = 3, .CURVAL = 300,
                          .more = [](MvalueRecord& r) { r.ASOF = 62000; }});
    for (RecordFile* f : files.collection_files()) f->close();
  }
  dk::testing::ScratchDir folder;
  CollectionFiles files{folder.path()};
  dk::testing::CollectionBuilder build{files};
};

TEST_F(ValueSeedTest, OnePointPerDatedMarketValueAndNoneOnTheNextStart) {
  const std::vector<Point> expected = {
      {1, 10, 61000, 2000, "M", "PRICE GUIDE", 5},
      {2, 10, 60500, 750, "M", "", 1},
      {3, 11, 62000, 300, "M", "", 0},
  };
  ASSERT_TRUE(IsOk(SeedValueHistory(files)));
  EXPECT_EQ(Points(files.VAL), expected);
  for (RecordFile* f : files.collection_files()) EXPECT_FALSE(f->is_open()) << f->decl().file_name;
  ASSERT_TRUE(IsOk(SeedValueHistory(files)));
  EXPECT_EQ(Points(files.VAL), expected);
}

TEST_F(ValueSeedTest, AHistoryThatHoldsPointsIsLeftAsItIs) {
  build.Add(files.VAL, [](ValhistRecord& r) {
    r.INVUNIQUE = 9;
    r.DATE = 70000;
    r.BASIS = "S";
  });
  files.VAL.close();
  ASSERT_TRUE(IsOk(SeedValueHistory(files)));
  EXPECT_EQ(Points(files.VAL), (std::vector<Point>{{9, 0, 70000, 0, "S", "", 0}}));
}

TEST_F(ValueSeedTest, AFailureAtAnyCallLeavesNoPointAndTheNextStartSeeds) {
  dk::testing::FaultVfs vfs;
  bool failed_seen = false;
  for (int n = 1; n <= 2000; ++n) {
    SCOPED_TRACE("from call " + std::to_string(n));
    dk::testing::ScratchDir copy;
    std::filesystem::copy(folder.path(), copy.path());
    CollectionFiles again(copy.path());
    again.dir.set_sqlite_vfs(vfs.name());
    vfs.fail_from(n, dk::testing::FaultVfs::Calls::kAll, "VALHIST.DAT");
    const Status st = SeedValueHistory(again);
    const bool faulted = vfs.failed();
    vfs.fail_from(0);
    again.dir.set_sqlite_vfs("");
    const int64_t points = again.VAL.records();
    again.VAL.close();
    if (!faulted) {
      EXPECT_TRUE(IsOk(st));
      EXPECT_EQ(points, 3);
      break;
    }
    // A failed seed added nothing, or (a fault after the commit) all of it.
    EXPECT_TRUE(points == 0 || (st.ok() && points == 3)) << points << " " << st.text();
    if (points == 0) {
      failed_seen = true;
      ASSERT_TRUE(IsOk(SeedValueHistory(again)));
      EXPECT_EQ(again.VAL.records(), 3);
      again.VAL.close();
    }
  }
  EXPECT_TRUE(failed_seen);
}

TEST(ValueSeed, ACollectionWithoutMarketValuesGetsNoPoint) {
  dk::testing::ScratchDir empty;
  CollectionFiles none(empty.path());
  for (RecordFile* f : none.collection_files()) ASSERT_TRUE(IsOk(f->create()));
  ASSERT_TRUE(IsOk(SeedValueHistory(none)));
  EXPECT_EQ(none.VAL.records(), 0);
}

}  // namespace
}  // namespace dk
