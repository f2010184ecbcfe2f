/*
 * Turns a name into a run. Once a lookup matches, its member runs to the end before call returns
 * true and later tables are not asked, so a name found in two tables reaches only the earlier one.
 */
#include "veld/procedures.h"

#include <array>

#include "veld/context.h"
#include "veld/family_names.h"
#include "veld/housekeeping.h"
#include "veld/members/forms.h"
#include "veld/members/inventory_rules.h"
#include "veld/members/lists.h"
#include "veld/members/set_rules.h"
#include "veld/members/veld_menus.h"
#include "veld/menu_host.h"

namespace dk::veld {
namespace {

// The captureless lambdas convert to the plain pointer type Procedure and would discard any result
// of the call they wrap.
constexpr std::array kProcedures = {
    ProcedureEntry{"FREBUILD", &Frebuild},
    ProcedureEntry{"DEL_PROC", &DelProc},
    ProcedureEntry{"UP_ONE", [](VeldContext& ctx) { UpOne(ctx); }},
    ProcedureEntry{"DOWN_ONE", [](VeldContext& ctx) { DownOne(ctx); }},
    ProcedureEntry{"ADD_SET_COPY", [](VeldContext& ctx) { AddSetCopy(ctx); }},
};

}  // namespace

std::span<const ProcedureEntry> Procedures() { return kProcedures; }

bool VeldContext::call(std::string_view name) {
  if (const ListMember* list = FindList(name)) {
    RunList(*this, *list);
    return true;
  }
  if (const FormMember* form = FindForm(name)) {
    RunForm(*this, *form);
    return true;
  }
  if (const menus::MenuDecl* menu = FindVeldMenu(name)) {
    RunVeldMenu(*this, *menu);
    return true;
  }
  for (const ProcedureEntry& entry : kProcedures) {
    // The registry matches exactly, case included: "up_one" does not run UP_ONE.
    if (entry.name == name) {
      entry.run(*this);
      return true;
    }
  }
  return false;
}

}  // namespace dk::veld
