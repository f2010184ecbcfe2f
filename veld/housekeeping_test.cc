#include "veld/housekeeping.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "data/search/search_index.h"
#include "runtime/testing/fault_vfs.h"
#include "runtime/testing/status_check.h"
#include "veld/members/delete_passes.h"
#include "veld/testing/shell_fixture.h"

using dk::testing::HasCode;
using dk::testing::IsOk;

namespace dk::veld {
namespace {

using testing::CountWhere;

// Two players, 7 and 8. Player 7 has cards 1 and 2, items 1 and 2 of card 1
// and item 3 of card 2, four seasons, an autograph, a market and a personal
// value on item 1 and one more of each on item 3, a value point on items 1
// and 3 and one for the whole of card 1, and a sale of item 1.
// Player 8 has card 3 with item 4 and one record in every other file (two
// value points: one of item 4, one of the whole card).
// Wants: card 1, every card of player 7, card 3, and a set code.
// Items 1, 3 and 4 are graded.
// Pictures: of cards 1 and 3 themselves and of items 1, 3 and 4, each
// with one part of its JPEG copies.
class CascadeTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    CreateAllFiles();
    AddCard(1, 7);
    AddCard(2, 7);
    AddCard(3, 8);
    AddItem(1, 1, 7);
    AddItem(2, 1, 7);
    AddItem(3, 2, 7);
    AddItem(4, 3, 8);
    for (int year : {1990, 1991, 1992, 1993}) AddSeason(7, year);
    AddSeason(8, 1992);
    for (auto [item, card, player] : {std::array{1, 1, 7}, {3, 2, 7}, {4, 3, 8}}) {
      AddAutograph(item, card, player);
      AddMarketValue(item, card, player);
      AddPersonalValue(item, card, player);
      AddValuePoint(item, card, player);
    }
    AddValuePoint(0, 1, 7);
    AddValuePoint(0, 3, 8);
    AddSale(1, 1, 7);
    AddSale(4, 3, 8);
    AddWant(1, "C", 7, 1);
    AddWant(2, "P", 7, 0);
    AddWant(3, "C", 8, 3);
    AddWant(4, "S", 0, 0);
    for (int item : {1, 3, 4}) AddGrade(item);
    for (auto [photo, item, card, player] :
         {std::array{1, 0, 1, 7}, {2, 1, 1, 7}, {3, 3, 2, 7}, {4, 0, 3, 8}, {5, 4, 3, 8}})
      AddPhoto(photo, item, card, player);
    ctx.close_all();
  }

  void AddCard(int card, int player) { build.AddCard({.UNIQUENUM = card, .NAMENUM = player}); }
  void AddItem(int item, int card, int player) {
    build.AddItem({.NAMENUM = player, .UNIQUENUM = card, .INVUNIQUE = item, .QUANTITY = 1});
  }
  void AddSeason(int player, int year) { build.AddSeason({.NAMENUM = player, .YEAR = year}); }
  void AddAutograph(int item, int card, int player) {
    build.AddAutograph({.NAMENUM = player, .CARDNUM = card, .INVUNIQUENUM = item});
  }
  void AddMarketValue(int item, int card, int player) {
    build.AddMarketValue({.NAMENUM = player, .UNIQUENUM = card, .INVUNIQUE = item});
  }
  void AddPersonalValue(int item, int card, int player) {
    build.AddPersonalValue({.NAMENUM = player, .UNIQUENUM = card, .INVUNIQUE = item});
  }
  void AddValuePoint(int item, int card, int player) {
    build.Add(ctx.VAL, [&](ValhistRecord& r) {
      r.NAMENUM = player;
      r.UNIQUENUM = card;
      r.INVUNIQUE = item;
      r.DATE = 70000 + item;
    });
  }
  void AddWant(int want, std::string_view kind, int player, int card) {
    build.Add(ctx.WAN, [&](WantRecord& r) {
      r.WANTNUM = want;
      r.KIND = kind;
      r.NAMENUM = player;
      r.UNIQUENUM = card;
      r.SET = "T93";
      r.PRIORITY = 1;
    });
  }
  void AddGrade(int item) {
    ctx.GRD.clear();
    ctx.GRD->INVUNIQUE = item;
    ctx.GRD->GRADER = "PSA";
    ctx.GRD->CERT = std::to_string(10000000 + item);
    ASSERT_TRUE(ctx.GRD->GRADE.set(9));
    ASSERT_TRUE(IsOk(ctx.GRD.add()));
  }
  void AddPhoto(int photo, int item, int card, int player) {
    build.Add(ctx.PHO, [&](PhotosRecord& r) {
      r.PHOTONUM = photo;
      r.NAMENUM = player;
      r.UNIQUENUM = card;
      r.INVUNIQUE = item;
      r.SIDE = "F";
    });
    build.Add(ctx.PHJ, [&](PhotojpgRecord& r) {
      r.PHOTONUM = photo;
      r.NAMENUM = player;
      r.UNIQUENUM = card;
      r.INVUNIQUE = item;
      r.COPY = "T";
      r.PART = 1;
      r.DATA = "AAAA";
    });
  }
  void AddSale(int item, int card, int player) {
    build.AddSale({.NAMENUM = player, .UNIQUENUM = card, .INVUNIQUE = item});
  }

