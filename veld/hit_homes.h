// Where the hits of the search window live in the main program: for each
// file that the search finds records of, the list that shows its record
// (opened with its bar on it) or the form that changes it, and the records
// read first that the list or form shows it with (a card's player, a
// copy's card and player).
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "data/search/search_index.h"
#include "families/selection_list.h"
#include "veld/context.h"

namespace dk::veld {

// A list or form that shows a hit's record, when a field holds a value.
struct HitPlace {
  std::string_view opens;          // "SEL_CARDINFO": a list, or a form ("ENT_NAME")
  families::ListFilter when = {};  // "PLA:PITCHYN" = "Y"; no field: always
};

struct HitHome {
  std::string_view file;  // the hit's file: "CARD.DAT"
  // Read in turn after the hit's record, each from a field of a record
  // read before it (the fields of RelatedRead).
  std::array<families::RelatedRead, 3> reads = {};
  // The first that holds the record (its `when`, and a list's filter) opens
  // it: a list at the record of the list's file read last (the hit's own,
  // or one of `reads`), a form to change the hit's record.
  std::array<HitPlace, 2> places = {};
};

// One home for every file of the search (SearchKinds).
std::span<const HitHome> HitHomes();
const HitHome* FindHitHome(std::string_view file_name);

// Opens the record of `hit` where it lives and returns when the user
// leaves it (Esc). It works on files of its own beside those of `ctx`, so
// the buffers, the sequences and the record last read of every file of
// `ctx` are as they were. False, opening nothing, when the record is gone,
// a record it is shown with is missing, or no place of its home holds it.
bool OpenHit(VeldContext& ctx, const SearchHit& hit);

}  // namespace dk::veld
