/*
 * Checks the grader form's grades and conditions from a hook that gets a field number. Each check
 * parses text in the GRS record and fails on that field; conditions must also match that record's
 * grades and the CON table.
 */
#include "veld/members/grader_rules.h"

#include <string>

#include "data/grade_scale.h"

namespace dk::veld {
namespace {

void CheckGrades(ProgramContext& ctx, FormRun& run, int n) {
  std::string bad;
  std::optional<std::vector<int>> scale = ParseScale(ctx.GRS->GRADES.text(), &bad);
  // No value means text that did not parse, quoted from bad; an empty list parses but is refused
  // too.
  if (!scale)
    run.fail("NOT A GRADE: " + bad, n);
  else if (scale->empty())
    run.fail("LIST THE GRADES IT GIVES", n);
}

void CheckConditions(ProgramContext& ctx, FormRun& run, int n) {
  std::string bad;
  std::optional<std::vector<GradeCondition>> pairs = ParseConditions(ctx.GRS->CONDS.text(), &bad);
  if (!pairs) {
    run.fail("TYPE GRADE=CODE, NOT " + bad, n);
    return;
  }
  // Zero pairs pass; the first bad pair ends the check.
  for (const GradeCondition& pair : *pairs) {
    if (!GivesGrade(ctx.GRS.rec(), pair.tenths)) {
      run.fail("IT GIVES NO " + GradeText(pair.tenths), n);
      return;
    }
    // The lookup key goes through CON's own buffer, overwriting the record held there.
    ctx.CON.clear(0);
    ctx.CON->CODE = pair.code;
    Status st = ctx.CON.get(CON::CON_KEY);
    if (!st.ok()) {
      run.fail(st.is(ErrorCode::kNotFound) ? "NO CONDITION " + pair.code
                                           : std::string(ctx.CON.decl().label) + st.text(),
               n);
      return;
    }
  }
}

void GraderAfterField(ProgramContext& ctx, FormRun& run, int n) {
  if (n == run.member().field_number("GRS:GRADES")) CheckGrades(ctx, run, n);
  if (n == run.member().field_number("GRS:CONDS")) CheckConditions(ctx, run, n);
}

}  // namespace

const FormHooks kGraderRules{.after_field = &GraderAfterField};

}  // namespace dk::veld
