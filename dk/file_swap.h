// Putting the data files built in a scratch folder in the place of a
// collection's, all or none.
//
// Every target is checked before anything moves. The scratch folder then
// gets a list of the moves (MOVES), the collection's files that go (each
// with its side files) are moved aside into the scratch folder's old/,
// and the new files are moved in; a last mark (DONE) says every move is
// made. Any failure on the way puts everything back. A run killed in the
// middle leaves its scratch folder with MOVES and without DONE: the next
// run that works on the folder undoes it (UndoSwap) before it starts, so
// the collection is again the one before the killed run.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/record/record_file.h"

namespace dk::housekeeping {

// The stems of the scratch folders whose runs swap files into a data folder.
inline constexpr std::string_view kImportStem = ".dk-import-";
inline constexpr std::string_view kRestoreStem = ".dk-restore-";
inline constexpr std::string_view kMigrateStem = ".dk-migrate-";

// Called between two moves; false makes the swap fail there (a seam for
// the tests, which also end the process there).
using BetweenMoves = std::function<bool()>;

// Puts the files `put` of the folder `scratch` in the place of the files of
// those names in `dir`, and removes the files `drop` of `dir`. "" or what
// went wrong; then `dir` holds what it held before.
// REQUIRES: no RecordFile of `dir` is open on these files.
std::string SwapInFiles(const std::string& scratch, const DataDir& dir,
                        const std::vector<std::string>& put, const std::vector<std::string>& drop,
                        const BetweenMoves& between_moves = {});

// Puts back what a swap killed in `scratch` had moved, in the data folder
// that holds `scratch`. Nothing when the swap had not begun or had ended.
void UndoSwap(const std::filesystem::path& scratch);

}  // namespace dk::housekeeping
