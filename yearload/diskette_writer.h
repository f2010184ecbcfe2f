// Writing a statistics diskette (YRSTATS.DAT and UPTEAMS.DAT) into a data folder.
#pragma once

#include <filesystem>
#include <string>

#include "data/diskette.h"
#include "yearload/season_import.h"

namespace dk::yearload {

// Fills a YRSTATS.DAT record from a diskette line.
void FillYrstats(const DisketteLine& line, YrstatsRecord& rec);

// Writes `diskette` into the folder `data_dir` as YRSTATS.DAT and UPTEAMS.DAT,
// replacing the diskette files there. Both are first written complete in a
// scratch folder inside `data_dir` and then moved into place, YRSTATS.DAT
// first, so that a failed or interrupted run leaves no half-written file
// under a diskette name. Returns "" on success, else what went wrong.
// A failure while writing leaves the folder unchanged; the old diskette
// files are removed only once the new ones are complete, just before the
// moves. A run stopped between the two moves leaves a YRSTATS.DAT without
// its UPTEAMS.DAT, which the update program refuses as a diskette not loaded.
// Before it makes its own scratch folder, it removes those that killed runs
// left behind (RemoveStaleScratchFolders with the time the call began).
std::string WriteDiskette(const Diskette& diskette, const std::string& data_dir);

// Removes from `data_dir` the scratch folders of earlier WriteDiskette runs
// that did not get to remove their own: only real folders (no links) named
// ".statdisk-" and six letters or digits, last changed before `started`,
// and not held by a run still going (each run holds a lock on its scratch
// folder while it writes). Anything else is left alone, and so is a folder
// that cannot be told stale or cannot be removed. Returns the number removed.
int RemoveStaleScratchFolders(const std::string& data_dir, std::filesystem::file_time_type started);

}  // namespace dk::yearload
