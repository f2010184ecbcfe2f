#include "veld/members/card_rules.h"

#include <string_view>

#include "veld/context.h"
#include "veld/family_names.h"
#include "veld/members/delete_passes.h"
#include "veld/members/player_rules.h"

namespace dk::veld {
namespace {

// The number of the form's field that edits `field`; 0 when none does.
int FieldNumber(const FormRun& run, std::string_view field) {
  const auto& fields = run.member().fields;
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].field == field) return static_cast<int>(i) + 2;
  return 0;
}

void HoldCardToPlayer(ProgramContext& ctx, FormRun&) {
  ctx.CAR->NAMENUM = ctx.PLA->NAMENUM.get();
  Veld(ctx).delete_scope = kScopeCard;
}

// A card number above the last number of the card's complete set is
// refused; a set without a complete-set record takes any number.
void CheckSetMaximum(ProgramContext& ctx, FormRun& run) {
  auto& sti = ctx.STI;
  sti.clear(0);
  sti->CODE = ctx.CAR->SET.text();
  Status st = sti.get(STI::SET_KEY);
  if (st.ok() && ctx.CAR->CARDNUMB > sti->ENDNUM.scaled())
    run.fail("NUMBER IS GREATER THAN SET MAX", FieldNumber(run, "CAR:CARDNUMB"));
  sti.close();
}

void CheckCardField(ProgramContext& ctx, FormRun& run, int n) {
  std::string_view field = run.member().fields[static_cast<size_t>(n - 2)].field;
  if (field == "CAR:YEAR") {
    if (ctx.CAR->YEAR < 1000) run.fail("ENTER 4 DIGITS FOR YEAR", n);
  } else if (field == "CAR:SET") {
    CheckSetMaximum(ctx, run);
  } else if (field == "CAR:DRAFTYN") {
    // Not drafted: the draft date, club and round are skipped.
    if (ctx.CAR->DRAFTYN == "N") run.select(FieldNumber(run, "CAR:JERSEY"));
  }
}

// A team record that was found or picked must give the card a team name.
void CheckTeam(ProgramContext& ctx, FormRun& run, const FormLookup& lookup, bool read,
               bool chosen) {
  if (lookup.field != "CAR:TEAM" || !(read || chosen)) return;
  if (ctx.TEA->LOCATION.blank() || ctx.CAR->TEAM.blank())
    run.fail("TEAM IS REQUIRED", FieldNumber(run, "CAR:TEAM"));
}

bool ConfirmDelete(ProgramContext& ctx, FormRun&) {
  if (!ConfirmOnWarningScreen(ctx)) return false;
  Veld(ctx).delete_scope = kScopeCard;
  (void)ctx.call("DEL_PROC");
  return true;
}

}  // namespace

const FormHooks kCardRules{
    .on_entry = &HoldCardToPlayer,
    .after_field = &CheckCardField,
    .after_lookup = &CheckTeam,
    .confirm_delete = &ConfirmDelete,
};

}  // namespace dk::veld
