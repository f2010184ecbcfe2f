#include "veld/members/card_rules.h"

#include <string_view>

#include "veld/context.h"
#include "veld/family_names.h"
#include "veld/members/delete_passes.h"
#include "veld/members/player_rules.h"

namespace dk::veld {
namespace {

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
    run.fail("NUMBER IS GREATER THAN SET MAX", run.member().field_number("CAR:CARDNUMB"));
  sti.close();
}

void CheckCardField(ProgramContext& ctx, FormRun& run, int n) {
  std::string_view field = run.member().field_numbered(n)->field;
  if (field == "CAR:YEAR") {
    if (ctx.CAR->YEAR < 1000) run.fail("ENTER 4 DIGITS FOR YEAR", n);
  } else if (field == "CAR:SET") {
    CheckSetMaximum(ctx, run);
  } else if (field == "CAR:DRAFTYN") {
    // Not drafted: the draft date, club and round are skipped.
    if (ctx.CAR->DRAFTYN == "N") run.select(run.member().field_number("CAR:JERSEY"));
  }
}

// A team record that was found or picked must give the card a team name.
void CheckTeam(ProgramContext& ctx, FormRun& run, const FormLookup& lookup, bool read,
               bool chosen) {
  if (lookup.field != "CAR:TEAM" || !(read || chosen)) return;
  if (ctx.TEA->LOCATION.blank() || ctx.CAR->TEAM.blank())
    run.fail("TEAM IS REQUIRED", run.member().field_number("CAR:TEAM"));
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