  // Records per file that carry the value in the field.
  struct Expect {
    RecordFile* file;
    std::string_view field;
    int32_t value;
    int count;
  };
  void ExpectCounts(const std::vector<Expect>& expected) {
    for (const Expect& e : expected)
      EXPECT_EQ(CountWhere(*e.file, e.field, e.value), e.count)
          << e.file->decl().file_name << " " << e.field << "=" << e.value;
  }
};

TEST_F(CascadeTest, PlayerTakesEverythingButHisSales) {
  ctx.PLA->NAMENUM = 7;
  ctx.delete_scope = kScopePlayer;
  DelProc(ctx);
  for (RecordFile* file : std::initializer_list<RecordFile*>{&ctx.CAR, &ctx.INV, &ctx.AUT, &ctx.MVA,
                                                             &ctx.PER, &ctx.STA})
    EXPECT_FALSE(file->is_open()) << file->decl().file_name;
  ExpectCounts({{&ctx.CAR, "NAMENUM", 7, 0},
                {&ctx.INV, "NAMENUM", 7, 0},
                {&ctx.AUT, "NAMENUM", 7, 0},
                {&ctx.MVA, "NAMENUM", 7, 0},
                {&ctx.PER, "NAMENUM", 7, 0},
                {&ctx.STA, "NAMENUM", 7, 0},
                {&ctx.VAL, "NAMENUM", 7, 0},
                {&ctx.WAN, "NAMENUM", 7, 0},  // his card's and his own
                {&ctx.CDS, "NAMENUM", 7, 1},
                // The other player keeps all he has.
                {&ctx.CAR, "NAMENUM", 8, 1},
                {&ctx.INV, "NAMENUM", 8, 1},
                {&ctx.AUT, "NAMENUM", 8, 1},
                {&ctx.MVA, "NAMENUM", 8, 1},
                {&ctx.PER, "NAMENUM", 8, 1},
                {&ctx.STA, "NAMENUM", 8, 1},
                {&ctx.VAL, "NAMENUM", 8, 2},
                {&ctx.CDS, "NAMENUM", 8, 1},
                {&ctx.WAN, "NAMENUM", 8, 1},
                {&ctx.WAN, "NAMENUM", 0, 1},
                {&ctx.GRD, "INVUNIQUE", 1, 0},
                {&ctx.GRD, "INVUNIQUE", 3, 0},
                {&ctx.GRD, "INVUNIQUE", 4, 1},  // the set's want
                {&ctx.PHO, "NAMENUM", 7, 0},
                {&ctx.PHJ, "NAMENUM", 7, 0},
                {&ctx.PHO, "NAMENUM", 8, 2},
                {&ctx.PHJ, "NAMENUM", 8, 2}});
}

TEST_F(CascadeTest, PlayerWithNothingRemovesNothing) {
  ctx.PLA->NAMENUM = 9;
  ctx.delete_scope = kScopePlayer;
  DelProc(ctx);
  EXPECT_EQ(ctx.CAR.records(), 3);
  EXPECT_EQ(ctx.INV.records(), 4);
  EXPECT_EQ(ctx.STA.records(), 5);
  EXPECT_EQ(ctx.AUT.records(), 3);
  EXPECT_EQ(ctx.MVA.records(), 3);
  EXPECT_EQ(ctx.PER.records(), 3);
}

