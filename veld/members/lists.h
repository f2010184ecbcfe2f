// The table of every selection list of the program.
#pragma once

#include <span>
#include <string_view>

#include "veld/family_names.h"

namespace dk::veld {

// Every list, in the order of the table.
std::span<const ListMember> Lists();
// The list named `name` ("SEL_NAME"); nullptr if there is none.
const ListMember* FindList(std::string_view name);

}  // namespace dk::veld
