/*
 * Starts new wants, vets what is typed into them and shows how far the collection meets them. The
 * want being edited lives in ctx.WAN's buffer: a new one is filled there before its form opens,
 * the field checks read it there, and whatever its kind does not name is emptied just before the
 * write. The list hooks share a matcher kept in the run's state, which the opening hook must
 * create before a page is shown.
 */
#include "veld/members/want_rules.h"

#include <cstring>
#include <memory>
#include <string>

#include "data/grade_scale.h"
#include "data/numbering.h"
#include "data/want_lines.h"
#include "runtime/record/field_types.h"

namespace dk::veld {
namespace {

constexpr Attr kRowColour = 0x1E;
constexpr int16_t kStartingPriority = 3;

// The state right of each row of the want list.
constexpr size_t kStateValue = 0;
// kStateValue is the position of this entry, so the two must stay in step.
constexpr ListValue kWantListValues[] = {
    {.col = 70, .width = 9, .colour = kRowColour, .each_row = true}};

// A want as it starts: the caller's kind and what it names, the middle
// priority, added today.
void StartWant(WantRecord& w, char kind, int32_t player, int32_t card, std::string_view set) {
  w.KIND = std::string(1, kind);
  w.NAMENUM = player;
  w.UNIQUENUM = card;
  w.SET = set;
  w.PRIORITY = kStartingPriority;
  w.ADDED = Today();
}

// Without a number the failure is shown and the form never opens.
void AddWant(ProgramContext& ctx, char kind, int32_t player, int32_t card, std::string set) {
  int32_t number = 0;
  if (Status st = NextNumber(ctx.CDS, ctx.WAN, &number); !st.ok()) {
    ctx.show_failure(ctx.WAN, st);
    return;
  }
  StartWant(ctx.WAN.rec(), kind, player, card, set);
  ctx.action = action::kAdd;
  (void)ctx.call("ENT_WANT");
}

// ---- WANT_LIST -----------------------------------------------------------------------

struct WantListState {
  // The state is kept in a std::any, which takes only copyable types, so a unique_ptr would not do
  // here.
  std::shared_ptr<WantMatcher> matcher;  // its set cards read once per run
};

WantListState& StateOf(ListRun& run) {
  if (!run.state().has_value()) run.state() = WantListState{};
  return std::any_cast<WantListState&>(run.state());
}

// Each opening builds a new matcher, so a copy added since the last run counts.
void OpenWantList(ProgramContext& ctx, ListRun& run) {
  StateOf(run).matcher = std::make_shared<WantMatcher>(ctx.CAR, ctx.INV, ctx.CON, ctx.GRD);
}

void ShowWantStates(ProgramContext& ctx, ListRun& run) {
  WantMatcher& matcher = *StateOf(run).matcher;
  for (size_t k = 0; k < static_cast<size_t>(run.member().rows); ++k) {
    std::string text;
    // Rows past the last want get empty text. Each want is copied to a local record, which leaves
    // ctx.WAN's buffer alone.
    if (k < run.table().size()) {
      WantRecord want;
      std::memcpy(&want, run.table()[k].record.data(), sizeof want);
      WantMatch match;
      if (Status st = matcher.Match(want, &match); !st.ok()) {
        ctx.show_failure(ctx.INV, st);
        return;
      }
      text = WantHeldText(match.held, match.cards);
    }
    run.show_value(kStateValue, text, static_cast<int>(k) + 1);
  }
}

void StartListedWant(ProgramContext& ctx, ListRun&, ListCall call, int) {
  if (call == ListCall::kAdd) StartWant(ctx.WAN.rec(), want_kind::kMissing, 0, 0, "");
}

// ---- ENT_WANT ------------------------------------------------------------------------

// The player and card of the want into their buffers, for the displays;
// blank for a want that names none.
void ReadWhatIsWanted(ProgramContext& ctx, FormRun&) {
  const int32_t player = ctx.WAN->NAMENUM.get();
  const int32_t card = ctx.WAN->UNIQUENUM.get();
  ctx.PLA.clear(0);
  ctx.PLA->NAMENUM = player;
  if (Status st = ctx.PLA.get(PLA::PLA_KEY); !st.ok()) {
    if (!st.is(ErrorCode::kNotFound)) ctx.show_failure(ctx.PLA, st);
    // Clearing again drops the number put in as the key, so a want without a player shows blanks.
    ctx.PLA.clear(0);
  }
  ctx.CAR.clear(0);
  ctx.CAR->UNIQUENUM = card;
  if (Status st = ctx.CAR.get(CAR::CARD_UNIQUE); !st.ok()) {
    if (!st.is(ErrorCode::kNotFound)) ctx.show_failure(ctx.CAR, st);
    ctx.CAR.clear(0);
  }
}

// The grader of the want in GRADERS.DAT's buffer; false when it is not
// on file.
bool ReadGrader(ProgramContext& ctx) {
  ctx.GRS.clear(0);
  ctx.GRS->CODE = ctx.WAN->MINGRADER.text();
  Status st = ctx.GRS.get(GRS::GRS_KEY);
  if (!st.ok() && !st.is(ErrorCode::kNotFound)) ctx.show_failure(ctx.GRS, st);
  return st.ok();
}

// Jumps are relative: the target's field number less n, the number of the field just left. Grades
// are compared in tenths, so 9.5 is 95 and is refused for a grader whose grades are whole numbers,
// while 12 is 120 and fails the upper limit before any grader is read.
void CheckWantField(ProgramContext& ctx, FormRun& run, int n) {
  const FormMember& m = run.member();
  std::string_view field = m.field_numbered(n)->field;
  WantRecord& w = ctx.WAN.rec();
  if (field == "WAN:KIND") {
    const char kind = w.KIND.raw()[0];
    if (kind == want_kind::kCard && w.UNIQUENUM.get() == 0)
      run.fail("NO CARD: PRESS F2 ON A CARD", n);
    else if (kind == want_kind::kPlayer && w.NAMENUM.get() == 0)
      run.fail("NO PLAYER: F2 ON A PLAYER", n);
    else if (kind == want_kind::kCard || kind == want_kind::kPlayer)
      run.select_relative(m.field_number("WAN:PRIORITY") - n);  // no set code
  } else if (field == "WAN:SET") {
    if (w.SET.blank()) run.fail("ENTER THE SET CODE", n);
  } else if (field == "WAN:PRIORITY") {
    if (w.PRIORITY.get() < 1 || w.PRIORITY.get() > 5) run.fail("PRIORITY IS 1 TO 5", n);
  } else if (field == "WAN:MINGRADER") {
    if (w.MINGRADER.blank()) {
      (void)w.MINGRADE.set_scaled(0);
      run.select_relative(m.field_number("WAN:NOTE") - n);
    }
  } else if (field == "WAN:MINGRADE") {
    // 0 takes any slab of the grader.
    const int64_t grade = w.MINGRADE.scaled();
    if (grade > kTopGrade) run.fail("A GRADE IS 10 AT MOST", n);
    else if (grade != 0 && ReadGrader(ctx) && !GivesGrade(ctx.GRS.rec(), static_cast<int>(grade)))
      run.fail("NOT A GRADE OF THAT GRADER", n);
  }
}

// A want holds only what its kind names: 0 and blank elsewhere.
void KeepWhatTheKindNames(ProgramContext& ctx, FormRun&) {
  // A card want keeps its player too. Changed from card to player, a want of player 1 and card 10
  // is written with player 1 and card 0.
  WantRecord& w = ctx.WAN.rec();
  switch (w.KIND.raw()[0]) {
    case want_kind::kCard:
      w.SET = "";
      break;
    case want_kind::kPlayer:
      w.UNIQUENUM = 0;
      w.SET = "";
      break;
    default:
      w.NAMENUM = 0;
      w.UNIQUENUM = 0;
  }
}

}  // namespace

void WantCard(ProgramContext& ctx) {
  // The player comes from the card's own record, not from PLAYER.DAT's buffer.
  AddWant(ctx, want_kind::kCard, ctx.CAR->NAMENUM.get(), ctx.CAR->UNIQUENUM.get(), "");
}

void WantPlayer(ProgramContext& ctx) {
  AddWant(ctx, want_kind::kPlayer, ctx.PLA->NAMENUM.get(), 0, "");
}

void WantSet(ProgramContext& ctx) { AddWant(ctx, want_kind::kMissing, 0, 0, ctx.COM->CODE.str()); }

const ListHooks kWantListRules{
    .on_open = &OpenWantList,
    .after_page = &ShowWantStates,
    .before_call = &StartListedWant,
    .values = kWantListValues,
};

const FormHooks kWantFormRules{
    .on_entry = &ReadWhatIsWanted,
    .after_field = &CheckWantField,
    .before_write = &KeepWhatTheKindNames,
};

}  // namespace dk::veld
