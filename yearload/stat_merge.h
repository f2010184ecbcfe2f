// Merging a statistics diskette (YRSTATS.DAT, UPTEAMS.DAT) into the
// collection, without a screen.
//
// Teams the collection lacks are added; the positions "PITCHER" ("Y") and
// "OTHER PLAYER" ("N") are made sure of; every diskette player not found by
// last, first and middle name with a blank nickname becomes a new player
// numbered above every number ever given or kept by a sale; every season line the
// collection does not have yet is appended to STATS.DAT, and the keys of
// the appended lines are computed at the end; then both diskette files are
// deleted.
//
// Kill safety: every team, position and player is written before any season
// line that needs it becomes durable, and lines are looked up before they
// are appended, so a run stopped at any moment leaves a consistent
// collection (STATS.DAT with stale keys, rebuilt on its next open) and a
// rerun stores only what is missing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "yearload/progress_throttle.h"
#include "yearload/update_files.h"

namespace dk::yearload {

struct MergeCounts {
  int64_t teams_added = 0;
  int64_t positions_added = 0;
  int64_t players_added = 0;
  int64_t lines_added = 0;
  int64_t lines_present = 0;    // already in STATS.DAT, left unchanged
  int64_t repeats_skipped = 0;  // a second diskette line of one player, year and team
};

struct MergeResult {
  Status status;                   // ok, or the failure that stopped the merge
  const FileDecl* file = nullptr;  // the file of that failure
  MergeCounts counts;
  // The label of STATS.DAT and what its final rebuild set aside, when it met
  // lines repeating its unique key ("" when none).
  std::string notice;
  // The stop message: the file's label and the error text ("" when ok).
  std::string stop_text() const;
};

// Told the player ("LAST, FIRST") and year of the line being processed, at
// most as often as the throttle allows, and of the last line at the end.
using ProgressFn = std::function<void(std::string_view name, int32_t year)>;

struct MergeOptions {
  ProgressFn progress;
  ProgressThrottle throttle = ProgressThrottle();
  // Season lines (and the players they bring) made durable together.
  int batch_lines = 2000;
};

// Runs the merge over files opened by OpenFiles and OpenYrstats: the teams,
// the positions, the players and season lines, the rebuild of STATS.DAT's
// keys, the removal of the two diskette files.
// REQUIRES: all six files of `files` are open.
MergeResult MergeDiskette(UpdateFiles& files, MergeOptions options = {});

// "LAST, FIRST" of a diskette line, without trailing blanks.
std::string ProgressName(const YrstatsRecord& line);

}  // namespace dk::yearload
