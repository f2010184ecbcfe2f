#include "veld/members/player_rules.h"

#include "runtime/screen/keys.h"
#include "runtime/screen/screens.h"
#include "veld/context.h"
#include "veld/family_names.h"
#include "veld/members/delete_passes.h"

namespace dk::veld {
namespace {

constexpr Attr kWarningColor = 0x4F;
// The warning color with the top bit set: 0x4F + 0x80 = 0xCF.
constexpr Attr kBlinkColor = 0xCF;

constexpr BoxLayout kWarningBox[] = {
    {.row = 1, .col = 1, .rows = 17, .cols = 46, .style = BoxStyle::kDouble}};
// Texts must end inside the box border at column 46: the longest has 39 characters and runs from
// column 5 to 43.
constexpr TextLayout kWarningTexts[] = {
    {.row = 3, .col = 5, .text = "WARNING", .attr = kBlinkColor},
    {.row = 3, .col = 13, .text = "* * *", .attr = kBlinkColor},
    {.row = 3, .col = 19, .text = "DELETING A PLAYER'S NAME"},
    {.row = 5, .col = 5, .text = "OR CARD DETAIL INFORMATION WILL"},
    {.row = 7, .col = 5, .text = "REMOVE ALL RELATED INFORMATION"},
    {.row = 9, .col = 5, .text = "INCLUDING CARD DETAIL, INVENTORY,"},
    {.row = 11, .col = 5, .text = "AUTOGRAPHS, STATISTICS, MARKET VALUE,"},
    {.row = 13, .col = 5, .text = "AND PERSONAL VALUE INFORMATION."},
    {.row = 15, .col = 5, .text = "PRESS ENTER TO DELETE OR ESCAPE TO SAVE"},
};
constexpr ScreenLayout kWarningScreen{
    .rows = 17, .cols = 46, .base = kWarningColor, .boxes = kWarningBox, .texts = kWarningTexts};

void OnEntry(ProgramContext& ctx, FormRun&) { Veld(ctx).delete_scope = kScopePlayer; }

// The pitcher flag follows the position that was read or chosen. A blank
// position keeps a flag the player has (the position buffer may hold
// whatever position was read last, which says nothing about him); a player
// without one is taken for an other player, so that one of the two
// statistics lists shows him.
void AfterLookup(ProgramContext& ctx, FormRun&, const FormLookup& lookup, bool read, bool chosen) {
  if (lookup.field != "PLA:POSITION") return;
  if (read || chosen) {
    ctx.PLA->PITCHYN = ctx.POS->PITCHYN.text();
  } else if (ctx.PLA->PITCHYN != "Y" && ctx.PLA->PITCHYN != "N") {
    ctx.PLA->PITCHYN = "N";
  }
}

bool ConfirmDelete(ProgramContext& ctx, FormRun&) {
  // The question comes before DEL_PROC, so a refusal leaves every related record in place.
  if (!ConfirmOnWarningScreen(ctx)) return false;
  (void)ctx.call("DEL_PROC");
  return true;
}

}  // namespace

bool ConfirmOnWarningScreen(ProgramContext& ctx) { return ConfirmOnScreen(ctx, kWarningScreen); }

std::vector<NamedLayout> PlayerRulesLayouts() { return {Named("kWarningScreen", kWarningScreen)}; }

bool ConfirmOnScreen(ProgramContext& ctx, const ScreenLayout& warning) {
  ScopedScreen screen(ctx.screens, warning);
  ctx.screens.hide_cursor();
  for (;;) {
    ctx.screens.refresh();
    int key = ctx.terminal.read_key();
    if (key == key::kEnter) return true;
    // The reject key counts as a refusal, so a key script that runs out ends the loop and deletes
    // nothing.
    if (key == key::kEsc || key == key::kReject) return false;
    ctx.screens.beep();
  }
}

// The initializers must keep the order in which FormHooks declares its members.
const FormHooks kPlayerRules{
    .on_entry = &OnEntry,
    .after_lookup = &AfterLookup,
    .confirm_delete = &ConfirmDelete,
};

}  // namespace dk::veld
