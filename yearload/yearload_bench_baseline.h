// The baseline of the merge benchmark: the work of MergeDiskette written
// straight against SQLite on the same files, with the same durability
// (WAL, synchronous=FULL) and the same commits.
//
// It reads UPTEAMS.DAT and YRSTATS.DAT in record order, adds the teams the
// collection lacks, makes sure of the two positions, finds each diskette
// player by name (a map for players seen before, then the name key) or adds
// him numbered after the highest number, looks up the lines of players
// already held (not those it added), and inserts every new line with all
// 18 key values of STATS.DAT (from the same key encoder), committing
// PLAYER.DAT and then STATS.DAT every 2,000 lines. With `indexes_at_end`
// the 16 indexes of STATS.DAT that no look-up needs are dropped before the
// lines go in and made at the end, which is how a bulk load is done;
// otherwise, and for the two kept keys, every line goes into them as it
// comes.
// Then both diskette files are deleted.
#pragma once

#include <cstdint>
#include <string>

namespace dk::yearload {

struct DirectMergeResult {
  std::string error;  // "" when done
  int64_t lines_added = 0;
  int64_t players_added = 0;
};

// REQUIRES: `dir` holds a collection (PLAYER, POSITION, STATS and TEAMS.DAT
// with current keys) and a diskette.
DirectMergeResult DirectMerge(const std::string& dir, bool indexes_at_end);

}  // namespace dk::yearload
