/*
 * Hooks the autographed card and price guide forms into the entry form. For the card, each lookup
 * read or chosen feeds the next step of the chain, and the chosen numbers reach the AUT record
 * before fields and again before the write.
 */
#include "veld/members/collectible_rules.h"

#include "veld/context.h"
#include "veld/family_names.h"
#include "veld/members/chained_choice.h"

namespace dk::veld {
namespace {

// ---- ENT_AUTOCARD ------------------------------------------------------------------------

constexpr ChainedChoice kAutographChain{
    .last_name = "AUT:LASTNAME",
    .card_year = "AUT:CARDYR",
    .label = "AUT:INVLABEL",
    .player_num = "AUT:NAMENUM",
    .card_num = "AUT:CARDNUM",
    .item_num = "AUT:INVUNIQUENUM",
};

void AutographOnEntry(ProgramContext& ctx, FormRun&) { ChainOnEntry(ctx, kAutographChain); }

void AutographAfterLookup(ProgramContext& ctx, FormRun&, const FormLookup& l, bool read,
                          bool chosen) {
  if (!(read || chosen)) return;
  if (l.field == kAutographChain.last_name) ctx.AUT->NAMENUM = ctx.PLA->NAMENUM;
  ChainAfterLookup(ctx, kAutographChain, l);
}

void AutographBeforeField(ProgramContext& ctx, FormRun& run) {
  // A completion pass skips this copy; AutographBeforeWrite makes up for it before the record is
  // stored.
  if (!run.passing()) ChainCopyNumbers(ctx, kAutographChain);
}

void AutographAfterField(ProgramContext& ctx, FormRun& run, int n) {
  // The field is found by name, so its position may change. INV must hold the chosen item by now.
  if (n == run.member().field_number("AUT:WHO")) ctx.AUT->STORED = ctx.INV->STORED.text();
}

void AutographBeforeWrite(ProgramContext& ctx, FormRun&) { ChainCopyNumbers(ctx, kAutographChain); }

// ---- ENT_PRG ------------------------------------------------------------------------------

// The copies held and sold are not on the form: a guide is entered as its
// one copy, and its sale (ENT_PRSOLD) sets them again.
void PriceGuideBeforeWrite(ProgramContext& ctx, FormRun&) {
  // A change leaves the quantity alone: a guide at 0 stays at 0.
  if (ctx.action == action::kAdd) ctx.PRG->QUANTITY = 1;
}

}  // namespace

const FormHooks kAutographRules{
    .on_entry = &AutographOnEntry,
    .before_field = &AutographBeforeField,
    .after_field = &AutographAfterField,
    .after_lookup = &AutographAfterLookup,
    .before_write = &AutographBeforeWrite,
};

const FormHooks kPriceGuideRules{.before_write = &PriceGuideBeforeWrite};

}  // namespace dk::veld
