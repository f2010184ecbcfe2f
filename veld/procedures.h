// The procedures of the main program, reached by name.
//
// Menu tables name the procedure behind each item ("SEL_NAME"), lists and
// forms name the forms and lists they call; VeldContext::call (defined in
// procedures.cc) is the one place where a name becomes code: one lookup in
// VeldNames, which holds every selection list and entry form of their
// tables (members/lists.h, members/forms.h), every menu of the menu table
// (run by the menu engine) and every plain procedure below, each name once.
#pragma once

#include <span>
#include <string_view>

#include "families/name_registry.h"

namespace dk::veld {

class VeldContext;

using Procedure = void (*)(VeldContext&);

struct ProcedureEntry {
  std::string_view name;  // "FREBUILD"
  Procedure run;
};

// The procedures that exist, by name.
std::span<const ProcedureEntry> Procedures();

// Every name of the main program, from its tables.
const families::NameRegistry& VeldNames();

}  // namespace dk::veld
