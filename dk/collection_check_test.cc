#include "dk/collection_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/catalog.h"
#include "data/testing/collection_builder.h"
#include "dk/test_collection.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"

using dk::testing::IsOk;

namespace dk::housekeeping {
namespace {

using dk::testing::ScratchDir;
using testing::RunSql;

class CheckTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::FillCollection(dir_.path()); }
  // Empties the stream first, so that Says() searches the report of the latest run alone.
  int Check() {
    out_.str("");
    return CheckCollection(dir_.path(), out_);
  }
  bool Says(const std::string& text) const { return out_.str().find(text) != std::string::npos; }
  ScratchDir dir_;
  std::ostringstream out_;
};

TEST_F(CheckTest, SoundCollectionHasNoProblemAndIsLeftUnchanged) {
  const std::string before = dir_.read("PLAYER.DAT");
  EXPECT_EQ(Check(), 0) << out_.str();
  EXPECT_TRUE(Says("PLAYER.DAT: 3 records, sound"));
  EXPECT_TRUE(Says("CARD.DAT: 3 records, sound"));
  EXPECT_EQ(dir_.read("PLAYER.DAT"), before);
}

TEST_F(CheckTest, RecordsThatReferToNothingAreNamed) {
  CollectionFiles files(dir_.path());
  files.PLA->NAMENUM = 2;
  // Finds player 2 by the key value set above, so that erase() has that record to remove.
  ASSERT_TRUE(IsOk(files.PLA.get(PLA::PLA_KEY)));
  ASSERT_TRUE(IsOk(files.PLA.erase()));  // card 2 is now a card of no player
  dk::testing::CollectionBuilder build(files);
  build.AddItem({.NAMENUM = 3, .UNIQUENUM = 99, .INVUNIQUE = 2});  // a copy of no card
  build.AddMarketValue({.INVUNIQUE = 77});                         // a value of no copy
  // One problem per edit; the exact count also shows that no edit sets off a second report.
  EXPECT_EQ(Check(), 3) << out_.str();
  EXPECT_TRUE(Says("CARD.DAT: record 2: NAMENUM 2: a card of no player (PLAYER.DAT)")) << out_.str();
  EXPECT_TRUE(Says("INVENTR.DAT: record 2: UNIQUENUM 99: a copy of no card (CARD.DAT)"));
  EXPECT_TRUE(Says("MVALUE.DAT: record 2: INVUNIQUE 77: a value of no copy (INVENTR.DAT)"));
}

// A picture whose stored copies do not decode is named, copy by copy.
TEST_F(CheckTest, PicturesWhoseCopiesDoNotDecodeAreNamed) {
  // The display copy: base64 of bytes that are no JPEG, of the size given.
  RunSql(dir_.file("PHOTOJPG.DAT"), "UPDATE records SET DATA = '/9j/AAAA' WHERE COPY = 'D'");
  RunSql(dir_.file("PHOTOS.DAT"), "UPDATE records SET DISPBYTES = 6");
  // The thumbnail: its only part gone.
  RunSql(dir_.file("PHOTOJPG.DAT"), "DELETE FROM records WHERE COPY = 'T'");
  EXPECT_EQ(Check(), 2) << out_.str();
  EXPECT_TRUE(Says("PHOTOS.DAT: record 1: PHOTONUM 1: the display copy does not decode (damaged JPEG"))
      << out_.str();
  EXPECT_TRUE(Says("PHOTOS.DAT: record 1: PHOTONUM 1: the thumbnail does not decode (it has no "
                   "parts)"));
}

