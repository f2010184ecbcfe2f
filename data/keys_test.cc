// The declared keys at work on real files: which second records they
// refuse, how codes are found whatever their case, and indexes that see
// new records only after a build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/catalog.h"
#include "data/record_text.h"
#include "runtime/record/record_file.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"

using dk::testing::HasCode;
using dk::testing::IsOk;

namespace dk {
namespace {

using dk::testing::ScratchDir;

// gtest builds a new fixture for each test, so every test works in its own scratch directory and
// starts with no files.
class KeysTest : public ::testing::Test {
 protected:
  KeysTest() : dir_(scratch_.path()) {
    // A stop reported through the handler fails the test. The refused adds below must therefore
    // come back as a status alone, without a stop.
    dir_.set_stop_handler(
        [](const FileDecl& decl, const Status& s) { ADD_FAILURE() << decl.label << s.text(); });
  }

  // Adds a record filled in by `fill` to a new file; returns the add's status.
  template <class Rec>
  Status Add(File<Rec>& file, const std::function<void(Rec&)>& fill) {
    // Clearing first keeps values of the previous add out of fields that `fill` does not set, so a
    // refusal depends only on what the test wrote.
    file.clear();
    fill(file.rec());
    return file.add();
  }

  // Must stay declared before dir_, which is constructed from its path and destroyed before it.
  ScratchDir scratch_;
  DataDir dir_;
};

TEST_F(KeysTest, PlayerNamesAreUniqueWhateverTheirCase) {
  File<PlayerRecord> pla(dir_);
  ASSERT_TRUE(IsOk(pla.create()));
  auto babe = [](int32_t number, const char* last, const char* first, const char* nick) {
    // Captures by copy, because the returned lambda runs after babe() has returned and its
    // parameters are gone.
    return [=](PlayerRecord& r) {
      r.NAMENUM = number;
      r.LAST = last;
      r.FIRST = first;
      r.NICKNAME = nick;
    };
  };
  ASSERT_TRUE(IsOk(Add<PlayerRecord>(pla, babe(1, "RUTH", "GEORGE", "BABE"))));
  // Number 2 is free, so only PLA_NAME can refuse this add. MIDDLE is blank in both records and
  // the other three name parts differ only in case.
  EXPECT_TRUE(
      HasCode(Add<PlayerRecord>(pla, babe(2, "Ruth", "george", "Babe")), ErrorCode::kDuplicateKey));
  EXPECT_TRUE(
      HasCode(Add<PlayerRecord>(pla, babe(1, "AARON", "HENRY", "")), ErrorCode::kDuplicateKey))
      << "the number is unique too";
  EXPECT_TRUE(IsOk(Add<PlayerRecord>(pla, babe(3, "RUTH", "GEORGE", ""))))
      << "another nickname makes another player";
  // Of the four adds, the two refused ones left nothing behind.
  EXPECT_EQ(pla.records(), 2);
}

TEST_F(KeysTest, TeamsPositionsAndCodesAreUniqueWhateverTheirCase) {
  File<TeamsRecord> tea(dir_);
  File<PositionRecord> pos(dir_);
  File<ConditRecord> con(dir_);
  ASSERT_TRUE(tea.create().ok() && pos.create().ok() && con.create().ok());

  ASSERT_TRUE(IsOk(Add<TeamsRecord>(tea, [](auto& r) { r.LOCATION = "BOSTON"; })));
  EXPECT_TRUE(HasCode(Add<TeamsRecord>(tea, [](auto& r) { r.LOCATION = "Boston"; }),
                      ErrorCode::kDuplicateKey));
  ASSERT_TRUE(IsOk(Add<PositionRecord>(pos, [](auto& r) { r.POSITION = "PITCHER"; })));
  EXPECT_TRUE(HasCode(Add<PositionRecord>(pos, [](auto& r) { r.POSITION = "pitcher"; }),
                      ErrorCode::kDuplicateKey));
  ASSERT_TRUE(IsOk(Add<ConditRecord>(con, [](auto& r) {
    r.CODE = "NM";
    r.DESCRIP = "NEAR MINT";
    (void)r.PERCENT.set(80.0);
  })));
  // PERCENT and DESCRIP differ from the stored record, but CODE alone decides.
  EXPECT_TRUE(
      HasCode(Add<ConditRecord>(con, [](auto& r) { r.CODE = "nm"; }), ErrorCode::kDuplicateKey));

  // A code typed in lower case finds the code as stored.
  con.clear();
  con->CODE = "nm";
  // get() looks the record up by the key value in the buffer and fills in the other fields, which
  // clear() had emptied.
  ASSERT_TRUE(IsOk(con.get(CON::CON_KEY)));
  EXPECT_EQ(con->DESCRIP, "NEAR MINT");
  // scaled() gives the value as an integer in hundredths, so 80.0 reads as 8000.
  EXPECT_EQ(con->PERCENT.scaled(), 8000);
}

TEST_F(KeysTest, OneStatisticsLinePerPlayerYearAndTeam) {
  File<StatsRecord> sta(dir_);
  ASSERT_TRUE(IsOk(sta.create()));
  auto line = [](const char* team, int16_t games) {
    return [=](StatsRecord& r) {
      r.NAMENUM = 7;
      r.YEAR = 1992;
      r.TEAM = team;
      r.SB1 = games;
    };
  };
  ASSERT_TRUE(IsOk(Add<StatsRecord>(sta, line("BOSTON", 100))));
  // SB1 is 5 here and 100 in the stored line, but it is not part of the unique key, so the add is
  // still refused.
  EXPECT_TRUE(HasCode(Add<StatsRecord>(sta, line("BOSTON", 5)), ErrorCode::kDuplicateKey));
  EXPECT_TRUE(IsOk(Add<StatsRecord>(sta, line("NEW YORK", 50)))) << "traded during the season";
  EXPECT_EQ(sta.records(), 2);
}

TEST_F(KeysTest, KeysWithDuplicatesTakeEqualRecords) {
  File<CardRecord> car(dir_);
  File<MemorbilRecord> mrb(dir_);
  ASSERT_TRUE(car.create().ok() && mrb.create().ok());
  // The two cards differ only in UNIQUENUM, and the two MEMORBIL records are equal in every field.
  for (int32_t unique : {1, 2}) {
    EXPECT_TRUE(IsOk(Add<CardRecord>(car, [&](auto& r) {
      r.UNIQUENUM = unique;
      r.NAMENUM = 7;
      r.YEAR = 1952;
      r.MANUFACTURER = "T";
      r.CARDNUMB = 311;
    })));
    EXPECT_TRUE(IsOk(Add<MemorbilRecord>(mrb, [](auto& r) {
      r.OBJECT = "BAT";
      r.DATE = 69961;
      r.LOCATION = "FENWAY";
    })));
  }
  EXPECT_TRUE(
      HasCode(Add<CardRecord>(car, [](auto& r) { r.UNIQUENUM = 2; }), ErrorCode::kDuplicateKey));

  // Both cards are in the player's list, in card number order.
  car.clear();
  car->NAMENUM = 7;
  ASSERT_TRUE(IsOk(car.set_from_buffer(CAR::PRTIND)));
  // Reading in key order runs on into other players' cards, so the loop ends at the first other
  // NAMENUM as well as at the end of the file.
  std::vector<int32_t> seen;
  while (car.next().ok() && car->NAMENUM == 7) seen.push_back(car->UNIQUENUM);
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2}));
}

