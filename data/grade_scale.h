// The grades of a grader's scale as GRADERS.DAT keeps them, and the texts
// and checks of a slab's grade and certificate. Grades are counted in
// tenths (9.5 is 95), as GRADED.DAT's one-decimal fields scale them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/grading.h"

namespace dk {

// The highest grade a scale gives, in tenths.
inline constexpr int kTopGrade = 100;

// A grade as typed or listed ("9", "9.5", "10", "0"): its tenths, or
// nothing for a text that is no grade of 0 to 10 with one decimal at most.
std::optional<int> ParseGrade(std::string_view text);

// A grade's text: "9", "9.5", "AUTH" for 0 (authentic, not graded).
std::string GradeText(int tenths);

// The grades of a scale ("1 1.5 2 ... 10"), in the order listed. A list
// with a word that is no grade, or a grade listed twice, gives nothing and
// names that word in *bad.
std::optional<std::vector<int>> ParseScale(std::string_view grades, std::string* bad = nullptr);

// The words of a list separated by blanks (a grader's labels, qualifiers).
std::vector<std::string_view> WordsOf(std::string_view text);

// True when `grader` gives the grade `tenths`.
bool GivesGrade(const GradersRecord& grader, int tenths);

// A subgrade goes by steps of 0.5, from 1 to 10; 0 stands for "not given".
bool IsSubgrade(int tenths);

// "PSA 9", "BGS 9.5 BLACK": a slab's grade as lists and reports show it.
std::string SlabText(std::string_view grader, int tenths, std::string_view label);

// One pair of a grader's CONDS: the grade and the condition it counts as.
struct GradeCondition {
  int tenths;
  std::string code;  // a CON:CODE
};
// The pairs of CONDS ("10=GM 9=MT"); a word that is no "grade=code" pair
// gives nothing and is named in *bad.
std::optional<std::vector<GradeCondition>> ParseConditions(std::string_view conds,
                                                            std::string* bad = nullptr);

// What is wrong with a certificate number for a grader whose certificates
// have `digits` digits (0: any number of them); "" when nothing is.
std::string CertificateProblem(std::string_view cert, int digits);

}  // namespace dk
