// The procedures of the main program, reached by name.
//
// Menu tables name the procedure behind each item ("SEL_NAME"), lists and
// forms name the forms and lists they call; VeldContext::call (defined in
// procedures.cc) is the one place where a name becomes code. A name is one
// of, in this order: a selection list or entry form of their tables
// (members/lists.h, members/forms.h), a menu of the menu table (run by the
// menu engine), or a plain procedure of the registry below.
#pragma once

#include <span>
#include <string_view>

namespace dk::veld {

class VeldContext;

using Procedure = void (*)(VeldContext&);

struct ProcedureEntry {
  std::string_view name;  // "FREBUILD"
  Procedure run;
};

// The procedures that exist, by name.
std::span<const ProcedureEntry> Procedures();

}  // namespace dk::veld
