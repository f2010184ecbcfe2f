// The graded inventory and the set registry on small fixtures, the whole
// report file checked against lines built here from the fixture's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "data/grade_scale.h"
#include "data/starting_records.h"
#include "runtime/testing/status_check.h"
#include "rveld/reports/report_test_util.h"

using dk::testing::IsOk;

namespace dk::rveld {
namespace {

// Prints cents right-aligned in 10 characters, the width of the report's VALUE column. The format
// gives 13 characters and the first three are cut: 20000 becomes seven spaces and "200.00", then
// four spaces and "200.00". It expects an amount that is not negative, with at most seven digits
// before the point, since further digits would be cut too.
std::string Money(int64_t cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%10lld.%02lld", static_cast<long long>(cents / 100),
                static_cast<long long>(cents % 100));
  return std::string(text).substr(3);  // 10 characters
}
std::string Right(int64_t n, int width) {
  // A number wider than the column comes back whole: max keeps the pad count from going negative
  // before the cast to size_t, which would turn it into a huge length.
  std::string s = std::to_string(n);
  return std::string(static_cast<size_t>(std::max(0, width - static_cast<int>(s.size()))), ' ') + s;
}

// A graded copy of the fixture: its card, player, grade and market value.
struct SlabRow {
  // Used for the card's UNIQUENUM and the copy's INVUNIQUE alike, so each row is a card of its own
  // with one copy and the numbers must differ within a test. Rows that share a card number are
  // therefore separate cards.
  int32_t copy;
  std::string_view last, first;
  int16_t year;
  std::string_view company;
  int number;
  std::string_view set;
  // Empty for a copy that is not graded; Add then writes no GRD record for it.
  std::string_view grader;
  int grade;  // tenths
  std::string_view label, cert;
  int pop, higher;
  std::string_view cond;  // the copy's own condition
  int64_t curval;         // cents; 0: no market value record
};

// What a slab counts at: its market value at the condition its grader
// maps the grade to, else at its own.
int64_t Value(const SlabRow& s) {
  // Hundredths of a percent, the same figures SetUp stores in the condition file; the two must
  // change together. A condition missing here makes at() throw.
  const std::map<std::string_view, int64_t> percent = {{"GM", 10000}, {"MT", 8000}, {"EX", 5000}};
  std::string_view cond = s.cond;
  // Repeats the "10=GM 9=MT" mapping SetUp gives PSA. A PSA 9 worth 100000 cents counts at MT,
  // 100000 * 8000 / 10000 = 80000, while a BGS 9.5 worth 10000 stays at its own EX and counts
  // 5000.
  if (s.grader == "PSA" && s.grade == 100) cond = "GM";
  if (s.grader == "PSA" && s.grade == 90) cond = "MT";
  return s.curval * percent.at(cond) / 10000;
}

// Add writes one SlabRow into the data files and SlabLine builds the line expected for the same
// row, so a test states its data once and compares the printed report with text worked out apart
// from the report's code.
class GradedReportTest : public ReportFixture {
 protected:
  void SetUp() override {
    Create({"CAR", "PLA", "INV", "MVA", "CON", "GRS", "GRD", "STI", "COM"});
    ASSERT_TRUE(IsOk(AddStartingRecords(ctx.GRS)));
    // PSA's 10 and 9 count as GM and MT; BGS maps nothing.
    ctx.GRS->CODE = "PSA";
    // The record is read first so that put writes it back with only CONDS changed.
    ASSERT_TRUE(IsOk(ctx.GRS.get(GRS::GRS_KEY)));
    ctx.GRS->CONDS = "10=GM 9=MT";
    ASSERT_TRUE(IsOk(ctx.GRS.put()));
    for (auto [code, percent] : {std::pair{"GM", 10000}, {"MT", 8000}, {"EX", 5000}})
      build.AddCondition({.CODE = code, .PERCENT = percent});
    // With a year of 0 the graded inventory keeps cards of every year; a test that wants one year
    // sets it after this.
    ctx.year = {};
    ctx.code = "";
  }

