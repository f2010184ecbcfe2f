/*
 * Runs CollectionBuilder against real files in a scratch directory: the numbers it gives, the
 * values it stores and the failures it reports. Each test starts with newly created, empty files.
 */
#include "data/testing/collection_builder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"

namespace dk::testing {
namespace {

class CollectionBuilderTest : public ::testing::Test {
 protected:
  CollectionBuilderTest() {
    // EXPECT_TRUE is used because the ASSERT macros return from the function, which does not
    // compile in a constructor.
    for (RecordFile* f : files.collection_files()) EXPECT_TRUE(IsOk(f->create()));
  }
  // Order matters: members are constructed as declared, and files needs the path of scratch.
  ScratchDir scratch;
  CollectionFiles files{scratch.path()};
  CollectionBuilder build{files};
};

TEST_F(CollectionBuilderTest, NumberZeroTakesTheRunningNumberAboveEveryNumberGivenOrSold) {
  EXPECT_EQ(build.AddPlayer({.NAMENUM = 7, .LAST = "RUTH"}), 7);
  EXPECT_EQ(build.AddPlayer({.LAST = "GEHRIG"}), 8);
  // The sale raises all three running numbers: the next player is 21 although the highest in the
  // player file is 8, the next card 31 and the next item 41.
  build.AddSale({.NAMENUM = 20, .UNIQUENUM = 30, .INVUNIQUE = 40});  // sold, then deleted
  EXPECT_EQ(build.AddPlayer({.LAST = "DIMAGGIO"}), 21);
  EXPECT_EQ(build.AddCard({.NAMENUM = 8}), 31);
  EXPECT_EQ(build.AddItem({.NAMENUM = 8, .UNIQUENUM = 31}), 41);
  files.PLA->NAMENUM = 8;
  ASSERT_TRUE(IsOk(files.PLA.get(PLA::PLA_KEY)));
  EXPECT_EQ(files.PLA->LAST.str(), "GEHRIG");
}

TEST_F(CollectionBuilderTest, FieldsLeftOutAreBlankAndAmountsAreScaled) {
  build.AddMarketValue({.NAMENUM = 1, .INVUNIQUE = 2, .CURVAL = 123456, .PURPRICE = -25});
  ASSERT_TRUE(IsOk(files.MVA.set_record_order()));
  ASSERT_TRUE(IsOk(files.MVA.next()));
  EXPECT_EQ(RecordText(files.MVA.decl(), files.MVA.record()),
            "NAMENUM=1 INVUNIQUE=2 CURVAL=1234.56 PURPRICE=-0.25");
}

TEST_F(CollectionBuilderTest, AFailedAddFailsTheTestWithStatusAndRecord) {
  build.AddPlayer({.NAMENUM = 1, .LAST = "RUTH"});
  EXPECT_NONFATAL_FAILURE(build.AddPlayer({.NAMENUM = 1, .LAST = "COBB"}),
                          "PLAYER.DAT: status 40: CREATES DUPLICATE KEY; NAMENUM=1 LAST=COBB");
  // 100000 stands for 1000.00 percent. Fill refuses it, so add is not reached and the file stays
  // empty.
  EXPECT_NONFATAL_FAILURE(build.AddCondition({.CODE = "MT", .PERCENT = 100000}),
                          "status 95: PERCENT does not hold 100000");
  EXPECT_EQ(files.CON.records(), 0) << "nothing added";
}

}  // namespace
}  // namespace dk::testing
