// The rules of the inventory of one card: the item list DIS_QUANT with the
// card's total, the item form ENT_QUANT, and the one-step quantity changes
// UP_ONE and DOWN_ONE.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "veld/family_names.h"
#include "veld/housekeeping.h"
#include "veld/members/delete_warning.h"

namespace dk::veld {

// A quantity of copies as the forms show and edit it (ENT_QUANT, the sale
// form): F4 stops at the most it holds, so every quantity a key or a list
// can store the forms can show and change.
inline constexpr std::string_view kQuantityMask = "zzz9";

class ProgramContext;

// DIS_QUANT: the total of the card's copies on row 23, summed from the file
// when the list opens and kept through F4, F5, Ins, Enter and Del; the list
// is left when F5 takes the card's last copy.
extern const ListHooks kInventoryListRules;

// ENT_QUANT: the item held to the player and card in their buffers, the
// delete scope 4 (a deleted item takes its autographs and values with it),
// and the item's sale record kept at the quantity written.
extern const FormHooks kQuantityRules;

// UP_ONE: one copy more of the item in INVENTR.DAT's buffer; rewrites it
// and the quantity of its sale record. At the most kQuantityMask holds the
// item is left as it is, with a beep.
void UpOne(ProgramContext& ctx);
// DOWN_ONE: one copy fewer; the item is deleted when none is left, and its
// sale record gets the new quantity (0 after a delete). An item that holds
// no copy is left as it is, with a beep: a quantity never goes below 0.
// Before the last copy goes with market values, personal values or
// autographs of the item, the warning of LastCopyWarning asks; Esc keeps
// everything.
void DownOne(ProgramContext& ctx);

// The warning before the last copy of an item goes with `counts` (what
// DEL_PROC would remove of the item).
DeleteWarningText LastCopyWarning(std::span<const DependentCount> counts);
// The warning at its longest, for the walk of every layout.
std::vector<NamedLayout> InventoryRulesLayouts();

}  // namespace dk::veld
