// The rules that the sale forms add to the entry form family: the card
// sale ENT_CARDSOLD, which takes sold copies out of an inventory item, and
// the sales of a complete set, a price guide and a memorabilia item, which
// are written into the item's own record.
#pragma once

#include <string_view>

#include "veld/family_names.h"

namespace dk::veld {

inline constexpr std::string_view kQuantityTooHigh = "QUANTITY IS TOO HIGH";
inline constexpr std::string_view kAlreadySold = "ITEM IS ALREADY SOLD";

// ENT_CARDSOLD: an add starts from a market value chosen from VAL_MAR (or
// from an item, LEAVE_COPY) and copies the player, card, item and values
// from it; the kind says how the copies leave (SOLD, TRADED, GIFT, LOST:
// SALEKIND.DAT); a disposal of every copy keeps the item, at no copies,
// with its values, grade and autographs; the quantity sold is
// at most what the item holds; the six gains are shown and stored; when
// the sale is written the item keeps the copies left, and a sale of every
// copy removes the item with what depends on it (DEL_PROC, delete scope 3).
extern const FormHooks kCardSaleRules;

// LEAVE_COPY (F9 on the copies list): ENT_CARDSOLD adds a sale or disposal
// of copies of the item in INVENTR.DAT's buffer, whether or not the item
// has a market value.
void LeaveCopy(ProgramContext& ctx);

// ENT_CSSOLD, ENT_PRSOLD, ENT_MEMSOLD: the item read or chosen is shown, an
// item sold before is not sold again, and the item is marked sold when the
// sale is written (a price guide also: sold quantity 1, quantity 0).
extern const FormHooks kSetSaleRules;
extern const FormHooks kGuideSaleRules;
extern const FormHooks kMemorabiliaSaleRules;
// The warnings before a sale is deleted with its item, at the longest item
// name, for the walk of every layout.
std::vector<NamedLayout> SaleRulesLayouts();

}  // namespace dk::veld