  // Rows with the same name share one player record, numbered from 1 in the order the names first
  // appear. The item, the graded record and the market value all carry the row's copy number, by
  // which LoadSlab finds them again.
  void Add(const SlabRow& s) {
    const std::string name = std::string(s.last) + ", " + std::string(s.first);
    if (!players_.contains(name)) {
      const auto number = static_cast<int32_t>(players_.size() + 1);
      players_[name] = build.AddPlayer({.NAMENUM = number, .LAST = s.last, .FIRST = s.first});
    }
    const int32_t player = players_[name];
    build.AddCard({.UNIQUENUM = s.copy, .NAMENUM = player, .YEAR = s.year,
                   .MANUFACTURER = s.company, .CARDNUMB = s.number, .SET = s.set});
    build.AddItem({.NAMENUM = player, .UNIQUENUM = s.copy, .INVUNIQUE = s.copy, .LABEL = "A",
                   .COND = s.cond, .QUANTITY = 1});
    if (!s.grader.empty())
      build.Add(ctx.GRD, [&](GradedRecord& g) {
        g.INVUNIQUE = s.copy;
        g.GRADER = s.grader;
        // Stored in tenths, so 95 is a grade of 9.5.
        ASSERT_TRUE(g.GRADE.set_scaled(s.grade));
        g.LABEL = s.label;
        g.CERT = s.cert;
        g.POP = s.pop;
        g.POPHIGHER = s.higher;
      });
    // Without a market value record LoadSlab leaves the value at 0, but the slab is still printed
    // and counted.
    if (s.curval > 0)
      build.AddMarketValue({.NAMENUM = player, .UNIQUENUM = s.copy, .INVUNIQUE = s.copy,
                            .CURVAL = s.curval});
  }

  std::map<std::string, int32_t> players_;

