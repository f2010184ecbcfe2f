/*
 * Finds what a name stands for by trying the list table, then the form table, and in CallByName
 * the procedures last, so a list hides a form or procedure of the same name.
 */
#include "veld/lists_forms.h"

#include "veld/families/form_run.h"
#include "veld/families/list_run.h"
#include "veld/members/forms.h"
#include "veld/members/lists.h"
#include "veld/procedures.h"

namespace dk::veld {

bool RunListOrForm(VeldContext& ctx, std::string_view name) {
  if (const ListMember* list = FindList(name)) {
    RunList(ctx, *list);
    return true;
  }
  if (const FormMember* form = FindForm(name)) {
    RunForm(ctx, *form);
    return true;
  }
  return false;
}

void CallByName(VeldContext& ctx, std::string_view name) {
  if (!RunListOrForm(ctx, name)) (void)CallProcedure(ctx, name);
}

}  // namespace dk::veld
