// The menus of the reports program, one MenuDecl each, and how they run.
//
// Every item of these menus calls a procedure by name: another of these
// menus, a report (RveldContext::call_report) or the printer setup
// (PR_SETUP). RveldContext::call, defined with the menus, turns a name
// into code: one lookup in RveldNames, then the injected report caller
// for a name it does not hold.
// The choice value of the menu worked last stays in ctx.choice, so a report
// called from many items of one menu learns which item it was.
#pragma once

#include <span>
#include <string_view>

#include "families/menu_decl.h"
#include "families/name_registry.h"

namespace dk::rveld {

class RveldContext;

// REP_MENU, STA_MENU, INV_MENU, PI_MENU, CS_MENU, MAR_MENU, AUTO_MENU,
// PR_ITSLD, SLDC_MENU, SEL_MVSORT, SEL_MVSORT2.
std::span<const menus::MenuDecl> RveldMenus();

// The menu of that name; nullptr when there is none.
const menus::MenuDecl* FindRveldMenu(std::string_view name);

// Works `menu` on the context's screen.
void RunRveldMenu(RveldContext& ctx, const menus::MenuDecl& menu);

// Every name of the reports program but its reports (which main.cc injects
// through RveldContext::call_report): its lists, forms, menus and plain
// procedures (PR_SETUP, SELPRINTER).
const families::NameRegistry& RveldNames();

}  // namespace dk::rveld
