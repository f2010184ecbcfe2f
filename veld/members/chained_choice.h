// The chained choice of an inventory item shared by the market value,
// personal value and autographed card forms: the player by last name, then
// one of the player's cards by year, then one of the card's items by label.
// The record the form writes keeps the three numbers of the chosen item.
#pragma once

#include <array>
#include <string_view>

#include "veld/family_names.h"

namespace dk::veld {

class ProgramContext;

// One form's fields of the chain, named as the data files name them.
struct ChainedChoice {
  std::string_view last_name;   // "MVA:LASTNAME", field 2
  std::string_view card_year;   // "MVA:CARDYR", field 3
  std::string_view label;       // "MVA:INVLABEL", field 4
  std::string_view player_num;  // "MVA:NAMENUM"
  std::string_view card_num;    // "MVA:UNIQUENUM"
  std::string_view item_num;    // "MVA:INVUNIQUE"
  // The list heading before each step (player, card, item); "" none.
  std::array<std::string_view, 3> headings = {};
};

// The list heading's text centred in its 45 characters.
void SetListHeading(ProgramContext& ctx, std::string_view text);

// On entry: reads the player, card and item the record belongs to and sets
// the first heading; for an add, clears the three buffers afterwards so
// that the lookups start from nothing.
void ChainOnEntry(ProgramContext& ctx, const ChainedChoice& chain);

// After a lookup of the chain was read or chosen: the player's number goes
// to the card buffer (the card list shows the player's cards), the card's
// numbers to the item buffer (the item read and list keep to the card), and
// the next heading is set. Other lookups are left alone.
void ChainAfterLookup(ProgramContext& ctx, const ChainedChoice& chain, const FormLookup& lookup);

// The display step: the numbers of the chosen player, card and item into
// the record, so that the record written belongs to the last choice.
void ChainCopyNumbers(ProgramContext& ctx, const ChainedChoice& chain);

}  // namespace dk::veld