TEST_F(CascadeTest, CardTakesItsItemsAndValuesOnly) {
  ctx.CAR->UNIQUENUM = 1;
  ctx.delete_scope = kScopeCard;
  DelProc(ctx);
  ExpectCounts({{&ctx.INV, "UNIQUENUM", 1, 0},
                {&ctx.AUT, "CARDNUM", 1, 0},
                {&ctx.MVA, "UNIQUENUM", 1, 0},
                {&ctx.PER, "UNIQUENUM", 1, 0},
                {&ctx.VAL, "UNIQUENUM", 1, 0},  // the copy's point and the card's
                {&ctx.WAN, "UNIQUENUM", 1, 0},
                {&ctx.WAN, "NAMENUM", 7, 1},  // the want of every card of the player stays
                {&ctx.WAN, "UNIQUENUM", 3, 1},
                // The player's other card and everything of it stay, and so
                // do the cards themselves (the form deletes the card).
                {&ctx.INV, "UNIQUENUM", 2, 1},
                {&ctx.AUT, "CARDNUM", 2, 1},
                {&ctx.MVA, "UNIQUENUM", 2, 1},
                {&ctx.PER, "UNIQUENUM", 2, 1},
                {&ctx.VAL, "UNIQUENUM", 2, 1},
                {&ctx.CAR, "NAMENUM", 7, 2},
                {&ctx.STA, "NAMENUM", 7, 4},
                {&ctx.CDS, "UNIQUENUM", 1, 1},
                {&ctx.GRD, "INVUNIQUE", 1, 0},
                {&ctx.GRD, "INVUNIQUE", 3, 1},
                {&ctx.GRD, "INVUNIQUE", 4, 1},
                {&ctx.PHO, "UNIQUENUM", 1, 0},  // the card's picture and its copy's
                {&ctx.PHJ, "UNIQUENUM", 1, 0},
                {&ctx.PHO, "UNIQUENUM", 2, 1},
                {&ctx.PHJ, "UNIQUENUM", 2, 1}});
}

TEST_F(CascadeTest, SoldOutItemGoesWithWhatHangsOnIt) {
  ctx.CDS->INVUNIQUE = 1;
  ctx.delete_scope = kScopeSoldItem;
  DelProc(ctx);
  ExpectCounts({{&ctx.INV, "INVUNIQUE", 1, 0},
                {&ctx.AUT, "INVUNIQUENUM", 1, 0},
                {&ctx.MVA, "INVUNIQUE", 1, 0},
                {&ctx.PER, "INVUNIQUE", 1, 0},
                // The copy's points stay with its sales, and so does the card's.
                {&ctx.VAL, "INVUNIQUE", 1, 1},
                {&ctx.VAL, "UNIQUENUM", 1, 2},
                {&ctx.INV, "INVUNIQUE", 2, 1},
                {&ctx.INV, "INVUNIQUE", 3, 1},
                {&ctx.AUT, "INVUNIQUENUM", 3, 1},
                {&ctx.CDS, "INVUNIQUE", 1, 1},
                {&ctx.GRD, "INVUNIQUE", 1, 0},
                {&ctx.GRD, "INVUNIQUE", 3, 1},
                {&ctx.PHO, "INVUNIQUE", 1, 0},
                {&ctx.PHJ, "INVUNIQUE", 1, 0},
                {&ctx.PHO, "UNIQUENUM", 1, 1},  // the card's own picture stays
                {&ctx.PHJ, "UNIQUENUM", 1, 1}});
}

