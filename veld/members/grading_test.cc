// Key scripts of the graders' code table and the grading of a copy, with
// what they leave in GRADERS.DAT and GRADED.DAT.
#include <gtest/gtest.h>

#include <string>

#include "data/grade_scale.h"
#include "runtime/testing/status_check.h"
#include "veld/members/forms.h"
#include "veld/members/lists_forms_fixture.h"

using dk::testing::IsOk;

namespace dk::veld {
namespace {

class Grading : public ListsFormsTest {
 protected:
  Grading() {
    for (std::string_view code : {"MT", "EX"})
      build.Add(ctx().CON, [&](ConditRecord& r) { r.CODE = code; });
  }
  std::string Message(std::string_view form) {
    const FormMember* f = FindForm(form);
    return term.rows[f->msg_row].substr(f->msg_col - 1, 30);
  }
  // Types a grader into the grader form, field by field, up to the grades
  // when `conds` is blank; the two long fields are left with Tab.
  void TypeGrader(std::string_view code, std::string_view grades, std::string_view conds) {
    term.type_text(code);
    term.type(key::kEnter);
    term.type_text("A GRADER");
    term.type(key::kEnter);
    term.type_text(grades);
    term.type(key::kTab);
    if (conds.empty()) return;
    term.type({'Y', key::kEnter});
    term.type_text("PRISTINE");
    term.type({key::kEnter, key::kEnter});
    term.type_text("10");
    term.type(key::kEnter);
    term.type_text(conds);
    term.type(key::kTab);
  }
  Status GetGrader(std::string_view code) {
    ctx().GRS.clear(0);
    ctx().GRS->CODE = code;
    return ctx().GRS.get(GRS::GRS_KEY);
  }
};

TEST_F(Grading, AGraderIsAddedFromSetUpWithAScaleLongerThanARow) {
  // 62 characters: the last grade goes on to the second line.
  const std::string grades = "0 0.5 1 1.5 2 2.5 3 3.5 4 4.5 5 5.5 6 6.5 7 7.5 8 8.5 9 9.5 10";
  TypeGrader("hga", grades, "10=mt 9.5=ex");
  Run("SET_GRADER");  // empty: its form opens at once
  ASSERT_TRUE(IsOk(GetGrader("HGA"))) << term.last_screen;
  const GradersRecord& g = ctx().GRS.rec();
  EXPECT_EQ(ParseScale(g.GRADES.text()), ParseScale(grades));
  EXPECT_TRUE(GivesGrade(g, 100));
  EXPECT_EQ(g.SUBGRADES.str(), "Y");
  EXPECT_EQ(g.LABELS.str(), "PRISTINE");
  EXPECT_EQ(g.CERTDIGITS.scaled(), 10);
  EXPECT_EQ(g.CONDS.str(), "10=MT 9.5=EX");
  EXPECT_EQ(Shown("SET_GRADER"), (std::vector<std::string>{"HGA"}));
}

TEST_F(Grading, AScaleOrConditionsThatDoNotReadAreRefused) {
  struct Case {
    std::string_view grades, conds, message;
  };
  const Case cases[] = {
      {"1 2 TWO", "", "NOT A GRADE: TWO"},
      {"1 2 2", "", "NOT A GRADE: 2"},
      {"1 2 12", "", "NOT A GRADE: 12"},
      {"", "", "LIST THE GRADES IT GIVES"},
      {"9 10", "9MT", "TYPE GRADE=CODE, NOT 9MT"},
      {"9 10", "9.5=MT", "IT GIVES NO 9.5"},
      {"9 10", "10=ZZ", "NO CONDITION ZZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.grades) + " / " + std::string(c.conds));
    term.last_screen.clear();
    const int beeps = term.beeps();
    TypeGrader("XYZ", c.grades, c.conds);
    ctx().action = action::kAdd;
    ctx().GRS.clear(0);
    RunForm(ctx(), *FindForm("ENT_GRADER"));
    EXPECT_EQ(Message("ENT_GRADER"), CentredMessage(c.message));
    EXPECT_EQ(term.beeps(), beeps + 1);
    EXPECT_EQ(ctx().GRS.records(), 0);
  }
}

}  // namespace
}  // namespace dk::veld
