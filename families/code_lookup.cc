/*
 * Tries a keyed read first, then falls back to the selection list.
 */
#include "families/code_lookup.h"

#include "families/program_context.h"

namespace dk::families {

LookupResult LookUpCode(ProgramContext& ctx, RecordFile& code_file, const KeyRef& key,
                        std::string_view list) {
  if (code_file.get(key).ok()) return LookupResult::kFound;
  int saved_action = ctx.action;
  ctx.action = action::kLookUp;
  (void)ctx.call(list);
  // A pick comes back as kDone in the action code, so it is read before the restore.
  bool picked = ctx.action == action::kDone;
  ctx.action = saved_action;
  return picked ? LookupResult::kPicked : LookupResult::kNotPicked;
}

}  // namespace dk::families
