// The menus of the main program, one MenuDecl each.
#pragma once

#include <span>
#include <string_view>

#include "families/menu_decl.h"

namespace dk::veld {

// Every menu of the main program: MAINMENU, PLA_MENU, VALUE_MENU,
// SOLD_MENU, STATS, SET_UP, MODEM, HELP_TOOLS.
std::span<const menus::MenuDecl> VeldMenus();

// The menu of that name; nullptr when there is none.
const menus::MenuDecl* FindVeldMenu(std::string_view name);

}  // namespace dk::veld
