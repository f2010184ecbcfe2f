// Graded copies: GRADERS.DAT, the grading companies with their scales (a
// code table the collector keeps), and GRADED.DAT, one record per graded
// copy (a slab), tied to its inventory item. A slab is one copy: its item
// holds a quantity of 1.
#pragma once

#include <span>
#include <string_view>

#include "data/record_decl.h"

namespace dk {

// ---- GRADERS.DAT ---------------------------------------------------------------
// One record per grading company. GRADES lists the grades it gives as
// numbers separated by blanks ("1 1.5 2 ... 10"), 0 standing for
// "authentic", not graded; CONDS maps grades to the condition each counts
// as in the value reports, as "grade=code" pairs separated by blanks
// ("10=GM 9=MT"). Both are the collector's to change as graders change
// their scales.

struct GradersRecord {
  String<4> CODE;            // the code: "PSA"
  String<30> NAME;           // the company's name
  String<120> GRADES;        // the grades given
  String<1> SUBGRADES;       // "Y" it gives the four subgrades, "N" not
  String<40> LABELS;         // its labels, separated by blanks: "PRISTINE BLACK"
  String<30> QUALIFIERS;     // its qualifiers, separated by blanks: "OC ST PD"
  Decimal<2, 0> CERTDIGITS;  // digits of its certificate numbers; 0 any number
  String<160> CONDS;         // per grade, the CON:CODE it counts as

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(GradersRecord) == 387);
static_assert(offsetof(GradersRecord, CODE) == 0);
static_assert(offsetof(GradersRecord, NAME) == 4);
static_assert(offsetof(GradersRecord, GRADES) == 34);
static_assert(offsetof(GradersRecord, SUBGRADES) == 154);
static_assert(offsetof(GradersRecord, LABELS) == 155);
static_assert(offsetof(GradersRecord, QUALIFIERS) == 195);
static_assert(offsetof(GradersRecord, CERTDIGITS) == 225);
static_assert(offsetof(GradersRecord, CONDS) == 227);

inline constexpr FieldDecl kGradersFields[] = {
    DK_FIELD(GradersRecord, CODE),       DK_FIELD(GradersRecord, NAME),
    DK_FIELD(GradersRecord, GRADES),     DK_FIELD(GradersRecord, SUBGRADES),
    DK_FIELD(GradersRecord, LABELS),     DK_FIELD(GradersRecord, QUALIFIERS),
    DK_FIELD(GradersRecord, CERTDIGITS), DK_FIELD(GradersRecord, CONDS),
};

// clang-format off
inline constexpr KeyDecl kGradersKeys[] = {
    {.name = "GRS_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"CODE"}, .length = 4},
};
// clang-format on

inline constexpr FileDecl kGradersDecl{
    .file_name = "GRADERS.DAT",
    .prefix = "GRS",
    .label = "GRADERS: ",
    .record_size = 387,
    .fields = kGradersFields,
    .keys = kGradersKeys,
    .memo = {},
};
constexpr const FileDecl& GradersRecord::decl() { return kGradersDecl; }

namespace GRS {
DK_KEY_REF(kGradersDecl, kGradersKeys, GRS_KEY);
}  // namespace GRS

// ---- GRADED.DAT ----------------------------------------------------------------
// The grade of one copy as its holder shows it. The overall grade is the
// grader's own and never computed from the subgrades.

struct GradedRecord {
  Long INVUNIQUE;             // the copy (INV:INVUNIQUE)
  String<4> GRADER;           // a GRS:CODE
  Decimal<2, 1> GRADE;        // 0 for authentic, not graded
  String<10> LABEL;           // one of the grader's labels, or blank
  String<4> QUALIFIER;        // one of the grader's qualifiers, or blank
  Decimal<2, 1> SUBCENTER;    // the four subgrades, 0 when not given
  Decimal<2, 1> SUBCORNERS;
  Decimal<2, 1> SUBEDGES;
  Decimal<2, 1> SUBSURFACE;
  Decimal<2, 0> AUTOGRADE;    // grade of the autograph, 0 when none
  String<12> CERT;            // certificate number, digits
  Long GRADEDATE;             // day graded
  Decimal<5, 2> GRADECOST;    // what the grading cost
  Long POP;                   // copies of this card the grader graded at this grade
  Long POPHIGHER;             // and higher
  Long POPDATE;               // the day the population was copied

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(GradedRecord) == 66);
static_assert(offsetof(GradedRecord, INVUNIQUE) == 0);
static_assert(offsetof(GradedRecord, GRADER) == 4);
static_assert(offsetof(GradedRecord, GRADE) == 8);
static_assert(offsetof(GradedRecord, LABEL) == 10);
static_assert(offsetof(GradedRecord, QUALIFIER) == 20);
static_assert(offsetof(GradedRecord, SUBCENTER) == 24);
static_assert(offsetof(GradedRecord, SUBCORNERS) == 26);
static_assert(offsetof(GradedRecord, SUBEDGES) == 28);
static_assert(offsetof(GradedRecord, SUBSURFACE) == 30);
static_assert(offsetof(GradedRecord, AUTOGRADE) == 32);
static_assert(offsetof(GradedRecord, CERT) == 34);
static_assert(offsetof(GradedRecord, GRADEDATE) == 46);
static_assert(offsetof(GradedRecord, GRADECOST) == 50);
static_assert(offsetof(GradedRecord, POP) == 54);
static_assert(offsetof(GradedRecord, POPHIGHER) == 58);
static_assert(offsetof(GradedRecord, POPDATE) == 62);

inline constexpr FieldDecl kGradedFields[] = {
    DK_FIELD(GradedRecord, INVUNIQUE),  DK_FIELD(GradedRecord, GRADER),
    DK_FIELD(GradedRecord, GRADE),      DK_FIELD(GradedRecord, LABEL),
    DK_FIELD(GradedRecord, QUALIFIER),  DK_FIELD(GradedRecord, SUBCENTER),
    DK_FIELD(GradedRecord, SUBCORNERS), DK_FIELD(GradedRecord, SUBEDGES),
    DK_FIELD(GradedRecord, SUBSURFACE), DK_FIELD(GradedRecord, AUTOGRADE),
    DK_FIELD(GradedRecord, CERT),       DK_DATE(GradedRecord, GRADEDATE),
    DK_FIELD(GradedRecord, GRADECOST),  DK_FIELD(GradedRecord, POP),
    DK_FIELD(GradedRecord, POPHIGHER),  DK_DATE(GradedRecord, POPDATE),
};

// clang-format off
inline constexpr KeyDecl kGradedKeys[] = {
    // The grade of one copy: a copy has one.
    {.name = "GRD_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"INVUNIQUE"}, .length = 4},
    // A certificate is on one copy of its grader.
    {.name = "GRD_CERT", .kind = KeyKind::kKey, .unique = true,
     .components = {"GRADER", "CERT"}, .length = 16},
    // The graded copies of a grader by grade.
    {.name = "GRD_GRADE", .kind = KeyKind::kKey, .unique = false,
     .components = {"GRADER", "GRADE"}, .length = 6},
};
// clang-format on

inline constexpr FileDecl kGradedDecl{
    .file_name = "GRADED.DAT",
    .prefix = "GRD",
    .label = "GRADED: ",
    .record_size = 66,
    .fields = kGradedFields,
    .keys = kGradedKeys,
    .memo = {},
};
constexpr const FileDecl& GradedRecord::decl() { return kGradedDecl; }

namespace GRD {
DK_KEY_REF(kGradedDecl, kGradedKeys, GRD_KEY);
DK_KEY_REF(kGradedDecl, kGradedKeys, GRD_CERT);
DK_KEY_REF(kGradedDecl, kGradedKeys, GRD_GRADE);
}  // namespace GRD

// ---- The graders a new collection starts with ------------------------------------

struct StartingGrader {
  std::string_view code, name, grades, subgrades, labels, qualifiers;
  int cert_digits;
};

// The public scales of the four large graders; CONDS starts blank, since a
// new collection has no conditions yet to map the grades to.
// clang-format off
inline constexpr StartingGrader kStartingGraders[] = {
    {.code = "PSA", .name = "PSA CARD GRADING",
     .grades = "0 1 1.5 2 2.5 3 3.5 4 4.5 5 5.5 6 6.5 7 7.5 8 8.5 9 10",
     .subgrades = "N", .labels = "", .qualifiers = "OC ST PD OF MK MC", .cert_digits = 8},
    {.code = "BGS", .name = "BGS CARD GRADING",
     .grades = "1 1.5 2 2.5 3 3.5 4 4.5 5 5.5 6 6.5 7 7.5 8 8.5 9 9.5 10",
     .subgrades = "Y", .labels = "PRISTINE BLACK", .qualifiers = "", .cert_digits = 10},
    {.code = "SGC", .name = "SGC CARD GRADING",
     .grades = "1 1.5 2 2.5 3 3.5 4 4.5 5 5.5 6 6.5 7 7.5 8 8.5 9 9.5 10",
     .subgrades = "N", .labels = "PRISTINE", .qualifiers = "", .cert_digits = 10},
    {.code = "CGC", .name = "CGC CARD GRADING",
     .grades = "1 1.5 2 2.5 3 3.5 4 4.5 5 5.5 6 6.5 7 7.5 8 8.5 9 9.5 10",
     .subgrades = "N", .labels = "PRISTINE", .qualifiers = "", .cert_digits = 10},
};
// clang-format on

}  // namespace dk
