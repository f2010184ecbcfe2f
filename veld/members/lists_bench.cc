// The player list SEL_NAME on a file of 1,000,000 players: what opening it,
// paging and a locator search cost. Each benchmark runs the whole list
// procedure with a short key script (open, the keys, leave); the counters
// say how many positionings and reads one run made.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/testing/collection_records.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/virtual_terminal.h"
#include "runtime/testing/scratch_dir.h"
#include "veld/context.h"
#include "veld/family_names.h"
#include "veld/members/lists.h"
#include "veld/testing/bench_names.h"

namespace dk::veld {
namespace {

constexpr int kPlayers = 1'000'000;

// A data folder with PLAYER.DAT of kPlayers players, made once per run of
// the benchmark program and removed at its end.
struct Collection {
  Collection() {
    if (folder.path().empty()) return;
    ctx = std::make_unique<VeldContext>(folder.path(), term);
    (void)ctx->PLA.create();
    (void)ctx->PLA.begin_batch();
    uint32_t h = kBenchNameSeed;
    for (int n = 1; n <= kPlayers; ++n) {
      // The first name keeps the names unique.
      const std::string last = NextBenchLastName(h);
      const std::string first = "F" + std::to_string(n);
      (void)Fill(ctx->PLA, testing::Player{.NAMENUM = n, .LAST = last, .FIRST = first});
      (void)ctx->PLA.append();
    }
    (void)ctx->PLA.end_batch();
    (void)ctx->PLA.build();
  }
  // Declared first, so that it is removed after the files are closed.
  dk::testing::ScratchDir folder;
  VirtualTerminal term;
  std::unique_ptr<VeldContext> ctx;
};

Collection& Players() {
  static Collection c;
  return c;
}

void RunScript(benchmark::State& state, const std::vector<int>& keys) {
  Collection& c = Players();
  const ListMember& list = *FindList("SEL_NAME");
  ListCounts total;
  int64_t runs = 0;
  for (auto _ : state) {
    for (int k : keys) c.term.type(k);
    c.ctx->action = action::kDone;
    RunList(*c.ctx, list, &total);
    ++runs;
  }
  state.counters["positionings"] =
      static_cast<double>(total.positionings) / static_cast<double>(runs);
  state.counters["reads"] = static_cast<double>(total.reads) / static_cast<double>(runs);
  state.counters["searches"] = static_cast<double>(total.searches) / static_cast<double>(runs);
}

void BM_SelNameOpen(benchmark::State& s) { RunScript(s, {}); }
void BM_SelNamePgDn(benchmark::State& s) { RunScript(s, {key::kPgDn}); }
void BM_SelNamePgDnPgUp(benchmark::State& s) { RunScript(s, {key::kPgDn, key::kPgUp}); }
void BM_SelNameCtrlPgDn(benchmark::State& s) { RunScript(s, {key::kCtrlPgDn}); }
void BM_SelNameDownAtPageEnd(benchmark::State& s) {
  std::vector<int> keys(20, key::kDown);  // the bar to the last row: no reads
  keys.push_back(key::kDown);             // one row more: one read
  RunScript(s, keys);
}
void BM_SelNameLocator(benchmark::State& s) { RunScript(s, {'M', 'N', 'O', 'P'}); }

BENCHMARK(BM_SelNameOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelNamePgDn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelNamePgDnPgUp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelNameCtrlPgDn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelNameDownAtPageEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelNameLocator)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dk::veld
