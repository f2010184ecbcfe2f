// The procedures of the main program, reached by name.
//
// Menu tables name the procedure behind each item ("SEL_NAME"); this is the
// one place where a name becomes code. A name is one of: a selection list
// or entry form of their tables (lists_forms.h), a menu of the menu table
// (run by the menu engine), or a plain procedure of the registry below.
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

// Runs the procedure `name`: a list or form, a menu, or a procedure of the
// table above, in that order. Returns false, doing nothing, when none has
// that name.
bool CallProcedure(VeldContext& ctx, std::string_view name);

}  // namespace dk::veld
