// The two housekeeping procedures of the main program: rebuilding the keys
// of every file, and deleting what depends on a record that goes.
#pragma once

#include <functional>
#include <vector>

#include "runtime/screen/owned_layout.h"

namespace dk::veld {

class VeldContext;

// DEL_PROC: removes every record that depends on the record in the starting
// file's buffer, as the context's delete scope says (1 player, 2 card, 3
// inventory item of a sale, 4 inventory item; any other value: nothing).
// The starting record itself stays; card sales are never removed. Each
// pass is one transaction on its file, and the file is closed after it. A
// pass ends at its first read or delete error, deleting nothing of its
// file; the next pass runs all the same.
void DelProc(VeldContext& ctx);
// The rebuild window, by name, for the walk of every layout.
std::vector<NamedLayout> HousekeepingLayouts();

// Rebuilds the keys of the files of the rebuild order, one after the
// other, calling on_count(1..23) before each. A file that does not exist or
// cannot be opened is passed over (never created). Every file is closed
// after its turn.
void RebuildFiles(VeldContext& ctx, const std::function<void(int count)>& on_count);

// FREBUILD: RebuildFiles in a window that shows the count.
void Frebuild(VeldContext& ctx);

}  // namespace dk::veld
