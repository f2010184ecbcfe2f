// The screens of a program's members, for the walk of every layout: each
// as its family's engine builds it from the member's declared data.
#pragma once

#include <span>
#include <vector>

#include "families/entry_form.h"
#include "families/menu_decl.h"
#include "families/selection_list.h"
#include "runtime/screen/owned_layout.h"

namespace dk::families {

// One layout per menu ("menu MAINMENU"), list ("list SEL_NAME"), list's
// empty notice ("list SEL_CARD notice") and form ("form ENT_NAME").
std::vector<NamedLayout> MemberLayouts(std::span<const menus::MenuDecl> menus,
                                       std::span<const ListMember> lists,
                                       std::span<const FormMember> forms);

}  // namespace dk::families
