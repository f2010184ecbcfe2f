/*
 * Turns a name from the menu, list and form tables into running code. VeldNames gathers the tables
 * into one registry, where an entry holds a kind and a position in the table of that kind;
 * VeldContext::call looks the name up, picks the table by kind and runs the element at that
 * position. The registry is filled once and then reused, so the tables must keep their order while
 * the program runs.
 */
#include "veld/procedures.h"

#include <array>

#include "veld/context.h"
#include "veld/family_names.h"
#include "veld/housekeeping.h"
#include "veld/members/chart_rules.h"
#include "veld/members/forms.h"
#include "veld/members/grading_rules.h"
#include "veld/members/inventory_rules.h"
#include "veld/members/lists.h"
#include "veld/members/sale_rules.h"
#include "veld/members/set_rules.h"
#include "veld/members/veld_menus.h"
#include "veld/members/want_rules.h"
#include "veld/menu_host.h"

namespace dk::veld {
namespace {

// The lambdas capture nothing, so they convert to the plain function pointer that Procedure asks
// for.
constexpr std::array kProcedures = {
    ProcedureEntry{"FREBUILD", &Frebuild},
    ProcedureEntry{"DEL_PROC", &DelProc},
    ProcedureEntry{"UP_ONE", [](VeldContext& ctx) { UpOne(ctx); }},
    ProcedureEntry{"DOWN_ONE", [](VeldContext& ctx) { DownOne(ctx); }},
    ProcedureEntry{"ADD_SET_COPY", [](VeldContext& ctx) { AddSetCopy(ctx); }},
    ProcedureEntry{"GRADE_COPY", [](VeldContext& ctx) { GradeCopy(ctx); }},
    ProcedureEntry{"WANT_CARD", [](VeldContext& ctx) { WantCard(ctx); }},
    ProcedureEntry{"WANT_PLAYER", [](VeldContext& ctx) { WantPlayer(ctx); }},
    ProcedureEntry{"WANT_SET", [](VeldContext& ctx) { WantSet(ctx); }},
    ProcedureEntry{"LEAVE_COPY", [](VeldContext& ctx) { LeaveCopy(ctx); }},
    ProcedureEntry{"CHART_COPY", [](VeldContext& ctx) { ChartCopy(ctx); }},
    ProcedureEntry{"CHART_CARD", [](VeldContext& ctx) { ChartCard(ctx); }},
};

}  // namespace

std::span<const ProcedureEntry> Procedures() { return kProcedures; }

const NameRegistry& VeldNames() {
  // Built on the first call and kept until the program ends, so the entry pointers that find
  // returns stay valid.
  static const NameRegistry names = [] {
    NameRegistry all;
    all.add_all(NameKind::kList, Lists());
    all.add_all(NameKind::kForm, Forms());
    all.add_all(NameKind::kMenu, VeldMenus());
    all.add_all(NameKind::kProcedure, Procedures());
    return all;
  }();
  return names;
}

// True means that the name was found and its code has run, not that the work succeeded; an unknown
// name gives false and runs nothing.
bool VeldContext::call(std::string_view name) {
  const NameRegistry::Entry* entry = VeldNames().find(name);
  if (entry == nullptr) return false;
  switch (entry->kind) {
    case NameKind::kList:
      RunList(*this, Lists()[entry->index]);
      return true;
    case NameKind::kForm:
      RunForm(*this, Forms()[entry->index]);
      return true;
    case NameKind::kMenu:
      RunVeldMenu(*this, VeldMenus()[entry->index]);
      return true;
    case NameKind::kProcedure:
      // For example, "FREBUILD" stands first in kProcedures, so its index 0 runs Frebuild.
      kProcedures[entry->index].run(*this);
      return true;
    case NameKind::kReport:
      break;  // the main program has no reports of its own
  }
  return false;
}

}  // namespace dk::veld
