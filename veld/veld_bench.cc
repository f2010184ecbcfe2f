// Figures of the housekeeping procedures on a large collection: rebuilding
// every file when the cards and their copies number 100,000 each, and the
// cascading delete of a player who has 1,000 cards.
#include <benchmark/benchmark.h>

#include <string>

#include "data/testing/collection_records.h"
#include "runtime/screen/virtual_terminal.h"
#include "runtime/testing/scratch_dir.h"
#include "veld/context.h"
#include "veld/housekeeping.h"
#include "veld/members/delete_passes.h"

namespace dk::veld {
namespace {

void CreateAll(VeldContext& ctx) {
  for (RecordFile* file : ctx.files()) {
    (void)file->create();
    file->close();
  }
}

// Adds `count` cards of `player`, numbered from `first`, each with one
// inventory item of the same number, in one transaction per file.
void AddCardsWithItems(VeldContext& ctx, int player, int first, int count) {
  (void)ctx.CAR.begin_batch();
  for (int n = first; n < first + count; ++n) {
    (void)Fill(ctx.CAR, testing::Card{.UNIQUENUM = n,
                                      .NAMENUM = player,
                                      .YEAR = static_cast<int16_t>(1950 + n % 50),
                                      .CARDNUMB = n % 800,
                                      .TEAM = n % 2 == 0 ? "NEW YORK" : "BOSTON"});
    (void)ctx.CAR.add();
  }
  (void)ctx.CAR.end_batch();
  (void)ctx.INV.begin_batch();
  for (int n = first; n < first + count; ++n) {
    (void)Fill(
        ctx.INV,
        testing::Item{.NAMENUM = player, .UNIQUENUM = n, .INVUNIQUE = n, .QUANTITY = 1 + n % 3});
    (void)ctx.INV.add();
  }
  (void)ctx.INV.end_batch();
}

void BM_RebuildFiles_100000CardsWithItems(benchmark::State& state) {
  dk::testing::ScratchDir folder;
  VirtualTerminal term;
  VeldContext ctx(folder.path(), term);
  CreateAll(ctx);
  // 1,000 players of 100 cards each.
  for (int player = 1; player <= 1000; ++player) {
    AddCardsWithItems(ctx, player, (player - 1) * 100 + 1, 100);
  }
  ctx.close_all();
  int files = 0;
  for (auto _ : state) {
    RebuildFiles(ctx, [&](int n) { files = n; });
  }
  state.counters["files"] = files;
  state.counters["cards"] = static_cast<double>(ctx.CAR.records());
  state.counters["items"] = static_cast<double>(ctx.INV.records());
}
BENCHMARK(BM_RebuildFiles_100000CardsWithItems)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DelProc_PlayerWith1000Cards(benchmark::State& state) {
  dk::testing::ScratchDir folder;
  VirtualTerminal term;
  VeldContext ctx(folder.path(), term);
  CreateAll(ctx);
  // Others' cards on both sides of the player's in key order.
  AddCardsWithItems(ctx, 6, 1, 2000);
  AddCardsWithItems(ctx, 8, 2001, 2000);
  int next = 10000;
  for (auto _ : state) {
    state.PauseTiming();
    AddCardsWithItems(ctx, 7, next, 1000);
    next += 1000;
    ctx.close_all();
    ctx.PLA->NAMENUM = 7;
    ctx.delete_scope = kScopePlayer;
    state.ResumeTiming();
    DelProc(ctx);
  }
  state.counters["cards_left"] = static_cast<double>(ctx.CAR.records());
}
BENCHMARK(BM_DelProc_PlayerWith1000Cards)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace dk::veld