TEST_F(CascadeTest, DeletedItemLeavesTheItemToItsForm) {
  ctx.INV->INVUNIQUE = 3;
  ctx.delete_scope = kScopeItem;
  DelProc(ctx);
  ExpectCounts({{&ctx.AUT, "INVUNIQUENUM", 3, 0},
                {&ctx.MVA, "INVUNIQUE", 3, 0},
                {&ctx.PER, "INVUNIQUE", 3, 0},
                {&ctx.VAL, "INVUNIQUE", 3, 0},
                {&ctx.INV, "INVUNIQUE", 3, 1},
                {&ctx.AUT, "INVUNIQUENUM", 1, 1},
                {&ctx.MVA, "INVUNIQUE", 1, 1},
                {&ctx.VAL, "INVUNIQUE", 1, 1},
                {&ctx.VAL, "INVUNIQUE", 0, 2},
                {&ctx.GRD, "INVUNIQUE", 3, 0},
                {&ctx.GRD, "INVUNIQUE", 1, 1},
                {&ctx.PHO, "INVUNIQUE", 3, 0},
                {&ctx.PHJ, "INVUNIQUE", 3, 0},
                {&ctx.PHO, "INVUNIQUE", 1, 1},
                {&ctx.PHO, "INVUNIQUE", 0, 2}});
}

TEST_F(CascadeTest, UnknownScopeDoesNothing) {
  for (int scope : {0, 5, -1}) {
    ctx.PLA->NAMENUM = 7;
    ctx.CAR->UNIQUENUM = 1;
    ctx.INV->INVUNIQUE = 1;
    ctx.CDS->INVUNIQUE = 1;
    ctx.delete_scope = scope;
    DelProc(ctx);
    EXPECT_EQ(ctx.CAR.records(), 3);
    EXPECT_EQ(ctx.INV.records(), 4);
    EXPECT_EQ(ctx.AUT.records(), 3);
  }
}

TEST_F(CascadeTest, PlayerPassesReachRecordsBehindTheFirstOnes) {
  // Many cards in key order with another player's cards on both sides: the
  // pass must go on past every deleted record and stop at the next player.
  ctx.close_all();
  for (int card = 10; card < 60; ++card) AddCard(card, card % 2 == 0 ? 7 : 6);
  ctx.PLA->NAMENUM = 7;
  ctx.delete_scope = kScopePlayer;
  DelProc(ctx);
  EXPECT_EQ(CountWhere(ctx.CAR, "NAMENUM", 7), 0);
  EXPECT_EQ(CountWhere(ctx.CAR, "NAMENUM", 6), 25);
  EXPECT_EQ(CountWhere(ctx.CAR, "NAMENUM", 8), 1);
}

TEST_F(CascadeTest, PassThatCannotReadItsFileLeavesTheOthersToRun) {
  // The autographs cannot be opened: that pass ends at once, the rest run.
  std::ofstream(folder.file("AUTOGRPS.DAT"), std::ios::binary) << std::string(512, '#');
  std::vector<std::string> stops;
  ctx.dir.set_stop_handler(
      [&](const FileDecl& decl, const Status&) { stops.push_back(std::string(decl.file_name)); });
  ctx.PLA->NAMENUM = 7;
  ctx.delete_scope = kScopePlayer;
  DelProc(ctx);
  EXPECT_EQ(stops, std::vector<std::string>{"AUTOGRPS.DAT"});
  ExpectCounts({{&ctx.CAR, "NAMENUM", 7, 0},
                {&ctx.INV, "NAMENUM", 7, 0},
                {&ctx.MVA, "NAMENUM", 7, 0},
                {&ctx.PER, "NAMENUM", 7, 0},
                {&ctx.STA, "NAMENUM", 7, 0},
                {&ctx.CAR, "NAMENUM", 8, 1}});
}

TEST(Cascade, KilledMidwayLeavesEveryFileWholeOrDone) {
  // The cascade is killed after a growing delay. Whatever it reached, each
  // file holds all of the player's records or none, and the passes ran in
  // order: no file is done whose pass comes after one that is not.
  for (int delay_ms : {0, 5, 10, 15, 20, 30, 45, 70}) {
    SCOPED_TRACE(delay_ms);
    testing::ScratchDir folder;
    VirtualTerminal term;
    VeldContext ctx(folder.path(), term);
    for (RecordFile* file : ctx.files()) {
      ASSERT_TRUE(IsOk(file->create()));
      file->close();
    }
    dk::testing::CollectionBuilder build(ctx);
    ASSERT_TRUE(IsOk(ctx.CAR.begin_batch()));
    for (int n = 1; n <= 1000; ++n) {
      build.AddCard({.UNIQUENUM = n, .NAMENUM = n % 2 == 0 ? 7 : 6});
    }
    ASSERT_TRUE(IsOk(ctx.CAR.end_batch()));
    ASSERT_TRUE(IsOk(ctx.STA.begin_batch()));
    for (int year = 1900; year < 2000; ++year) {
      build.AddSeason({.NAMENUM = 7, .YEAR = year});
    }
    ASSERT_TRUE(IsOk(ctx.STA.end_batch()));
    ctx.close_all();

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ctx.PLA->NAMENUM = 7;
      ctx.delete_scope = kScopePlayer;
      DelProc(ctx);
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    int cards = CountWhere(ctx.CAR, "NAMENUM", 7);
    int seasons = CountWhere(ctx.STA, "NAMENUM", 7);
    EXPECT_TRUE(cards == 0 || cards == 500) << cards;
    EXPECT_TRUE(seasons == 0 || seasons == 100) << seasons;
    if (seasons == 0) {
      EXPECT_EQ(cards, 0);  // the cards' pass comes first
    }
    EXPECT_EQ(CountWhere(ctx.CAR, "NAMENUM", 6), 500);
  }
}

