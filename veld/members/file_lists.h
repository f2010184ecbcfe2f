// The fixed lists of data files that the shell works through, by file name.
#pragma once

#include <array>
#include <string_view>

namespace dk::veld {

// Closed on every pass of the main menu. PLAYER.DAT and CARD.DAT are not in
// it: once opened they stay open for the whole run.
// clang-format off
inline constexpr std::array<std::string_view, 19> kMainMenuCloses = {
    "MEMORBIL.DAT", "STRLOC.DAT",   "SUBSET.DAT",   "DEFECTS.DAT", "STATES.DAT",
    "ROOKIE.DAT",   "ABREV.DAT",    "COMPSET.DAT",  "POSITION.DAT", "CONDIT.DAT",
    "STATS.DAT",    "MVALUE.DAT",   "PERVAL.DAT",   "TEAMS.DAT",   "AUTOGRPS.DAT",
    "PRGUIDES.DAT", "INVENTR.DAT",  "STINF.DAT",    "CARDSOLD.DAT",
};
// clang-format on

// The files that "Rebuild Files" rebuilds, in the order it counts them (1 to
// 23): every data file, then the two printer files of the reports program
// that have keys.
// clang-format off
inline constexpr std::array<std::string_view, 23> kRebuildOrder = {
    "MEMORBIL.DAT", "STRLOC.DAT",  "SUBSET.DAT",   "DEFECTS.DAT",  "STATES.DAT",
    "ROOKIE.DAT",   "ABREV.DAT",   "COMPSET.DAT",  "POSITION.DAT", "CONDIT.DAT",
    "STATS.DAT",    "MVALUE.DAT",  "PERVAL.DAT",   "TEAMS.DAT",    "AUTOGRPS.DAT",
    "PRGUIDES.DAT", "INVENTR.DAT", "STINF.DAT",    "CARDSOLD.DAT", "CARD.DAT",
    "PLAYER.DAT",   "VU3PORT.DAT", "VU3PNTR.DAT",
};
// clang-format on

}  // namespace dk::veld
