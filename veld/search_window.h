// The search window: F3 (or Ctrl+F) on any screen of the main program.
//
// A line to type in and, below it, the hits of what is typed, found again
// at every key: each hit's kind and description with the words that match
// highlighted, and the number of hits. Up, Down, PgUp and PgDn move the
// bar; Enter opens the bar's hit where it lives (hit_homes.h), and Esc
// there comes back to the window with its query and bar; F1 shows the
// window's help; Esc closes it and leaves the screen below as it was. The
// index is read, and the hits opened, through files of their own, so the
// program's record buffers and sequences stay as they were.
#pragma once

#include <cstdint>
#include <vector>

#include "data/search/search_index.h"
#include "runtime/screen/owned_layout.h"
#include "veld/context.h"

namespace dk::veld {

// Runs the search window over the current screen until Esc. An index
// that must first take in `progress_from` records or more says how far it
// is on the window's count line.
void RunSearchWindow(VeldContext& ctx, int64_t progress_from = kSearchProgressFrom);

// Colours of a hit's row: its text, the words that match, and both under
// the bar.
inline constexpr Attr kHitAttr = 0x1F;
inline constexpr Attr kMatchAttr = 0x1E;
inline constexpr Attr kBarAttr = 0x70;
inline constexpr Attr kBarMatchAttr = 0x74;

std::vector<NamedLayout> SearchWindowLayouts();

}  // namespace dk::veld