// A want names a player, a card and a grader only where its kind needs
// them: 0 and blank name nothing and are sound.
TEST_F(CheckTest, WantsOfNoCardPlayerOrGraderAreNamed) {
  CollectionFiles files(dir_.path());
  dk::testing::CollectionBuilder build(files);
  build.Add(files.GRS, [](GradersRecord& r) { r.CODE = "PSA"; });
  auto want = [&](int32_t number, const char* kind, int32_t player, int32_t card,
                  const char* grader) {
    build.AddWant({.WANTNUM = number, .KIND = kind, .NAMENUM = player, .UNIQUENUM = card,
                   .SET = player == 0 ? "T93" : "", .MINGRADER = grader});
  };
  want(2, "S", 0, 0, "");     // a set want
  want(3, "P", 3, 0, "psa");  // a player's cards, a grader in lower case
  EXPECT_EQ(Check(), 0) << out_.str();
  want(4, "C", 3, 99, "");
  want(5, "P", 88, 0, "");
  want(6, "C", 1, 1, "XYZ");
  EXPECT_EQ(Check(), 3) << out_.str();
  EXPECT_TRUE(Says("WANT.DAT: record 4: UNIQUENUM 99: a want of no card (CARD.DAT)")) << out_.str();
  EXPECT_TRUE(Says("WANT.DAT: record 5: NAMENUM 88: a want of no player (PLAYER.DAT)"));
  EXPECT_TRUE(Says("WANT.DAT: record 6: MINGRADER XYZ: a want of a grader not in GRADERS.DAT "
                   "(GRADERS.DAT)"));
}

TEST_F(CheckTest, StaleKeysAndDamagedStorageAreProblems) {
  {
    CollectionFiles files(dir_.path());
    files.COM.clear(0);
    files.COM->CODE = "D93";
    ASSERT_TRUE(IsOk(files.COM.append()));  // keys stale until a build
  }
  // Damage the last page of the cards' file (one of its key indexes).
  {
    constexpr int kPage = 4096;
    // Opening for both in and out keeps the file's contents; out alone would truncate it.
    std::fstream card(dir_.file("CARD.DAT"), std::ios::in | std::ios::out | std::ios::binary);
    card.seekp(0, std::ios::end);
    const auto size = static_cast<std::streamoff>(card.tellp());
    // With more than two pages, the overwritten one starts past the first 4096 bytes and the
    // file's beginning stays intact.
    ASSERT_GT(size, 2 * kPage);
    card.seekp(size - kPage);
    const std::string junk(kPage, '\x5A');
    card.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  // A lower bound, because the damaged page may lead to more than one report.
  EXPECT_GE(Check(), 2) << out_.str();
  EXPECT_TRUE(Says("COMPSET.DAT: keys must be rebuilt")) << out_.str();
  EXPECT_TRUE(Says("CARD.DAT: damaged: ")) << out_.str();
}

// A field that a key is made from, changed with another tool behind the
// programs' back, leaves the stored key stale.
TEST_F(CheckTest, KeysChangedBehindTheProgramsAreStale) {
  RunSql(dir_.file("PLAYER.DAT"), "UPDATE records SET LAST = 'ZZTOP' WHERE pointer = 2");
  EXPECT_EQ(Check(), 1) << out_.str();
  EXPECT_TRUE(Says("PLAYER.DAT: keys must be rebuilt (1 record whose keys differ from their "
                   "fields: record 2, PLA_NAME)"))
      << out_.str();
}

// Objects that no declaration makes, put into a file with another tool.
TEST_F(CheckTest, UndeclaredSchemaObjectsAreNamed) {
  RunSql(dir_.file("CARD.DAT"),
         "CREATE TRIGGER wipe AFTER INSERT ON records BEGIN DELETE FROM records; END;"
         "CREATE VIEW everything AS SELECT * FROM records");
  EXPECT_GE(Check(), 1) << out_.str();
  EXPECT_TRUE(Says("CARD.DAT: FILE IS DAMAGED OR NOT A DATA FILE (holds what CARD.DAT does not "
                   "declare: trigger wipe, view everything"))
      << out_.str();
  EXPECT_FALSE(Says("CARD.DAT: 3 records, sound"));
}

}  // namespace
}  // namespace dk::housekeeping
