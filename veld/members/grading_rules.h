// The grade of a copy in a grader's holder (a slab): F6 of the copies
// list opens its grading form ENT_GRADE, and the list shows each copy's
// grade beside its row.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/record/status.h"
#include "veld/family_names.h"

namespace dk::veld {

// "A SLAB IS ONE COPY: SPLIT THE LINE": a line of more than one copy
// takes no grade.
inline constexpr std::string_view kSlabIsOneCopy = "A SLAB IS ONE COPY: SPLIT THE LINE";

// GRADE_COPY: the grading form of the copy in INVENTR.DAT's buffer: its
// grade to change, or a new one (the grader of the slab entered last
// filled in). A line of more than one copy gets no new grade: the notice
// kSlabIsOneCopy says so. The buffers of the list below come back as they
// were.
void GradeCopy(ProgramContext& ctx);

// ENT_GRADE: the grader from GRADERS.DAT (blank on a change: the grade is
// deleted), a grade the grader gives, subgrades by 0.5 asked only of a
// grader that gives them, labels and qualifiers of the grader, and a
// certificate of the grader's length that no other copy of the grader
// carries (the notice names that copy).
extern const FormHooks kGradingRules;

// The grade of copy `invunique` as the copies list shows it ("PSA 9",
// "BGS 9.5 BLACK"); "" for a copy with none.
Status SlabOfCopy(ProgramContext& ctx, int32_t invunique, std::string* text);

}  // namespace dk::veld
