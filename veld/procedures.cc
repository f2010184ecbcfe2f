#include "veld/procedures.h"

#include <array>

#include "veld/context.h"
#include "veld/housekeeping.h"
#include "veld/lists_forms.h"
#include "veld/menu_host.h"
#include "veld/members/veld_menus.h"

namespace dk::veld {
namespace {

constexpr std::array kProcedures = {
    ProcedureEntry{"FREBUILD", &Frebuild},
    ProcedureEntry{"DEL_PROC", &DelProc},
};

// PLACEHOLDERS until the selection lists and entry forms are built.
constexpr std::array<std::string_view, 25> kPlaceholders = {
    // Main menu.
    "AUTOGR", "QUANTUPD", "MEMBIL", "COMP_SET", "PR_GUIDE",
    // Player menu, value menu, items sold menu, statistics menu.
    "SEL_NAME", "SEL_CARD", "VAL_PER", "VAL_MAR", "SEL_CARDSOLD", "SEL_CSSOLD", "SEL_MEMSOLD",
    "SEL_PGSOLD", "PITCH_STAT", "OTH_STAT",
    // Set-up menu: the code tables.
    "TEAMS", "COM_SET", "SET_CARD", "SUB_SET", "SET_ABR", "POSITION", "STATES", "SET_STOLOC",
    "ROOKIES", "DEFECTS",
};

}  // namespace

std::span<const ProcedureEntry> Procedures() { return kProcedures; }

std::span<const std::string_view> PlaceholderProcedures() { return kPlaceholders; }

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
  if (ctx.more_procedures != nullptr && ctx.more_procedures(ctx, name)) return true;
  for (std::string_view placeholder : kPlaceholders)
    if (placeholder == name) return true;
  return false;
}

}  // namespace dk::veld
