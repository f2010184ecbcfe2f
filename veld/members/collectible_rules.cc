#include "veld/members/collectible_rules.h"

#include <span>

#include "veld/context.h"
#include "veld/family_names.h"
#include "veld/members/chained_choice.h"

namespace dk::veld {
namespace {

// A field completed with the value `when` ("" any value) sends the cursor
// `delta` fields on (back when negative). The fields passed over keep what
// they hold. Moving back from a field does not complete it, so a skip
// never runs on the way back.
struct FieldSkip {
  int field;
  std::string_view when;
  int delta;
};

void ApplySkips(ProgramContext& ctx, FormRun& run, std::span<const FieldSkip> skips, int n) {
  const auto& fields = run.member().fields;
  if (n < 2 || static_cast<size_t>(n - 2) >= fields.size()) return;
  FieldRef value = ResolveField(ctx, fields[static_cast<size_t>(n - 2)].field);
  for (const FieldSkip& s : skips) {
    if (s.field != n || (!s.when.empty() && !FieldHolds(value, s.when))) continue;
    run.select_relative(s.delta);
    return;
  }
}

// ---- ENT_AUTOCARD ------------------------------------------------------------------------

constexpr ChainedChoice kAutographChain{
    .last_name = "AUT:LASTNAME",
    .card_year = "AUT:CARDYR",
    .label = "AUT:INVLABEL",
    .player_num = "AUT:NAMENUM",
    .card_num = "AUT:CARDNUM",
    .item_num = "AUT:INVUNIQUENUM",
};

constexpr FieldSkip kAutographSkips[] = {
    {8, "N", 10},  // not purchased: on to Authenticity Guaranteed
    {18, "N", 4},  // not guaranteed: on to My Story
};

void AutographOnEntry(ProgramContext& ctx, FormRun&) { ChainOnEntry(ctx, kAutographChain); }

void AutographAfterLookup(ProgramContext& ctx, FormRun&, const FormLookup& l, bool read,
                          bool chosen) {
  if (!(read || chosen)) return;
  if (l.field == kAutographChain.last_name) ctx.AUT->NAMENUM = ctx.PLA->NAMENUM;
  ChainAfterLookup(ctx, kAutographChain, l);
}

void AutographBeforeField(ProgramContext& ctx, FormRun& run) {
  if (!run.passing()) ChainCopyNumbers(ctx, kAutographChain);
}

void AutographAfterField(ProgramContext& ctx, FormRun& run, int n) {
  if (n == run.member().field_number("AUT:WHO")) ctx.AUT->STORED = ctx.INV->STORED.text();
  ApplySkips(ctx, run, kAutographSkips, n);
}

void AutographBeforeWrite(ProgramContext& ctx, FormRun&) { ChainCopyNumbers(ctx, kAutographChain); }

// ---- ENT_MEMBIL ---------------------------------------------------------------------------

// The autograph group stands in two columns: Autographed, Guarantee, Date
// and Place on the left, Purchased, Price and Value on the right.
constexpr FieldSkip kMemorabiliaSkips[] = {
    {7, "N", 10},  // not purchased: on to Autographed
    {17, "N", 7},  // not autographed: on to My Story
    {18, "Y", 2},  // autograph purchased: on to its Price
    {20, "", 2},   // Price: on to Value
    {22, "", -3},  // Value: back to Guarantee
    {19, "Y", 2},  // guaranteed: on to the certificate's Date
    {19, "N", 5},  // not guaranteed: on to My Story
    {21, "", 2},   // Date: on to Place
};

void MemorabiliaAfterField(ProgramContext& ctx, FormRun& run, int n) {
  ApplySkips(ctx, run, kMemorabiliaSkips, n);
}

// ---- ENT_PRG ------------------------------------------------------------------------------

// The copies held and sold are not on the form: a guide is entered as its
// one copy, and its sale (ENT_PRSOLD) sets them again.
void PriceGuideBeforeWrite(ProgramContext& ctx, FormRun&) {
  if (ctx.action == action::kAdd) ctx.PRG->QUANTITY = 1;
}

// ---- ENT_COMPSET ----------------------------------------------------------------------------

constexpr FieldSkip kCompleteSetSkips[] = {
    {8, "N", 4},  // not purchased: on to Condition
};

void CompleteSetAfterField(ProgramContext& ctx, FormRun& run, int n) {
  ApplySkips(ctx, run, kCompleteSetSkips, n);
}

}  // namespace

const FormHooks kAutographRules{
    .on_entry = &AutographOnEntry,
    .before_field = &AutographBeforeField,
    .after_field = &AutographAfterField,
    .after_lookup = &AutographAfterLookup,
    .before_write = &AutographBeforeWrite,
};

const FormHooks kMemorabiliaRules{.after_field = &MemorabiliaAfterField};
const FormHooks kPriceGuideRules{.before_write = &PriceGuideBeforeWrite};
const FormHooks kCompleteSetRules{.after_field = &CompleteSetAfterField};

}  // namespace dk::veld
