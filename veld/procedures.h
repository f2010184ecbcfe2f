// The procedures of the main program, reached by name.
//
// Menu tables name the procedure behind each item ("SEL_NAME"); this is the
// one place where a name becomes code. A name is one of: a menu of the menu
// table (run by the menu engine), a procedure of the registry, a procedure
// of a library built on this one (the context's resolver), or a
// placeholder for a procedure that is not built yet, which returns at once.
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

// PLACEHOLDERS: names of the lists and forms that later work provides. Until
// then, calling one returns at once and changes nothing.
std::span<const std::string_view> PlaceholderProcedures();

// Runs the procedure `name`: a menu, a procedure of the table above, one
// that ctx.more_procedures runs, or a placeholder, in that order. Returns
// false, doing nothing, when none has that name.
bool CallProcedure(VeldContext& ctx, std::string_view name);

}  // namespace dk::veld
