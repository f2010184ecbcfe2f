// The two housekeeping procedures of the main program: rebuilding the keys
// of every file, and deleting what depends on a record that goes.
#pragma once

#include <functional>
#include <vector>

#include "runtime/record/status.h"
#include "runtime/screen/owned_layout.h"

namespace dk::veld {

class VeldContext;
struct DeletePass;

// DEL_PROC: removes every record that depends on the record in the starting
// file's buffer, as the context's delete scope says (1 player, 2 card, 3
// inventory item of a sale, 4 inventory item; any other value: nothing).
// The starting record itself stays; card sales are never removed. Each
// pass is one transaction on its file, and the file is closed after it. A
// pass ends at its first failed read, delete or commit, deleting nothing of
// its file, and the failure is shown through the data folder's stop
// handler (the stop message, with the file's label); the next pass runs all
// the same.
void DelProc(VeldContext& ctx);

// What DEL_PROC would remove: per pass of the delete scope that finds
// records, the pass and how many. Reads the dependent files (their buffers
// and sequences change), writes nothing. On an error *counts is unchanged.
struct DependentCount {
  const DeletePass* pass;
  int count;
};
[[nodiscard]] Status CountDependents(VeldContext& ctx, std::vector<DependentCount>* counts);
// The rebuild window, by name, for the walk of every layout.
std::vector<NamedLayout> HousekeepingLayouts();

// Rebuilds the keys of the files of the rebuild order, one after the
// other, calling on_count(1..30) before each. A file that does not exist or
// cannot be opened is passed over (never created). Every file is closed
// after its turn.
void RebuildFiles(VeldContext& ctx, const std::function<void(int count)>& on_count);

// FREBUILD: RebuildFiles in a window that shows the count.
void Frebuild(VeldContext& ctx);

}  // namespace dk::veld
