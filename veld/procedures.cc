#include "veld/procedures.h"

#include <array>

#include "veld/context.h"
#include "veld/housekeeping.h"
#include "veld/lists_forms.h"
#include "veld/members/inventory_rules.h"
#include "veld/members/veld_menus.h"
#include "veld/menu_host.h"

namespace dk::veld {
namespace {

constexpr std::array kProcedures = {
    ProcedureEntry{"FREBUILD", &Frebuild},
    ProcedureEntry{"DEL_PROC", &DelProc},
    ProcedureEntry{"UP_ONE", &UpOne},
    ProcedureEntry{"DOWN_ONE", &DownOne},
};

}  // namespace

std::span<const ProcedureEntry> Procedures() { return kProcedures; }

bool CallProcedure(VeldContext& ctx, std::string_view name) {
  if (RunListOrForm(ctx, name)) return true;
  if (const menus::MenuDecl* menu = FindVeldMenu(name)) {
    RunVeldMenu(ctx, *menu);
    return true;
  }
  for (const ProcedureEntry& entry : kProcedures) {
    if (entry.name == name) {
      entry.run(ctx);
      return true;
    }
  }
  return false;
}

}  // namespace dk::veld
