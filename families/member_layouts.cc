/*
 * Gathers every screen into one flat list: the menus, then each list directly followed by its
 * empty notice, then the forms, each group in the order of its span.
 */
#include "families/member_layouts.h"

#include <string>

#include "families/form_run.h"
#include "families/list_run.h"
#include "families/menu_engine.h"

namespace dk::families {

std::vector<NamedLayout> MemberLayouts(std::span<const menus::MenuDecl> menus,
                                       std::span<const ListMember> lists,
                                       std::span<const FormMember> forms) {
  std::vector<NamedLayout> layouts;
  for (const menus::MenuDecl& m : menus)
    layouts.push_back(Named("menu " + std::string(m.name), menus::MenuLayout(m)));
  for (const ListMember& l : lists) {
    layouts.push_back(Named("list " + std::string(l.name), ListLayout(l)));
    // Only a list that declares a notice adds a second entry, so a position in the result does not
    // give the member's position.
    if (!l.empty_notice.empty())
      layouts.push_back(Named("list " + std::string(l.name) + " notice", EmptyNoticeLayout(l)));
  }
  for (const FormMember& f : forms)
    layouts.push_back(Named("form " + std::string(f.name), FormLayout(f)));
  return layouts;
}

}  // namespace dk::families
