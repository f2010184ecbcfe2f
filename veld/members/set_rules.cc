#include "veld/members/set_rules.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "data/numbering.h"
#include "data/set_completion.h"
#include "families/program_context.h"
#include "runtime/screen/stop_message.h"

namespace dk::veld {
namespace {

// Where the counts stand on the set list's rows, and the held mark on the
// card list's rows: right of each list's highlight bar.
constexpr int kCountsCol = 47;
constexpr int kMarkCol = 73;
constexpr int kCompletionRow = 4;
constexpr Attr kRowColour = 0x1E;
constexpr std::string_view kHeldMark = "HELD";

struct SetCounts {
  std::map<std::string, SetTally> by_code;
};

struct SetCards {
  std::string code;
  std::map<int32_t, bool> held;  // by CAR:UNIQUENUM
};

template <class T>
T& StateOf(ListRun& run) {
  if (!run.state().has_value()) run.state() = T{};
  return std::any_cast<T&>(run.state());
}

void ShowFailure(ProgramContext& ctx, const RecordFile& file, const Status& st) {
  (void)StopMessage(
      ctx.screens, std::string(file.decl().label) + st.text(), ctx.quit ? ctx.quit : [] {});
}

// The screen row of the table's row `index` (0 the first).
int RowOf(const ListRun& run, size_t index) {
  return run.member().bar_row + static_cast<int>(index) * run.member().lines_per_row;
}

std::string CountsText(const SetTally& t) {
  char text[40];
  std::snprintf(text, sizeof text, "%5d  %5d  %7s", t.cards, t.held,
                CompletionText(t.held, t.cards).c_str());
  return text;
}

// ---- SEL_SETS ----------------------------------------------------------------------

void CountSets(ProgramContext& ctx, ListRun& run) {
  SetCounts& counts = StateOf<SetCounts>(run);
  std::vector<SetTally> tallies;
  if (Status st = TallyCardSets(ctx.CAR, ctx.INV, &tallies); !st.ok()) {
    ShowFailure(ctx, ctx.CAR, st);
    return;
  }
  counts.by_code.clear();
  for (SetTally& t : tallies) counts.by_code[t.code] = std::move(t);
}

void ShowSetCounts(ProgramContext& ctx, ListRun& run) {
  const SetCounts& counts = StateOf<SetCounts>(run);
  for (size_t k = 0; k < static_cast<size_t>(run.member().rows); ++k) {
    std::string text(CountsText({}).size(), ' ');
    if (k < run.table().size()) {
      CompsetRecord rec;
      std::memcpy(&rec, run.table()[k].record.data(), sizeof rec);
      auto it = counts.by_code.find(rec.CODE.str());
      text = CountsText(it == counts.by_code.end() ? SetTally{} : it->second);
    }
    ctx.screens.text(RowOf(run, k), kCountsCol, text, kRowColour);
  }
}

// The card list may have added copies; the page stays as it was drawn.
bool RecountSets(ProgramContext& ctx, ListRun& run, ListCall, int, bool) {
  CountSets(ctx, run);
  ShowSetCounts(ctx, run);
  return true;
}

// ---- SEL_SETCARDS --------------------------------------------------------------------

void ReadSetCards(ProgramContext& ctx, ListRun& run) {
  SetCards& cards = StateOf<SetCards>(run);
  cards.code = ctx.COM->CODE.str();
  // The index holds the cards of its last build only.
  if (Status st = ctx.CAR.build(CAR::SET_KEY); !st.ok()) {
    ShowFailure(ctx, ctx.CAR, st);
    return;
  }
  std::vector<SetCard> found;
  if (Status st = CardsOfSet(ctx.CAR, ctx.INV, cards.code, &found); !st.ok()) {
    ShowFailure(ctx, ctx.CAR, st);
    return;
  }
  cards.held.clear();
  for (const SetCard& c : found) cards.held[c.card] = c.held;
}

void ShowCompletion(ProgramContext& ctx, ListRun& run) {
  const SetCards& cards = StateOf<SetCards>(run);
  int held = 0;
  for (const auto& [card, is_held] : cards.held) held += is_held ? 1 : 0;
  const int total = static_cast<int>(cards.held.size());
  std::string line = "SET " + cards.code + ": " + std::to_string(held) + " OF " +
                     std::to_string(total) + " CARDS HELD, " + CompletionText(held, total) +
                     " COMPLETE";
  line.resize(run.member().bar_width, ' ');
  ctx.screens.text(kCompletionRow, run.member().bar_col, line, kRowColour);
}

void ShowHeldMarks(ProgramContext& ctx, ListRun& run) {
  const SetCards& cards = StateOf<SetCards>(run);
  for (size_t k = 0; k < static_cast<size_t>(run.member().rows); ++k) {
    bool held = false;
    if (k < run.table().size()) {
      CardRecord rec;
      std::memcpy(&rec, run.table()[k].record.data(), sizeof rec);
      auto it = cards.held.find(rec.UNIQUENUM.get());
      held = it != cards.held.end() && it->second;
    }
    ctx.screens.text(RowOf(run, k), kMarkCol, held ? kHeldMark : "    ", kRowColour);
  }
  ShowCompletion(ctx, run);
}

bool FollowCopy(ProgramContext& ctx, ListRun& run, ListCall, int, bool) {
  // The buffer holds the card the copy was added to.
  bool held = false;
  if (Status st = CardHasCopy(ctx.INV, ctx.CAR->UNIQUENUM.get(), &held); !st.ok()) {
    ShowFailure(ctx, ctx.INV, st);
    return true;
  }
  StateOf<SetCards>(run).held[ctx.CAR->UNIQUENUM.get()] = held;
  return true;
}

}  // namespace

void AddSetCopy(ProgramContext& ctx) {
  // The inventory form holds the item to the player and card of their buffers.
  const int32_t player = ctx.CAR->NAMENUM.get();
  ctx.PLA.clear(0);
  ctx.PLA->NAMENUM = player;
  if (Status st = ctx.PLA.get(PLA::PLA_KEY); !st.ok() && !st.is(ErrorCode::kNotFound)) {
    ShowFailure(ctx, ctx.PLA, st);
    return;
  }
  int32_t item = 0;
  if (Status st = NextNumber(ctx.CDS, ctx.INV, &item); !st.ok()) {
    ShowFailure(ctx, ctx.INV, st);
    return;
  }
  ctx.action = action::kAdd;
  (void)ctx.call("ENT_QUANT");
}

const ListHooks kSetListRules{
    .on_open = &CountSets,
    .after_page = &ShowSetCounts,
    .after_call = &RecountSets,
};

const ListHooks kSetCardListRules{
    .on_open = &ReadSetCards,
    .after_page = &ShowHeldMarks,
    .after_call = &FollowCopy,
};

}  // namespace dk::veld
