/*
 * Keeps the player, card and item buffers in step while a form has the user choose one after the
 * other. ChainOnEntry loads them from the numbers the form's record holds, ChainAfterLookup passes
 * each choice down to the next buffer and changes the heading, and ChainCopyNumbers writes the
 * three numbers back to the record.
 */
#include "veld/members/chained_choice.h"

#include <algorithm>
#include <string>

#include "veld/context.h"
#include "veld/family_names.h"

namespace dk::veld {
namespace {

constexpr size_t kHeadingWidth = 45;

void SetNumber(ProgramContext& ctx, std::string_view field, int32_t value) {
  if (FieldRef ref = ResolveField(ctx, field)) (void)ref.set_scaled(value, 0);
}

int32_t Number(ProgramContext& ctx, std::string_view field) {
  FieldRef ref = ResolveField(ctx, field);
  return ref ? static_cast<int32_t>(ref.scaled()) : 0;
}

}  // namespace

void SetListHeading(ProgramContext& ctx, std::string_view text) {
  if (text.empty()) return;
  text = text.substr(0, std::min(text.size(), kHeadingWidth));
  // Centres within 45 columns, rounding the left margin down: 4 characters get 41 / 2 = 20 blanks
  // before them.
  ctx.heading = std::string((kHeadingWidth - text.size()) / 2, ' ') + std::string(text);
}

void ChainOnEntry(ProgramContext& ctx, const ChainedChoice& chain) {
  ctx.PLA.clear(0);
  ctx.PLA->NAMENUM = Number(ctx, chain.player_num);
  // A failed read leaves the buffer cleared, so the number that was not found does not linger in
  // it.
  if (!ctx.PLA.get(PLA::PLA_KEY).ok()) ctx.PLA.clear(0);
  ctx.CAR.clear(0);
  ctx.CAR->UNIQUENUM = Number(ctx, chain.card_num);
  if (!ctx.CAR.get(CAR::CARD_UNIQUE).ok()) ctx.CAR.clear(0);
  ctx.INV.clear(0);
  ctx.INV->INVUNIQUE = Number(ctx, chain.item_num);
  if (!ctx.INV.get(INV::INV_KEY2).ok()) ctx.INV.clear(0);
  SetListHeading(ctx, chain.headings[0]);
  // An add starts with nothing chosen, whatever the reads above found.
  if (ctx.action == action::kAdd) {
    ctx.PLA.clear(0);
    ctx.CAR.clear(0);
    ctx.INV.clear(0);
  }
}

void ChainAfterLookup(ProgramContext& ctx, const ChainedChoice& chain, const FormLookup& lookup) {
  if (lookup.field == chain.last_name) {
    ctx.CAR->NAMENUM = ctx.PLA->NAMENUM;
    SetListHeading(ctx, chain.headings[1]);
    return;
  }
  if (lookup.field == chain.card_year) {
    // An item of another card is no item of this one: its label read must
    // not find it. A blank item number finds none, so the list of the
    // card's items is offered.
    if (ctx.INV->UNIQUENUM != ctx.CAR->UNIQUENUM || ctx.INV->NAMENUM != ctx.CAR->NAMENUM) {
      // The clear must come before the two assignments, as it blanks the old INVUNIQUE and would
      // wipe them too.
      ctx.INV.clear(0);
      ctx.INV->NAMENUM = ctx.CAR->NAMENUM;
      ctx.INV->UNIQUENUM = ctx.CAR->UNIQUENUM;
    }
    SetListHeading(ctx, chain.headings[2]);
  }
}

void ChainCopyNumbers(ProgramContext& ctx, const ChainedChoice& chain) {
  SetNumber(ctx, chain.player_num, ctx.PLA->NAMENUM);
  SetNumber(ctx, chain.card_num, ctx.CAR->UNIQUENUM);
  SetNumber(ctx, chain.item_num, ctx.INV->INVUNIQUE);
}

}  // namespace dk::veld
