/*
 * Compares the rules of a selection screen with the fields of its layout, pairing the two by
 * position, and returns the disagreements as text instead of stopping at the first. CheckedVar
 * ties a check to the one value it may work on, and the walk over the fields uses it to catch a
 * check placed on another value. The screen is only read, so nothing has to be set up or undone
 * around a call.
 */
#include "rveld/reports/selection_table.h"

namespace dk::rveld {
namespace {

// The value a check works on; kNone: any (kNone, kLookup, which IsCode
// covers).
Var CheckedVar(Check check) {
  switch (check) {
    case Check::kYear:
    case Check::kStatsYear:
      return Var::kYear;
    case Check::kBatsThrows:
      return Var::kBatsThrows;
    case Check::kLetter:
      return Var::kCompany;
    case Check::kNone:
    case Check::kLookup:
      break;
  }
  return Var::kNone;
}

}  // namespace

std::vector<std::string> SelectionFaults(const SelectionScreen& screen) {
  std::vector<std::string> faults;
  const std::span<const FieldLayout> fields = screen.layout.fields;
  if (screen.roles.size() != fields.size())
    faults.push_back(std::string(screen.name) + ": " + std::to_string(fields.size()) + " fields, " +
                     std::to_string(screen.roles.size()) + " rules");
  // A difference in length does not end the work: the second bound keeps the index inside the
  // shorter list, so 4 fields with 3 rules still have fields 1 to 3 checked.
  for (size_t k = 0; k < fields.size() && k < screen.roles.size(); ++k) {
    const SelectionField& rule = screen.roles[k];
    const std::string field = std::string(screen.name) + " field " + std::to_string(k + 1) + ": ";
    if (fields[k].kind == FieldKind::kHidden) {
      if (rule.var != Var::kNone || rule.check != Check::kNone)
        faults.push_back(field + "a hidden field with a rule");
      // The tests below are for entry fields; without this a correct hidden field would be
      // reported as editing nothing.
      continue;
    }
    if (rule.var == Var::kNone) faults.push_back(field + "edits no selection value");
    if (IsCode(rule.var) && (rule.check != Check::kLookup || rule.lookup == nullptr))
      faults.push_back(field + "a code without its lookup");
    if (IsCode(rule.var) && fields[k].kind != FieldKind::kText)
      faults.push_back(field + "a code on a field that takes no text");
    if (rule.check == Check::kLookup && !IsCode(rule.var))
      faults.push_back(field + "a lookup on a value that is no code");
    if (rule.check == Check::kLookup && rule.lookup == nullptr)
      faults.push_back(field + "a lookup that names no code file");
    // kYear on kTop compares kYear with kTop and is a fault, while kNone and kLookup give kNone
    // and pass.
    if (Var checked = CheckedVar(rule.check); checked != Var::kNone && checked != rule.var)
      faults.push_back(field + "a check on another value");
  }
  return faults;
}

}  // namespace dk::rveld