TEST_F(KeysTest, IndexSeesNewCardsOnlyAfterItsBuild) {
  File<CardRecord> car(dir_);
  ASSERT_TRUE(IsOk(car.create()));
  // Added in the reverse of the expected index order, so a result in order of adding (1, 2, 3)
  // cannot pass for a sorted one. The two 1992 cards need the team to settle their order: ATLANTA
  // (3) comes before OAKLAND (2), then 1993 (1).
  const struct {
    int32_t unique;
    int16_t year;
    const char* team;
  } cards[] = {{1, 1993, "TORONTO"}, {2, 1992, "OAKLAND"}, {3, 1992, "ATLANTA"}};
  for (const auto& c : cards) {
    ASSERT_TRUE(IsOk(Add<CardRecord>(car, [&](auto& r) {
      r.UNIQUENUM = c.unique;
      r.YEAR = c.year;
      r.TEAM = c.team;
    })));
  }
  auto read_by_index = [&] {
    std::vector<int32_t> order;
    // Each call starts again from the beginning of the index, so the same lambda serves before and
    // after the build. Setting an index that is not yet built succeeds and simply yields no
    // records.
    EXPECT_TRUE(IsOk(car.set(CAR::TMYR_KEY)));
    while (car.next().ok()) order.push_back(car->UNIQUENUM);
    return order;
  };
  EXPECT_EQ(read_by_index(), std::vector<int32_t>{}) << "not built since the cards were added";
  ASSERT_TRUE(IsOk(car.build(CAR::TMYR_KEY)));
  EXPECT_EQ(read_by_index(), (std::vector<int32_t>{3, 2, 1})) << "by year, then team";
}

TEST_F(KeysTest, InningsPitchedKeepTheirOuts) {
  File<StatsRecord> sta(dir_);
  ASSERT_TRUE(IsOk(sta.create()));
  ASSERT_TRUE(IsOk(Add<StatsRecord>(sta, [](auto& r) {
    r.NAMENUM = 7;
    r.YEAR = 1992;
    r.TEAM = "BOSTON";
    r.SP2 = 123;
    r.SP4 = 2;
    (void)r.SP1.set(2.45);
  })));
  // Empties the buffer left by the add, so the values checked below can only have come from the
  // file.
  sta.clear();
  sta->NAMENUM = 7;
  sta->YEAR = 1992;
  sta->TEAM = "BOSTON";
  ASSERT_TRUE(IsOk(sta.get(STA::STA_UNIQUE)));
  // The printed text leaves out fields that were never set, so a stray value in another field
  // would show up here too.
  EXPECT_EQ(::testing::PrintToString(sta.rec()),
            "NAMENUM=7 YEAR=1992 TEAM=BOSTON SP1=2.45 SP2=123 SP4=2");
}

// Every one of the 27 declarations makes a file that opens again as it was
// made, so the record layer takes each layout as declared.
TEST_F(KeysTest, EveryDeclaredFileCanBeCreatedAndReopened) {
  for (const FileDecl* decl : kAllFiles) {
    SCOPED_TRACE(std::string(decl->file_name));
    // The untyped RecordFile works from the declaration alone, which lets one loop cover files
    // with different record types.
    RecordFile file(*decl, dir_);
    ASSERT_TRUE(IsOk(file.create()));
    // A blank record is enough: the file is empty, so no unique key can refuse it.
    file.clear();
    ASSERT_TRUE(IsOk(file.add()));
    // Closing first makes open() start from the stored file instead of the one still open from
    // create().
    file.close();
    Status s = file.open();
    EXPECT_TRUE(IsOk(s)) << s.text();
    EXPECT_EQ(file.records(), 1);
  }
}

}  // namespace
}  // namespace dk