  // A slab's line as the report prints it.
  static std::string SlabLine(const SlabRow& s) {
    std::string grade = GradeText(s.grade);
    if (!s.label.empty()) grade += " " + std::string(s.label);
    const std::string player = std::string(s.last) + ", " + std::string(s.first);
    const std::string year = std::to_string(s.year), number = Right(s.number, 4),
                      pop = Right(s.pop, 5), higher = Right(s.higher, 5), value = Money(Value(s));
    // The positions repeat those of kSlabLine. POP is headed at 62 but its number starts at 60,
    // five wide, so both end in column 64.
    return Columns({{1, grade},
                                   {16, year},
                                   {21, s.company},
                                   {23, number},
                                   {28, player},
                                   {47, s.cert},
                                   {60, pop},
                                   {66, higher},
                                   {71, value}});
  }

};

// The rows are not in report order: PSA comes before BGS, and of the two PSA 9s the 1989 card
// comes before the 1952 one. Each has EX as its own condition, so a value at GM or MT can only
// come from the grader's mapping.
const std::vector<SlabRow> kSlabs = {
    {.copy = 1, .last = "GRIFFEY", .first = "KEN", .year = 1993, .company = "T", .number = 179,
     .grader = "PSA", .grade = 100, .cert = "11111111", .pop = 50, .higher = 0, .cond = "EX",
     .curval = 20000},
    {.copy = 2, .last = "GRIFFEY", .first = "KEN", .year = 1989, .company = "U", .number = 1,
     .grader = "PSA", .grade = 90, .cert = "22222222", .pop = 900, .higher = 75, .cond = "EX",
     .curval = 0},
    {.copy = 3, .last = "MANTLE", .first = "MICKEY", .year = 1952, .company = "T", .number = 311,
     .grader = "PSA", .grade = 90, .cert = "33333333", .pop = 12, .higher = 3, .cond = "EX",
     .curval = 100000},
    {.copy = 4, .last = "BONDS", .first = "BARRY", .year = 1987, .company = "F", .number = 604,
     .grader = "BGS", .grade = 95, .label = "BLACK", .cert = "4444444444", .pop = 2,
     .higher = 0, .cond = "EX", .curval = 10000},
    // Not graded: not in the report.
    {.copy = 5, .last = "RIPKEN", .first = "CAL", .year = 1982, .company = "T", .number = 21,
     .cond = "EX", .curval = 5000},
};

TEST_F(GradedReportTest, GradedInventoryByGraderThenHighestGradeThenYear) {
  for (const SlabRow& s : kSlabs) Add(s);
  ASSERT_EQ(Run("PRT_GRADED").end, ReportEnd::kRouted);

  // The expected order and sums, from the rows.
  std::vector<SlabRow> graded;
  for (const SlabRow& s : kSlabs)
    if (!s.grader.empty()) graded.push_back(s);
  // No two graded rows share grader, grade and year, so the card number and copy number that
  // Before also compares are not needed to fix the order here.
  std::ranges::sort(graded, [](const SlabRow& a, const SlabRow& b) {
    if (a.grader != b.grader) return a.grader < b.grader;
    if (a.grade != b.grade) return a.grade > b.grade;
    return a.year < b.year;
  });
  ASSERT_EQ(graded.front().grader, "BGS");
  std::vector<std::string> lines = {
      Columns({{1, "GRADE"}, {16, "YEAR"}, {21, "C"}, {23, "NUMB"}, {28, "PLAYER"}, {47, "CERT"},
               {62, "POP"}, {66, "HIGHER"}, {76, "VALUE"}}),
      ""};
  int64_t all_slabs = 0, all_value = 0;
  // The inner loop moves k on past one grader's slabs, so each pass starts at a new grader.
  // Graders on file without slabs need no lines, since GradedQualify skips them.
  for (size_t k = 0; k < graded.size();) {
    const std::string_view grader = graded[k].grader;
    lines.push_back("");
    lines.push_back(Columns({{1, grader}, {6, std::string(grader) + " CARD GRADING"}}));
    int64_t slabs = 0, value = 0;
    for (; k < graded.size() && graded[k].grader == grader; ++k) {
      lines.push_back(SlabLine(graded[k]));
      ++slabs;
      value += Value(graded[k]);
    }
    // For PSA this is 3 slabs and 200.00 + 800.00 + 0.00 = 1000.00. GradedDetail adds each slab
    // but the last to the sums and the engine adds that one, so a slab missed or counted twice
    // shows here.
    lines.push_back(Columns({{1, "TOTAL"}, {7, grader}, {12, Right(slabs, 6)}, {19, "SLABS"},
                             {71, Money(value)}}));
    all_slabs += slabs;
    all_value += value;
  }
  lines.push_back("");
  // BGS adds one slab at 50.00, which makes 4 slabs and 1050.00.
  lines.push_back(Columns({{1, "TOTAL ALL GRADERS"}, {19, Right(all_slabs, 6)}, {26, "SLABS"},
                           {71, Money(all_value)}}));
  EXPECT_EQ(ReportText(), "\n" + TitleAt(32, "GRADED INVENTORY") + "\n" +
                              Columns({{3, "FOR YEAR:"}, {13, "   0"}}) + "\n\n" +
                              Page(lines, 52, 1));
  // One CSV row per slab.
  EXPECT_EQ(ctx.details.rows.size(), static_cast<int64_t>(graded.size()));
}

TEST_F(GradedReportTest, TheYearKeepsOnlyTheCardsOfThatYear) {
  for (const SlabRow& s : kSlabs) Add(s);
  ASSERT_TRUE(ctx.year.set_scaled(1952));
  ASSERT_EQ(Run("PRT_GRADED").end, ReportEnd::kRouted);
  const std::string text = ReportText();
  EXPECT_NE(text.find(SlabLine(kSlabs[2])), std::string::npos) << text;
  // The certificate number stands for the slab because no other row has it. Row 4 is not graded
  // and has no certificate, and a search for an empty string always succeeds, so it can't be
  // checked this way.
  for (int other : {0, 1, 3}) EXPECT_EQ(text.find(std::string(kSlabs[other].cert)), std::string::npos);
  // A grader's only slab gets its row from the engine, as GradedDetail adds rows only when it
  // moves on to a further slab.
  EXPECT_EQ(ctx.details.rows.size(), 1);
}

// ---- The set registry ---------------------------------------------------------------------

// Set T93, numbers 1 to 5: number 1 has three graded copies (PSA 9, BGS 9.5
// PRISTINE and BGS 9.5 BLACK, the best), 2 a copy not graded, 3 a PSA 8,
// 4 a PSA found authentic only, 5 no card at all; a card of another set is
// left out.
const std::vector<SlabRow> kSetRows = {
    {.copy = 1, .last = "GRIFFEY", .first = "KEN", .year = 1993, .company = "T", .number = 1,
     .set = "T93", .grader = "PSA", .grade = 90, .cert = "10000001", .cond = "EX"},
    {.copy = 2, .last = "GRIFFEY", .first = "KEN", .year = 1993, .company = "T", .number = 1,
     .set = "T93", .grader = "BGS", .grade = 95, .label = "PRISTINE", .cert = "2000000002",
     .cond = "EX"},
    {.copy = 3, .last = "GRIFFEY", .first = "KEN", .year = 1993, .company = "T", .number = 1,
     .set = "T93", .grader = "BGS", .grade = 95, .label = "BLACK", .cert = "2000000003",
     .cond = "EX"},
    {.copy = 4, .last = "BONDS", .first = "BARRY", .year = 1993, .company = "T", .number = 2,
     .set = "T93", .cond = "EX"},
    {.copy = 5, .last = "RIPKEN", .first = "CAL", .year = 1993, .company = "T", .number = 3,
     .set = "T93", .grader = "PSA", .grade = 80, .cert = "10000005", .cond = "EX"},
    {.copy = 6, .last = "THOMAS", .first = "FRANK", .year = 1993, .company = "T", .number = 4,
     .set = "T93", .grader = "PSA", .grade = 0, .cert = "10000006", .cond = "EX"},
    {.copy = 7, .last = "MADDUX", .first = "GREG", .year = 1992, .company = "T", .number = 1,
     .set = "T92", .grader = "PSA", .grade = 100, .cert = "10000007", .cond = "EX"},
};

// Works out the expected lines by scanning the rows once per number, where the report walks the
// card, inventory and graded files, then compares the whole text.
TEST_F(GradedReportTest, SetRegistryShowsEachNumbersBestSlabAndTheSetsAverage) {
  for (const SlabRow& s : kSetRows) Add(s);
  // The range reaches 5 although no card has that number; RegistryDetail has to add the empty line
  // itself.
  build.Add(ctx.STI, [](StinfRecord& r) {
    r.CODE = "T93";
    ASSERT_TRUE(r.STNUM.set_scaled(1));
    ASSERT_TRUE(r.ENDNUM.set_scaled(5));
  });
  ctx.code = "T93";
  ASSERT_EQ(Run("PRT_REGISTRY").end, ReportEnd::kRouted);

  // Each number's best slab from the rows: by grade, then BLACK over
  // PRISTINE over none (the order of BGS's labels).
  auto label_rank = [](std::string_view l) { return l == "BLACK" ? 2 : l == "PRISTINE" ? 1 : 0; };
  std::vector<std::string> lines = {
      Columns({{1, "CARD"}, {7, "PLAYER"}, {39, "BEST GRADED COPY"}, {62, "CERT"}}), ""};
  // The same four counts as RegistrySums; they end at 5 slots, 3 graded, 2 averaged and 175
  // tenths.
  int64_t slots = 0, graded = 0, averaged = 0, grades = 0;
  for (int number = 1; number <= 5; ++number) {
    const SlabRow* best = nullptr;
    // Kept apart from best so that a number whose copies are all ungraded, like 2, still shows its
    // player.
    const SlabRow* card = nullptr;
    for (const SlabRow& s : kSetRows) {
      if (s.set != "T93" || s.number != number) continue;
      if (card == nullptr) card = &s;
      if (s.grader.empty()) continue;
      // For number 1 the PSA 9 is taken first, the 9.5 PRISTINE beats it on grade, and the 9.5
      // BLACK then wins on label. The first graded copy is taken whatever its grade, so a grade of
      // 0 can be the best, as in the report, where Best starts at -1.
      if (best == nullptr || s.grade > best->grade ||
          (s.grade == best->grade && label_rank(s.label) > label_rank(best->label)))
        best = &s;
    }
    const std::string player =
        card ? std::string(card->last) + ", " + std::string(card->first) : "";
    const std::string text =
        best ? SlabText(best->grader, best->grade, best->label) : "NO GRADED COPY";
    lines.push_back(Columns({{1, Right(number, 4)}, {7, player}, {39, text},
                             {62, best ? best->cert : ""}}));
    ++slots;
    if (best) ++graded;
    // Number 4 has a slab with grade 0: it counts as graded but must not pull the average down.
    if (best && best->grade > 0) {
      ++averaged;
      grades += best->grade;
    }
  }
  // Makes sure the rows still cover a graded copy without a grade, the case that sets the two
  // counts apart.
  ASSERT_EQ(graded, 3);
  ASSERT_EQ(averaged, 2);
  // (9.5 + 8) / 2 and 3 of 5.
  EXPECT_EQ(grades * 10 / averaged, 875);
  lines.push_back("");
  // GradedShare works in tenths of a percent: (3 * 1000 * 2 + 5) / (2 * 5) = 600, printed as 60.0%
  // and right-aligned in six characters.
  lines.push_back(Columns({{1, "CARD NUMBERS"}, {14, Right(slots, 6)}, {21, "GRADED"},
                           {28, Right(graded, 6)}, {35, "SHARE GRADED"}, {48, " 60.0%"}}));
  // AverageGrade gets (175 * 10 * 2 + 2) / (2 * 2) = 875 hundredths, printed as 8.75.
  lines.push_back(Columns({{1, "AVERAGE GRADE"}, {15, " 8.75"}}));
  EXPECT_EQ(ReportText(), "\n" + TitleAt(34, "SET REGISTRY") + "\n" +
                              Columns({{33, "FOR SET"}, {41, "T93"}}) + "\n\n" +
                              Page(lines, 52, 1));
  // Numbers without a graded copy, or without a card, get a CSV row too.
  EXPECT_EQ(ctx.details.rows.size(), 5);
}

}  // namespace
}  // namespace dk::rveld
