/*
 * Gathers the layouts into one vector: the menus, lists and forms go in together first, then the
 * routing, viewer and note parts are moved in behind them, in that order.
 */
#include "rveld/layouts.h"

#include "families/member_layouts.h"
#include "families/note.h"
#include "rveld/family_names.h"
#include "rveld/forms.h"
#include "rveld/lists.h"
#include "rveld/routing.h"
#include "rveld/rveld_menus.h"
#include "rveld/viewer.h"

namespace dk::rveld {

std::vector<NamedLayout> RveldLayouts() {
  std::vector<NamedLayout> layouts =
      MemberLayouts(RveldMenus(), RveldLists(), RveldForms());
  for (auto part : {RoutingLayouts, ViewerLayouts, NoteLayouts})
    for (NamedLayout& named : part()) layouts.push_back(std::move(named));
  return layouts;
}

}  // namespace dk::rveld
