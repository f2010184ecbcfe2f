// The rules that the grader form ENT_GRADER adds to the entry form family.
#pragma once

#include "veld/family_names.h"

namespace dk::veld {

// ENT_GRADER: the grades are a list of grades of 0 to 10 with one decimal
// at most, none twice; the conditions are "grade=code" pairs whose grade
// the grader gives and whose code is in the condition table.
extern const FormHooks kGraderRules;

}  // namespace dk::veld
