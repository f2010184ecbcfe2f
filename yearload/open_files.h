// Opening the files of the statistics update, without a screen: what
// happened is returned, and the program shows the matching window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "yearload/update_files.h"

namespace dk::yearload {

enum class OpenOutcome {
  kOpened,             // every file is open (stale keys were rebuilt)
  kCollectionMissing,  // PLAYER, POSITION, STATS or TEAMS does not exist
  kDisketteMissing,    // UPTEAMS.DAT (or, for OpenYrstats, YRSTATS.DAT) does not exist
  kStop,               // another error: stop with stop_text
};

struct OpenResult {
  OpenOutcome outcome = OpenOutcome::kOpened;
  const FileDecl* file = nullptr;  // the file that was missing or failed
  std::string stop_text;           // kStop: the file's label and the error text
  // For each file opened whose rebuild set records aside (they repeated a
  // unique key), its label and what was set aside.
  std::vector<std::string> notices;
};

// Called around the rebuild of a file whose keys were stale (the screen
// shows the rebuild in black on white and restores the colours after).
struct RebuildHooks {
  std::function<void(const FileDecl&)> before;
  std::function<void(const FileDecl&)> after;
};

// Opens PLAYER.DAT, POSITION.DAT, STATS.DAT, TEAMS.DAT and UPTEAMS.DAT in
// that order, rebuilding the keys of a file that opens with 46; a rebuild
// that meets records repeating a unique key sets the later ones aside (see
// RecordFile::Repeats) and says so in `notices`. Stops at the first file
// that is missing or fails otherwise; the files before it stay open.
OpenResult OpenFiles(UpdateFiles& files, const RebuildHooks& hooks = {});

// Opens YRSTATS.DAT the same way (missing: kDisketteMissing). Its keys are
// not needed by the merge, which reads in record order: a diskette whose
// keys cannot be rebuilt because it repeats a key value is opened all the same.
OpenResult OpenYrstats(UpdateFiles& files, const RebuildHooks& hooks = {});

}  // namespace dk::yearload
