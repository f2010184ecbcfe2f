// Writing a statistics diskette (YRSTATS.DAT and UPTEAMS.DAT) into a data folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "data/diskette.h"
#include "yearload/season_import.h"

namespace dk::yearload {

// The stem of the scratch folders of WriteDiskette (".statdisk-Ab12Cd").
inline constexpr std::string_view kScratchStem = ".statdisk-";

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
// left behind (runtime/record/scratch_folder.h).
std::string WriteDiskette(const Diskette& diskette, const std::string& data_dir);

}  // namespace dk::yearload