TEST(Cascade, StorageFaultUndoesItsOwnPassOnly) {
  // The storage calls of CARD.DAT (all of them, or only its reads, while
  // writes go on working) fail from the Nth on, for N = 1, 2, ... until a
  // cascade meets no fault. The cards' pass is then done wholly or not at
  // all, and when not, the stop message names CARD.DAT; the other player's
  // cards are whole, and the later passes (inventory, seasons) run all the
  // same.
  namespace fs = std::filesystem;
  testing::ScratchDir made;
  {
    VirtualTerminal term;
    VeldContext ctx(made.path(), term);
    for (RecordFile* file : ctx.files()) ASSERT_TRUE(IsOk(file->create()));
    dk::testing::CollectionBuilder build(ctx);
    ASSERT_TRUE(IsOk(ctx.CAR.begin_batch()));
    ASSERT_TRUE(IsOk(ctx.INV.begin_batch()));
    for (int n = 1; n <= 400; ++n) {
      build.AddCard({.UNIQUENUM = n, .NAMENUM = n % 2 == 0 ? 7 : 6});
      build.AddItem({.NAMENUM = n % 2 == 0 ? 7 : 6, .UNIQUENUM = n, .INVUNIQUE = n});
    }
    ASSERT_TRUE(IsOk(ctx.CAR.end_batch()));
    ASSERT_TRUE(IsOk(ctx.INV.end_batch()));
    for (int year = 1950; year < 1960; ++year) {
      build.AddSeason({.NAMENUM = 7, .YEAR = year});
    }
    ctx.close_all();
  }
  using Calls = dk::testing::FaultVfs::Calls;
  dk::testing::FaultVfs vfs;
  for (Calls calls : {Calls::kAll, Calls::kReads}) {
    bool undone_seen = false;
    bool done_seen = false;
    for (int n = 1; n <= 5000; ++n) {
      SCOPED_TRACE(std::string(calls == Calls::kAll ? "every call" : "reads") + " from call " +
                   std::to_string(n));
      testing::ScratchDir folder;
      fs::copy(made.path(), folder.path());
      VirtualTerminal term;
      VeldContext ctx(folder.path(), term);
      std::vector<std::string> stops;
      ctx.dir.set_stop_handler([&](const FileDecl& decl, const Status&) {
        stops.push_back(std::string(decl.file_name));
      });
      ctx.dir.set_sqlite_vfs(vfs.name());
      vfs.fail_from(n, calls, "CARD.DAT");
      ctx.PLA->NAMENUM = 7;
      ctx.delete_scope = kScopePlayer;
      DelProc(ctx);
      bool faulted = vfs.failed();
      vfs.fail_from(0);
      ctx.close_all();
      ctx.dir.set_sqlite_vfs("");

      int cards = CountWhere(ctx.CAR, "NAMENUM", 7);
      EXPECT_TRUE(cards == 0 || cards == 200) << cards;
      (cards == 0 ? done_seen : undone_seen) = true;
      // An undone pass is shown, once, whatever call failed.
      if (cards == 200) {
        EXPECT_EQ(stops, std::vector<std::string>{"CARD.DAT"});
      } else {
        EXPECT_TRUE(stops.empty() || stops == std::vector<std::string>{"CARD.DAT"});
      }
      EXPECT_EQ(CountWhere(ctx.CAR, "NAMENUM", 6), 200);
      EXPECT_EQ(CountWhere(ctx.INV, "NAMENUM", 7), 0);
      EXPECT_EQ(CountWhere(ctx.INV, "NAMENUM", 6), 200);
      EXPECT_EQ(CountWhere(ctx.STA, "NAMENUM", 7), 0);
      if (::testing::Test::HasFailure() || !faulted) break;
    }
    EXPECT_TRUE(undone_seen) << "no fault ever undid the cards' pass";
    EXPECT_TRUE(done_seen) << "the cascade never ran without a fault";
  }
}

