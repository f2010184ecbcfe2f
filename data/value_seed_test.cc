#include "data/value_seed.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  // The market values as (copy, ASOF, CURVAL), in copy order.
  std::vector<std::tuple<int32_t, int32_t, int64_t>> Values() {
    std::vector<std::tuple<int32_t, int32_t, int64_t>> values;
    EXPECT_TRUE(IsOk(files.MVA.set(MVA::INV_KEY)));
    while (files.MVA.next().ok())
      values.emplace_back(files.MVA->INVUNIQUE.get(), files.MVA->ASOF.get(),
                          files.MVA->CURVAL.scaled());
    files.MVA.close();
    return values;
  }
  dk::testing::ScratchDir folder;
  CollectionFiles files{folder.path()};
  const FileDecl* failed = nullptr;
  dk::testing::CollectionBuilder build{files};
};

TEST_F(ValueSeedTest, OnePointPerDatedMarketValueAndNoneOnTheNextStart) {
  const std::vector<Point> expected = {
      {1, 10, 61000, 2000, "M", "PRICE GUIDE", 5},
      {2, 10, 60500, 750, "M", "", 1},
      {3, 11, 62000, 300, "M", "", 0},
  };
  ASSERT_TRUE(IsOk(SeedValueHistory(files, &failed)));
  EXPECT_EQ(Points(files.VAL), expected);
  for (RecordFile* f : files.collection_files()) EXPECT_FALSE(f->is_open()) << f->decl().file_name;
  ASSERT_TRUE(IsOk(SeedValueHistory(files, &failed)));
  EXPECT_EQ(Points(files.VAL), expected);
}

// A copy keeps one market value, the newest; what the others said stays as
// their points. Copy 2's two undated values keep the one added last.
TEST_F(ValueSeedTest, ACopyWithSeveralMarketValuesKeepsTheNewestAndTheOthersAsPoints) {
  for (auto [asof, curval] : {std::pair{63000, 2500}, std::pair{62000, 2200}})
    build.AddMarketValue({.NAMENUM = 1, .UNIQUENUM = 10, .INVUNIQUE = 1, .CURVAL = curval,
                          .more = [asof](MvalueRecord& r) { r.ASOF = asof; }});
  files.MVA.close();
  ASSERT_TRUE(IsOk(SeedValueHistory(files, &failed)));
  EXPECT_EQ(Values(), (std::vector<std::tuple<int32_t, int32_t, int64_t>>{
                          {1, 63000, 2500}, {2, 0, 900}, {3, 62000, 300}}));
  std::vector<Point> points = Points(files.VAL);
  std::ranges::sort(points);
  EXPECT_EQ(points, (std::vector<Point>{{1, 10, 61000, 2000, "M", "PRICE GUIDE", 5},
                                        {1, 10, 62000, 2200, "M", "", 5},
                                        {1, 10, 63000, 2500, "M", "", 5},
                                        {2, 10, 60500, 750, "M", "", 1},
                                        {3, 11, 62000, 300, "M", "", 0}}));
}

TEST_F(ValueSeedTest, AHistoryThatHoldsPointsIsLeftAsItIs) {
  build.Add(files.VAL, [](ValhistRecord& r) {
    r.INVUNIQUE = 9;
    r.DATE = 70000;
    r.BASIS = "S";
  });
  files.VAL.close();
  ASSERT_TRUE(IsOk(SeedValueHistory(files, &failed)));
  EXPECT_EQ(Points(files.VAL), (std::vector<Point>{{9, 0, 70000, 0, "S", "", 0}}));
}

// A fault in either file: the history stays empty and the values as they
// were (the next start does it all), or both are done.
TEST_F(ValueSeedTest, AFailureAtAnyCallLeavesBothFilesAsTheyWereAndTheNextStartSeeds) {
  dk::testing::FaultVfs vfs;
  for (const char* file : {"VALHIST.DAT", "MVALUE.DAT"}) {
    bool failed_seen = false;
    for (int n = 1; n <= 2000; ++n) {
      SCOPED_TRACE(std::string(file) + " from call " + std::to_string(n));
      dk::testing::ScratchDir copy;
      std::filesystem::copy(folder.path(), copy.path());
      CollectionFiles again(copy.path());
      again.dir.set_sqlite_vfs(vfs.name());
      vfs.fail_from(n, dk::testing::FaultVfs::Calls::kAll, file);
      const Status st = SeedValueHistory(again, &failed);
      const bool faulted = vfs.failed();
      vfs.fail_from(0);
      again.dir.set_sqlite_vfs("");
      const int64_t points = again.VAL.records();
      const int64_t values = again.MVA.records();
      again.VAL.close();
      again.MVA.close();
      if (!faulted) {
        EXPECT_TRUE(IsOk(st));
        EXPECT_EQ(points, 3);
        EXPECT_EQ(values, 3);
        break;
      }
      // A failed seed changed nothing, or (a fault after the commits) did all.
      const bool untouched = points == 0 && values == 4;
      EXPECT_TRUE(untouched || (st.ok() && points == 3 && values == 3))
          << points << " points, " << values << " values, " << st.text();
      if (!st.ok()) EXPECT_EQ(failed->file_name, std::string_view(file));
      if (untouched) {
        failed_seen = true;
        ASSERT_TRUE(IsOk(SeedValueHistory(again, &failed)));
        EXPECT_EQ(again.VAL.records(), 3);
        EXPECT_EQ(again.MVA.records(), 3);
        again.VAL.close();
        again.MVA.close();
      }
    }
    EXPECT_TRUE(failed_seen) << file;
  }
}

TEST(ValueSeed, ACollectionWithoutMarketValuesGetsNoPoint) {
  dk::testing::ScratchDir empty;
  CollectionFiles none(empty.path());
  for (RecordFile* f : none.collection_files()) ASSERT_TRUE(IsOk(f->create()));
  const FileDecl* failed = nullptr;
  ASSERT_TRUE(IsOk(SeedValueHistory(none, &failed)));
  EXPECT_EQ(none.VAL.records(), 0);
}

}  // namespace
}  // namespace dk
