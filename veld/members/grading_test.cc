// Key scripts of the graders' code table and the grading of a copy, with
// what they leave in GRADERS.DAT and GRADED.DAT.
#include <gtest/gtest.h>

#include <string>

#include "data/grade_scale.h"
#include "data/starting_records.h"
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

// ---- The grade of a copy: F6 of the copies list -----------------------------------------

constexpr int32_t kCard = 179;

// GRIFFEY's 1993 T 179 with three lines: G1 and G2 of one copy each, and a
// lot of three; the four starting graders. The player and the card are in
// their buffers, as the card list leaves them.
class SlabGrading : public Grading {
 protected:
  SlabGrading() {
    EXPECT_TRUE(IsOk(AddStartingRecords(ctx().GRS)));
    const int32_t player = AddPlayer("GRIFFEY", "KEN");
    build.AddCard({.UNIQUENUM = kCard, .NAMENUM = player, .YEAR = 1993, .MANUFACTURER = "T",
                   .CARDNUMB = 179});
    int32_t number = 0;
    for (auto [label, quantity] : {std::pair{"G1", 1}, {"G2", 1}, {"LOT", 3}})
      build.AddItem({.NAMENUM = player, .UNIQUENUM = kCard, .INVUNIQUE = ++number,
                     .LABEL = label, .COND = "MT", .QUANTITY = quantity});
    player_ = player;
  }
  // The copies list of the card with the keys typed so far.
  void RunCopies() { RunOfCard("DIS_QUANT", player_, kCard); }
  // The grade of copy `copy` in GRADED.DAT; false when it has none.
  bool Graded(int32_t copy) {
    ctx().GRD.clear(0);
    ctx().GRD->INVUNIQUE = copy;
    return ctx().GRD.get(GRD::GRD_KEY).ok();
  }
  void TypeSlab(std::string_view grader, std::string_view grade, std::string_view cert) {
    term.type(key::F(6));
    term.type_text(grader);
    term.type(key::kEnter);
    term.type_text(grade);
    term.type(key::kEnter);
    term.type_text(cert);
  }
  // The grade column of the copies list, row `row`.
  std::string GradeShown(int row) {
    const ListMember* m = FindList("DIS_QUANT");
    std::string s = term.rows[m->bar_row + row - 1].substr(62, 16);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  bool OnScreen(std::string_view text) {
    for (const std::string& row : term.rows)
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
  int32_t player_ = 0;
};

TEST_F(SlabGrading, ASlabIsEnteredWithGraderGradeAndCertificateAndShownBesideItsCopy) {
  TypeSlab("psa", "9", "12345678");
  term.type(key::kAccept);
  RunCopies();
  ASSERT_TRUE(Graded(1)) << term.last_screen;
  const GradedRecord& g = ctx().GRD.rec();
  EXPECT_EQ(g.GRADER.str(), "PSA");
  EXPECT_EQ(g.GRADE.scaled(), 90);
  EXPECT_EQ(g.CERT.str(), "12345678");
  EXPECT_EQ(GradeShown(1), "PSA 9");
  EXPECT_EQ(GradeShown(2), "");
  EXPECT_EQ(term.rows[7].substr(62, 5), "Grade");
}

TEST_F(SlabGrading, TheNextSlabStartsWithTheGraderOfTheLastAndTakesFewerKeys) {
  TypeSlab("psa", "9", "12345678");
  term.type(key::kAccept);
  RunCopies();
  // F6, Enter (PSA kept), 10, Enter, eight digits and the accept key: 13.
  term.last_screen.clear();
  term.type({key::kDown, key::F(6), key::kEnter, '1', '0', key::kEnter});
  term.type_text("87654321");
  term.type(key::kAccept);
  RunCopies();
  ASSERT_TRUE(Graded(2)) << term.last_screen;
  EXPECT_EQ(ctx().GRD->GRADER.str(), "PSA");
  EXPECT_EQ(ctx().GRD->GRADE.scaled(), 100);
  EXPECT_EQ(GradeShown(2), "PSA 10");
}

TEST_F(SlabGrading, WhatTheGraderDoesNotGiveIsRefusedWithItsMessage) {
  struct Case {
    std::string_view grader, grade, cert, label, message;
  };
  // Each script stops at the field refused; what follows it is not typed.
  const Case cases[] = {
      {"PSA", "9.5", "", "", "PSA GIVES NO 9.5"},
      {"PSA", "9.3", "", "", "PSA GIVES NO 9.3"},
      {"BGS", "0", "", "", "BGS GIVES NO AUTH"},
      {"PSA", "9", "1234567", "", "CERT HAS 8 DIGITS"},
      {"PSA", "9", "1234567A", "", "CERT TAKES DIGITS ONLY"},
      {"PSA", "9", "", "", "A SLAB NEEDS ITS CERT NUMBER"},
      {"PSA", "9", "12345678", "GOLD", "PSA HAS NO LABEL GOLD"},
      {"BGS", "9.5", "1234567890", "GOLD", "BGS HAS NO LABEL GOLD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.grader) + " " + std::string(c.grade) + " " + std::string(c.cert));
    term.last_screen.clear();
    const int beeps = term.beeps();
    TypeSlab(c.grader, c.grade, c.cert);
    if (!c.label.empty() || c.message.starts_with("CERT") || c.message.starts_with("A SLAB"))
      term.type(key::kEnter);
    if (!c.label.empty()) {
      term.type_text(c.label);
      term.type(key::kEnter);
    }
    RunCopies();
    EXPECT_EQ(Message("ENT_GRADE"), CentredMessage(c.message));
    EXPECT_EQ(term.beeps(), beeps + 1);
    EXPECT_EQ(ctx().GRD.records(), 0);
  }
}

TEST_F(SlabGrading, SubgradesAreAskedOnlyOfAGraderThatGivesThemAndGoByHalves) {
  // BGS gives subgrades: 9.3 for centering is refused.
  TypeSlab("BGS", "9.5", "1234567890");
  term.type({key::kEnter, key::kEnter, key::kEnter});  // label, qualifier blank
  term.type_text("9.3");
  term.type(key::kEnter);
  RunCopies();
  EXPECT_EQ(Message("ENT_GRADE"), CentredMessage("SUBGRADES GO BY 0.5 TO 10"));
  // PSA gives none: after the qualifier the cursor stands on the autograph
  // grade, which takes the 9 typed there.
  term.last_screen.clear();
  TypeSlab("PSA", "8", "11112222");
  term.type({key::kEnter, key::kEnter, key::kEnter, '9', key::kAccept});
  RunCopies();
  ASSERT_TRUE(Graded(1)) << term.last_screen;
  EXPECT_EQ(ctx().GRD->AUTOGRADE.scaled(), 9);
  EXPECT_EQ(ctx().GRD->SUBCENTER.scaled(), 0);
}

TEST_F(SlabGrading, ARepeatedCertificateNamesTheCopyThatCarriesIt) {
  TypeSlab("PSA", "9", "12345678");
  term.type(key::kAccept);
  RunCopies();
  ASSERT_TRUE(Graded(1));
  // The same number on G2 at PSA: refused, the notice names G1. The script
  // ends on the notice.
  term.last_screen.clear();
  term.type(key::kDown);
  TypeSlab("PSA", "8", "12345678");
  term.type(key::kEnter);
  RunCopies();
  EXPECT_TRUE(OnScreen("CERT 12345678 IS ON 1993 T 179 GRIFFEY, LINE G1")) << term.last_screen;
  EXPECT_FALSE(Graded(2));
  // At another grader the number is free.
  term.last_screen.clear();
  term.type({key::kDown, key::F(6), 'S', 'G', 'C', key::kEnter, '8', key::kEnter});
  term.type_text("0012345678");
  term.type(key::kAccept);
  RunCopies();
  EXPECT_TRUE(Graded(2)) << term.last_screen;
  // Its own certificate is no repeat when the slab is changed.
  term.last_screen.clear();
  term.type({key::F(6), key::kEnter, '1', '0', key::kAccept});
  RunCopies();
  ASSERT_TRUE(Graded(1)) << term.last_screen;
  EXPECT_EQ(ctx().GRD->GRADE.scaled(), 100);
}

TEST_F(SlabGrading, ALineOfSeveralCopiesTakesNoGrade) {
  term.type({key::kDown, key::kDown, key::F(6)});
  RunCopies();
  EXPECT_TRUE(OnScreen("A SLAB IS ONE COPY: SPLIT THE LINE")) << term.last_screen;
  EXPECT_EQ(ctx().GRD.records(), 0);
}

TEST_F(SlabGrading, BlankingTheGraderOfASlabDeletesItsGradeOnceConfirmed) {
  TypeSlab("PSA", "9", "12345678");
  term.type(key::kAccept);
  RunCopies();
  ASSERT_TRUE(Graded(1));
  // Esc at "Press Enter to Delete" keeps it.
  term.last_screen.clear();
  term.type({key::F(6), ' ', key::kEnter});
  RunCopies();
  EXPECT_EQ(Message("ENT_GRADE"), CentredMessage("Press Enter to Delete"));
  term.last_screen.clear();
  term.type({key::F(6), ' ', key::kEnter, key::kEsc});
  RunCopies();
  EXPECT_TRUE(Graded(1));
  term.last_screen.clear();
  term.type({key::F(6), ' ', key::kEnter, key::kEnter});
  RunCopies();
  EXPECT_FALSE(Graded(1));
  EXPECT_EQ(GradeShown(1), "");
  EXPECT_EQ(ctx().INV.records(), 3) << "the copy stays";
}

TEST_F(SlabGrading, ASlabsLineKeepsOneCopy) {
  TypeSlab("PSA", "9", "12345678");
  term.type(key::kAccept);
  RunCopies();
  ASSERT_TRUE(Graded(1));
  auto quantity = [&] {
    ctx().INV.clear(0);
    ctx().INV->INVUNIQUE = 1;
    EXPECT_TRUE(IsOk(ctx().INV.get(INV::INV_KEY2)));
    return ctx().INV->QUANTITY.get();
  };
  // F4: the note, and the quantity as it was.
  term.last_screen.clear();
  term.type(key::F(4));
  RunCopies();
  EXPECT_TRUE(OnScreen("A SLAB IS ONE COPY: SPLIT THE LINE")) << term.last_screen;
  EXPECT_EQ(quantity(), 1);
  // The item form: a quantity of 2 is refused.
  term.last_screen.clear();
  term.type({key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter, '2', key::kEnter});
  term.type(key::kEnter);  // the note read
  RunCopies();
  EXPECT_EQ(Message("ENT_QUANT"), CentredMessage("A SLAB IS ONE COPY"));
  EXPECT_EQ(quantity(), 1);
}

TEST_F(SlabGrading, F6OfTheItemFormGradesTheCopyItChanges) {
  // Enter on G1 opens its item form; F6 there, the slab, and Esc out.
  term.type(key::kEnter);
  TypeSlab("PSA", "9", "12345678");
  term.type({key::kAccept, key::kEsc});
  RunCopies();
  ASSERT_TRUE(Graded(1)) << term.last_screen;
  EXPECT_EQ(ctx().GRD->CERT.str(), "12345678");
  // A copy being added is not on file yet: F6 beeps and grades nothing.
  term.last_screen.clear();
  const int beeps = term.beeps();
  term.type({key::kIns, key::F(6)});
  RunCopies();
  EXPECT_EQ(term.beeps(), beeps + 1);
  EXPECT_EQ(Message("ENT_QUANT"), CentredMessage("Record will be Added"));
  EXPECT_EQ(ctx().GRD.records(), 1);
}

// A scanner types the certificate and Enter faster than any hand: every
// digit is kept.
TEST_F(SlabGrading, AScannedCertificateKeepsEveryDigit) {
  term.type({key::F(6), 'B', 'G', 'S', key::kEnter, '9', key::kEnter});
  term.type_text("0123456789");
  term.type({key::kEnter, key::kAccept});
  RunCopies();
  ASSERT_TRUE(Graded(1)) << term.last_screen;
  EXPECT_EQ(ctx().GRD->CERT.str(), "0123456789");
}

}  // namespace
}  // namespace dk::veld
