// The table of every entry form of the program.
#pragma once

#include <span>
#include <string_view>

#include "veld/family_names.h"

namespace dk::veld {

// Every form, in the order of the table.
std::span<const FormMember> Forms();
// The form named `name` ("ENT_NAME"); nullptr if there is none.
const FormMember* FindForm(std::string_view name);

}  // namespace dk::veld
