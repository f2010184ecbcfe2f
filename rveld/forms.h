// The entry forms of the reports program: the printer setup's printer form
// (two pages, UPD_PRN and UPD_PRN2) and port form (UPDPORT). Each works on
// the record in its file's buffer with the action code (1 add, 2 change,
// 3 delete), guards a change or delete against other stations, and leaves
// the action code 0 once the record was written. Every control string field
// is checked and normalized when left ("27 69" is stored as "027 069", with
// its control bytes and their number); a text that is no list of byte
// values beeps and is edited again. A written add or change of page 1 goes
// on to page 2 for the same record; page 1 is stored first.
#pragma once

#include <span>
#include <string_view>

#include "families/entry_form.h"
#include "rveld/family_names.h"

namespace dk::rveld {

// Every form of the reports program, in the order of the table.
std::span<const FormMember> RveldForms();
// The form named `name` ("UPDPORT"); nullptr if there is none.
const FormMember* FindRveldForm(std::string_view name);

}  // namespace dk::rveld
