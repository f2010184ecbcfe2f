/*
 * Gathers the program's screen layouts into one vector. The menu, list and form tables go through
 * the family engine first, then each provider's layouts are appended in the order written.
 */
#include "veld/layouts.h"

#include "families/member_layouts.h"
#include "families/note.h"
#include "families/value_chart_window.h"
#include "veld/housekeeping.h"
#include "veld/members/forms.h"
#include "veld/members/inventory_rules.h"
#include "veld/members/lists.h"
#include "veld/members/player_rules.h"
#include "veld/members/sale_rules.h"
#include "veld/members/team_rules.h"
#include "veld/members/veld_menus.h"
#include "veld/run_program.h"
#include "veld/search_window.h"
#include "veld/startup.h"

namespace dk::veld {

std::vector<NamedLayout> VeldLayouts() {
  std::vector<NamedLayout> layouts = families::MemberLayouts(VeldMenus(), Lists(), Forms());
  // The braced list deduces a single function pointer type, so a provider added here must have the
  // same signature as the others.
  for (auto part : {StartupLayouts, RunProgramLayouts, HousekeepingLayouts, PlayerRulesLayouts,
                    SaleRulesLayouts, TeamRulesLayouts, InventoryRulesLayouts,
                    SearchWindowLayouts, families::NoteLayouts, families::ValueChartLayouts})
    for (NamedLayout& named : part()) layouts.push_back(std::move(named));
  return layouts;
}

}  // namespace dk::veld
