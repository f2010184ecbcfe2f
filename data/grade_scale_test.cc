/*
 * Checks grade parsing, scale lookup, condition pairs, certificates and slab texts against fixed
 * values, and runs the starting graders' lists through the same ParseScale that GivesGrade uses.
 * The tests share no changing state; Starting builds a fresh record for each case that needs a
 * grader. Where a list is refused, the word reported is checked too.
 */
#include "data/grade_scale.h"

#include <gtest/gtest.h>

#include <string>

namespace dk {
namespace {

// A code that is not in the table assigns nothing; the ASSERT on CODE in the scale test is there
// to catch that.
GradersRecord Starting(std::string_view code) {
  GradersRecord grader;
  for (const StartingGrader& g : kStartingGraders) {
    if (g.code != code) continue;
    grader.CODE = g.code;
    grader.GRADES = g.grades;
    grader.SUBGRADES = g.subgrades;
  }
  return grader;
}

TEST(GradeScale, TheFourStartingScalesGiveTheirGradesOnly) {
  struct Case {
    std::string_view grader;
    std::string_view grade;
    bool given;
  };
  const Case cases[] = {
      {"PSA", "10", true},  {"PSA", "9", true},    {"PSA", "9.5", false}, {"PSA", "8.5", true},
      {"PSA", "1", true},   {"PSA", "1.5", true},  {"PSA", "0", true},    {"PSA", "9.3", false},
      {"BGS", "9.5", true}, {"BGS", "10", true},   {"BGS", "0", false},   {"BGS", "0.5", false},
      {"SGC", "9.5", true}, {"SGC", "7.5", true},  {"SGC", "9.3", false}, {"CGC", "9.5", true},
      {"CGC", "1", true},   {"CGC", "10.5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.grader) + " " + std::string(c.grade));
    GradersRecord grader = Starting(c.grader);
    ASSERT_FALSE(grader.CODE.blank());
    std::optional<int> tenths = ParseGrade(c.grade);
    // "10.5" already fails in ParseGrade, and && then keeps the empty optional from being read;
    // "9.3" parses to 93 and fails in the list.
    EXPECT_EQ(tenths.has_value() && GivesGrade(grader, *tenths), c.given);
  }
}

TEST(GradeScale, EveryStartingScaleReadsWhole) {
  for (const StartingGrader& g : kStartingGraders) {
    std::string bad;
    auto scale = ParseScale(g.grades, &bad);
    ASSERT_TRUE(scale.has_value()) << g.code << ": " << bad;
    // back() is the grade listed last, so each starting list has to end in 10.
    EXPECT_EQ(scale->back(), kTopGrade) << g.code;
  }
}

TEST(GradeScale, GradesAndScalesAsTyped) {
  EXPECT_EQ(ParseGrade("9.5"), 95);
  EXPECT_EQ(ParseGrade("10"), 100);
  EXPECT_EQ(ParseGrade("0"), 0);
  // "100" fails on its three whole digits, while "11" fails as 110 tenths, above kTopGrade.
  for (std::string_view bad : {"", ".", "9.", ".5", "9.25", "11", "100", "-1", "9,5", "A"})
    EXPECT_FALSE(ParseGrade(bad).has_value()) << bad;
  EXPECT_EQ(ParseScale("  1 1.5   2 "), (std::vector<int>{10, 15, 20}));
  std::string bad;
  EXPECT_FALSE(ParseScale("1 2 2", &bad).has_value());
  EXPECT_EQ(bad, "2") << "a grade listed twice";
  EXPECT_FALSE(ParseScale("1 TWO 3", &bad).has_value());
  EXPECT_EQ(bad, "TWO");
}

TEST(GradeScale, SubgradesGoByHalves) {
  for (int ok : {0, 10, 15, 95, 100}) EXPECT_TRUE(IsSubgrade(ok)) << ok;
  // 5 is on the step but below 10, 105 is on it but above 100; 93 and 97 miss it.
  for (int refused : {5, 93, 97, 105}) EXPECT_FALSE(IsSubgrade(refused)) << refused;
}

TEST(GradeScale, SlabTextsAsTheListsShowThem) {
  EXPECT_EQ(SlabText("PSA", 90, ""), "PSA 9");
  EXPECT_EQ(SlabText("BGS", 95, "BLACK"), "BGS 9.5 BLACK");
  EXPECT_EQ(SlabText("PSA", 0, ""), "PSA AUTH");
}

TEST(GradeScale, ConditionPairs) {
  auto pairs = ParseConditions(" 10=GM 9.5=MT ");
  ASSERT_TRUE(pairs.has_value());
  ASSERT_EQ(pairs->size(), 2u);
  EXPECT_EQ((*pairs)[1].tenths, 95);
  EXPECT_EQ((*pairs)[1].code, "MT");
  std::string bad;
  // A good pair comes first, so bad must name the word that failed and not merely the first one.
  for (std::string_view word : {"10", "10=", "=GM", "X=GM"}) {
    EXPECT_FALSE(ParseConditions(std::string("9=MT ") + std::string(word), &bad).has_value());
    EXPECT_EQ(bad, word);
  }
}

TEST(GradeScale, Certificates) {
  struct Case {
    std::string_view cert;
    int digits;
    std::string_view problem;
  };
  // "12 45678" is 8 characters long, so its blank is refused and not its length.
  const Case cases[] = {
      {"12345678", 8, ""},
      {"1234567", 8, "CERT HAS 8 DIGITS"},
      {"123456789", 8, "CERT HAS 8 DIGITS"},
      {"1234567A", 8, "CERT TAKES DIGITS ONLY"},
      {"12 45678", 8, "CERT TAKES DIGITS ONLY"},
      {"", 8, "A SLAB NEEDS ITS CERT NUMBER"},
      {"42", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CertificateProblem(c.cert, c.digits), c.problem) << c.cert;
}

}  // namespace
}  // namespace dk