// ---- Rebuild ---------------------------------------------------------------------------

TEST_F(CascadeTest, RebuildCountsToThirtyAndMakesNoPrinterFile) {
  std::vector<int> counts;
  RebuildFiles(ctx, [&](int n) { counts.push_back(n); });
  std::vector<int> expected;
  for (int n = 1; n <= 30; ++n) expected.push_back(n);
  EXPECT_EQ(counts, expected);
  EXPECT_FALSE(std::filesystem::exists(folder.file("VU3PORT.DAT")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("VU3PNTR.DAT")));
  for (RecordFile* file : ctx.files()) EXPECT_FALSE(file->is_open()) << file->decl().file_name;
}

TEST_F(CascadeTest, RebuildRepairsStaleKeys) {
  // Appended records leave the keys stale until a build.
  ctx.INV.clear();
  ctx.INV->INVUNIQUE = 40;
  ctx.INV->NAMENUM = 9;
  ASSERT_TRUE(IsOk(ctx.INV.append()));
  ctx.INV.close();
  ASSERT_TRUE(HasCode(ctx.INV.open(), ErrorCode::kRebuildKeys));
  ctx.INV.close();

  RebuildFiles(ctx, [](int) {});
  ASSERT_TRUE(IsOk(ctx.INV.open()));
  ctx.INV.clear();
  ctx.INV->INVUNIQUE = 40;
  ASSERT_TRUE(IsOk(ctx.INV.get(INV::INV_KEY2)));
  EXPECT_EQ(ctx.INV->NAMENUM.get(), 9);
}

TEST_F(CascadeTest, RebuildTakesInTextsChangedBehindThePrograms) {
  auto found = [&](std::string_view query) {
    SearchIndex index(folder.path());
    SearchPage page;
    EXPECT_TRUE(IsOk(index.search(query, 0, 10, &page)));
    return page.total;
  };
  ASSERT_EQ(found("dodgers"), 0);
  // A tool that is none of ours writes the file: no change is logged.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("CARD.DAT").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE records SET TEAM = 'DODGERS' WHERE UNIQUENUM = 3", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  EXPECT_EQ(found("dodgers"), 0);
  RebuildFiles(ctx, [](int) {});
  EXPECT_EQ(found("dodgers"), 1);
}

TEST_F(CascadeTest, RebuildWindowShowsTheCountAndCloses) {
  term.put(12, 40, U'M', 0x07);
  term.keep_refreshes = true;
  Frebuild(ctx);
  // The line of the count, as each refresh showed it.
  std::vector<std::string> counts;
  for (const VirtualTerminal& shot : term.refreshed) {
    for (int row = 1; row <= 25; ++row) {
      std::string line = shot.row_text(row);
      size_t at = line.find("CURRENTLY REBUILDING FILE");
      if (at != std::string::npos) counts.push_back(line.substr(at, 34));
    }
  }
  ASSERT_EQ(counts.size(), 30u);
  EXPECT_EQ(counts.front(), "CURRENTLY REBUILDING FILE  1 OF 30");
  EXPECT_EQ(counts[9], "CURRENTLY REBUILDING FILE 10 OF 30");
  EXPECT_EQ(counts.back(), "CURRENTLY REBUILDING FILE 30 OF 30");
  EXPECT_NE(term.refreshed.back().dump().find("FEW MINUTES.  BE PATIENT."), std::string::npos);
  EXPECT_EQ(ctx.screens.depth(), 0);
  EXPECT_EQ(term.text_at(12, 40, 1), "M");  // what lay under the window is back
}

}  // namespace
}  // namespace dk::veld
