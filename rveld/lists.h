// The selection lists of the reports program: the player list SEL_MV1, the
// code lists that the selection screens open for a code not on file, and the
// printer setup's lists of printers and ports. SHOPNTR and SHOPORT add,
// change and delete through their forms (UPD_PRN, UPDPORT); the others have
// none: Ins, Del, and Enter outside a lookup do nothing. Enter in a lookup
// (action code 4) picks, leaving the record in the list file's buffer and
// the action code 0.
#pragma once

#include <span>
#include <string_view>

#include "families/selection_list.h"
#include "rveld/family_names.h"

namespace dk::rveld {

// Every list of the reports program, in the order of the table.
std::span<const ListMember> RveldLists();
// The list named `name` ("SEL_TEAM"); nullptr if there is none.
const ListMember* FindRveldList(std::string_view name);

}  // namespace dk::rveld
