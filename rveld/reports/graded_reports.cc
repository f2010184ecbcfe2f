// PRT_GRADED (every graded copy by grader, highest grade first, with its
// certificate, population and value) and PRT_REGISTRY (the best graded
// copy of each card number of one complete set, with the set's average
// grade and the share of its numbers graded).
#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "data/condition_value.h"
#include "data/grade_scale.h"
#include "rveld/reports/report_format.h"
#include "rveld/reports/reports.h"
#include "rveld/reports/selection_screens.h"

namespace dk::rveld {

namespace {

using enum ColumnForm;

// A slab as the reports order it: by grade, highest first, then by the
// year and number of its card.
struct Slab {
  int32_t copy;  // INV:INVUNIQUE
  int grade;     // tenths
  int year;
  int number;
};

bool Before(const Slab& a, const Slab& b) {
  if (a.grade != b.grade) return a.grade > b.grade;
  if (a.year != b.year) return a.year < b.year;
  if (a.number != b.number) return a.number < b.number;
  return a.copy < b.copy;
}

// Reads the card of the copy in INVENTR.DAT's buffer; a card gone leaves
// the buffer cleared.
void LookUpCard(RveldContext& ctx) {
  ctx.CAR->UNIQUENUM = ctx.INV->UNIQUENUM.get();
  if (!ctx.CAR.get(CAR::CARD_UNIQUE).ok()) ctx.CAR.clear();
}

// Reads copy `copy`; false when it is gone.
bool LookUpCopy(RveldContext& ctx, int32_t copy) {
  ctx.INV->INVUNIQUE = copy;
  if (ctx.INV.get(INV::INV_KEY2).ok()) return true;
  ctx.INV.clear();
  return false;
}

// The condition a slab counts as: the one its grader maps its grade to,
// else the copy's own.
std::string ConditionOfSlab(const RveldContext& ctx) {
  if (auto pairs = ParseConditions(ctx.GRS->CONDS.text()))
    for (const GradeCondition& pair : *pairs)
      if (pair.tenths == ctx.GRD->GRADE.scaled()) return pair.code;
  return ctx.INV->COND.str();
}

// ---- PRT_GRADED ------------------------------------------------------------------------
// One group per grader (the main file); its slabs are read in the order of
// Before. The first is loaded by qualify, the others by the detail, as the
// engine counts the line printed last.

struct GradedSums {
  int64_t slabs;
  int64_t value;
};

int GradedSelect(ReportRun& run) { return SEL_YRNUM(run.ctx); }

ReadPlan GradedStart(ReportRun& run) {
  return {.key = GRS::GRS_KEY};
}

// The slabs of the grader in GRADERS.DAT's buffer that the year rule keeps.
std::vector<Slab> SlabsOfGrader(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  std::vector<Slab> slabs;
  ctx.GRD.clear();
  ctx.GRD->GRADER = ctx.GRS->CODE.raw();
  if (!ctx.GRD.set_from_buffer(GRD::GRD_GRADE).ok()) return slabs;
  while (ctx.GRD.next().ok() && ctx.GRD->GRADER == ctx.GRS->CODE.text()) {
    const int32_t copy = ctx.GRD->INVUNIQUE.get();
    const int grade = static_cast<int>(ctx.GRD->GRADE.scaled());
    if (!LookUpCopy(ctx, copy)) continue;
    LookUpCard(ctx);
    if (FailsYearRule(run, ctx.CAR->YEAR.get())) continue;
    slabs.push_back({copy, grade, ctx.CAR->YEAR.get(), ctx.CAR->CARDNUMB.get()});
  }
  std::ranges::sort(slabs, Before);
  return slabs;
}

// The slab `s` in the buffers, with its grade's text and what it counts at.
void LoadSlab(ReportRun& run, const Slab& s) {
  RveldContext& ctx = run.ctx;
  ctx.GRD->INVUNIQUE = s.copy;
  if (!ctx.GRD.get(GRD::GRD_KEY).ok()) ctx.GRD.clear();
  (void)LookUpCopy(ctx, s.copy);
  LookUpCard(ctx);
  LookUpPlayer(ctx, ctx.CAR->NAMENUM.get());
  ctx.MVA->INVUNIQUE = s.copy;
  int64_t value = 0;
  if (ctx.MVA.get(MVA::INV_KEY).ok()) {
    // A condition not on file values the copy at nothing, as the market
    // value reports do.
    ctx.CON->CODE = ConditionOfSlab(ctx);
    if (ctx.CON.get(CON::CON_KEY).ok()) value = PercentOf(ctx.MVA->CURVAL.scaled(), ctx.CON->PERCENT.scaled());
  }
  std::string grade = GradeText(s.grade);
  if (!ctx.GRD->LABEL.blank()) grade += " " + ctx.GRD->LABEL.str();
  run.value_text = grade;
  run.values = Amounts::Of(GradedSums{.slabs = 1, .value = value});
}

Verdict GradedQualify(ReportRun& run) {
  std::vector<Slab> slabs = SlabsOfGrader(run);
  if (slabs.empty()) return Verdict::kSkip;
  LoadSlab(run, slabs.front());
  return Verdict::kKeep;
}

constexpr auto kGradedTitleLine = TitleLine(32, "GRADED INVENTORY");
constexpr ReportLine kGradedTitle[] = {{}, kGradedTitleLine, kForYearLine, {}};

constexpr ReportColumn kGradedHeading[] = {
    Label(1, "GRADE"),   Label(16, "YEAR"), Label(21, "C"),    Label(23, "NUMB"),
    Label(28, "PLAYER"), Label(47, "CERT"), Label(62, "POP"), Label(66, "HIGHER"),
    Label(76, "VALUE")};
constexpr ReportLine kGradedHeader[] = {kGradedHeading, {}};

constexpr ReportColumn kGraderLine[] = {Field(1, "GRS:CODE", kText, 4),
                                        Field(6, "GRS:NAME", kText, 30)};
constexpr ReportLine kGraderHeader[] = {{}, kGraderLine};

constexpr ReportColumn kSlabLine[] = {
    Of(1, ColumnValue::kValueText, "GRADE", kText, 14),
    Field(16, "CAR:YEAR", kInteger, 4),
    Field(21, "CAR:MANUFACTURER", kText, 1),
    Field(23, "CAR:CARDNUMB", kInteger, 4),
    {.col = 28, .value = ColumnValue::kPlayer, .name = "PLAYER", .form = kText, .width = 18},
    Field(47, "GRD:CERT", kText, 12),
    Field(60, "GRD:POP", kInteger, 5),
    Field(66, "GRD:POPHIGHER", kInteger, 5),
    RecordAmount<&GradedSums::value>(71, "VALUE", kMoney, 10),
};
constexpr ReportLine kSlabDetail[] = {kSlabLine};

void GradedDetail(ReportRun& run, ReportLayout& body) {
  std::vector<Slab> slabs = SlabsOfGrader(run);
  LoadSlab(run, slabs.front());
  body.print(Render(run, run.member.detail));
  const auto columns = DetailColumns(run.member);
  for (size_t k = 1; k < slabs.size(); ++k) {
    run.group.add(run.values);
    run.total.add(run.values);
    run.ctx.details.rows.add(DetailRow(run, columns));
    ++run.running;
    LoadSlab(run, slabs[k]);
    body.print(Render(run, run.member.detail));
  }
}

std::string GradedGroup(ReportRun& run) { return run.ctx.GRS->CODE.str(); }

constexpr ReportColumn kGraderSums[] = {
    Label(1, "TOTAL"), Field(7, "GRS:CODE", kText, 4),
    GroupAmount<&GradedSums::slabs>(12, "SLABS", kInteger, 6), Label(19, "SLABS"),
    GroupAmount<&GradedSums::value>(71, "VALUE", kMoney, 10)};
constexpr ReportLine kGraderFooter[] = {kGraderSums};

constexpr ReportColumn kGradedSums[] = {
    Label(1, "TOTAL ALL GRADERS"), TotalAmount<&GradedSums::slabs>(19, "SLABS", kInteger, 6),
    Label(26, "SLABS"), TotalAmount<&GradedSums::value>(71, "VALUE", kMoney, 10)};
constexpr ReportLine kGradedTotals[] = {{}, kGradedSums};

// ---- PRT_REGISTRY -----------------------------------------------------------------------
// The set is the one main record; its detail prints a line per card number
// from the set's first to its last, the slab of the number's best graded
// copy or none. The numbers print in order; the last is counted by the
// engine.

// A number's line: 1 slot, 1 when it has a graded copy, 1 when that copy
// has a grade (not "authentic" only), the grade in tenths.
struct RegistrySums {
  int64_t slots;
  int64_t graded;
  int64_t averaged;
  int64_t grades;
};

// The best slab of a number: by grade, then by label, a label the grader
// lists later ranking higher and any label above none.
struct Best {
  int grade = -1;
  int label = -1;
  int32_t copy = 0;
  int32_t card = 0;  // a card of the number, for its player when none is graded
};

int RegistrySelect(ReportRun& run) { return SEL_CSET(run.ctx); }

ReadPlan RegistryStart(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  ctx.STI->CODE = ctx.code.raw();
  return {.key = STI::SET_KEY, .at_buffer = true, .also_build = CAR::SET_KEY};
}

Verdict RegistryQualify(ReportRun& run) {
  return run.ctx.STI->CODE == run.ctx.code.text() ? Verdict::kKeep : Verdict::kEnd;
}

// The rank of `label` among the labels of the grader in GRADERS.DAT's
// buffer: 0 for none, then 1, 2, ... in the order listed.
int LabelRank(const RveldContext& ctx, std::string_view label) {
  if (label.empty()) return 0;
  const std::vector<std::string_view> labels = WordsOf(ctx.GRS->LABELS.text());
  const auto at = std::ranges::find(labels, label);
  // A label the grader no longer lists still beats none.
  return at == labels.end() ? 1 : static_cast<int>(at - labels.begin()) + 1;
}

// The graded copies of the card in CARD.DAT's buffer, each tried as the
// number's best.
void TryCopiesOfCard(RveldContext& ctx, Best* best) {
  const int32_t card = ctx.CAR->UNIQUENUM.get();
  ctx.INV.clear();
  ctx.INV->UNIQUENUM = card;
  bool more = ctx.INV.set_from_buffer(INV::INV_KEY4).ok() && ctx.INV.next().ok();
  for (; more && ctx.INV->UNIQUENUM.get() == card; more = ctx.INV.next().ok()) {
    ctx.GRD->INVUNIQUE = ctx.INV->INVUNIQUE.get();
    if (!ctx.GRD.get(GRD::GRD_KEY).ok()) continue;
    ctx.GRS->CODE = ctx.GRD->GRADER.raw();
    if (!ctx.GRS.get(GRS::GRS_KEY).ok()) ctx.GRS.clear();
    const int grade = static_cast<int>(ctx.GRD->GRADE.scaled());
    const int label = LabelRank(ctx, ctx.GRD->LABEL.text());
    if (grade > best->grade || (grade == best->grade && label > best->label))
      *best = {grade, label, ctx.GRD->INVUNIQUE.get(), card};
  }
}

// The best slab of each card number of the set that has a card on file.
std::map<int, Best> BestOfNumbers(RveldContext& ctx) {
  std::map<int, Best> numbers;
  const std::string set = ctx.code.str();
  ctx.CAR.clear();
  ctx.CAR->SET = set;
  if (!ctx.CAR.set_from_buffer(CAR::SET_KEY).ok()) return numbers;
  while (ctx.CAR.next().ok() && ctx.CAR->SET == set) {
    Best& best = numbers[ctx.CAR->CARDNUMB.get()];
    if (best.card == 0) best.card = ctx.CAR->UNIQUENUM.get();
    TryCopiesOfCard(ctx, &best);
  }
  return numbers;
}

// Number `number`'s line in the buffers and the run's values.
void LoadNumber(ReportRun& run, int number, const Best* best) {
  RveldContext& ctx = run.ctx;
  run.mark = number;
  ctx.GRD.clear();
  ctx.PLA.clear();
  if (best != nullptr && best->card != 0) {
    ctx.CAR->UNIQUENUM = best->card;
    if (ctx.CAR.get(CAR::CARD_UNIQUE).ok()) LookUpPlayer(ctx, ctx.CAR->NAMENUM.get());
  }
  const bool graded = best != nullptr && best->copy != 0;
  if (graded) {
    ctx.GRD->INVUNIQUE = best->copy;
    if (!ctx.GRD.get(GRD::GRD_KEY).ok()) ctx.GRD.clear();
  }
  run.value_text = graded ? SlabText(ctx.GRD->GRADER.text(), best->grade, ctx.GRD->LABEL.text())
                          : "NO GRADED COPY";
  const bool averaged = graded && best->grade > 0;
  run.values = Amounts::Of(RegistrySums{.slots = 1,
                                        .graded = graded ? 1 : 0,
                                        .averaged = averaged ? 1 : 0,
                                        .grades = averaged ? best->grade : 0});
}

constexpr auto kRegistryTitleLine = TitleLine(34, "SET REGISTRY");
constexpr ReportColumn kRegistryTitleCode[] = {Label(33, "FOR SET"),
                                               Selection(41, "CODE", kText, 6)};
constexpr ReportLine kRegistryTitle[] = {{}, kRegistryTitleLine, kRegistryTitleCode, {}};

constexpr ReportColumn kRegistryHeading[] = {Label(1, "CARD"), Label(7, "PLAYER"),
                                             Label(39, "BEST GRADED COPY"), Label(62, "CERT")};
constexpr ReportLine kRegistryHeader[] = {kRegistryHeading, {}};

// The player of the number's card; blank for a number with no card on file.
std::string PlayerOfNumber(const ReportRun& run) {
  return run.ctx.PLA->LAST.blank() ? "" : NameOfPlayer(run.ctx);
}

constexpr ReportColumn kNumberLine[] = {
    Of(1, ColumnValue::kMark, "CARD", kInteger, 4),
    {.col = 7, .value = ColumnValue::kHook, .name = "PLAYER", .form = kText, .width = 30,
     .text = PlayerOfNumber},
    Of(39, ColumnValue::kValueText, "BEST", kText, 22),
    Field(62, "GRD:CERT", kText, 12),
};
constexpr ReportLine kNumberDetail[] = {kNumberLine};

// Every number from the set's first to its last, and the number of a
// card on file outside them, with or without a graded copy.
void RegistryDetail(ReportRun& run, ReportLayout& body) {
  RveldContext& ctx = run.ctx;
  std::map<int, Best> numbers = BestOfNumbers(ctx);
  const int first = static_cast<int>(ctx.STI->STNUM.scaled());
  const int last = static_cast<int>(ctx.STI->ENDNUM.scaled());
  for (int n = first; n <= last; ++n) numbers.try_emplace(n);
  const auto columns = DetailColumns(run.member);
  bool first_line = true;
  for (const auto& [number, best] : numbers) {
    if (!first_line) {
      run.group.add(run.values);
      run.total.add(run.values);
      ctx.details.rows.add(DetailRow(run, columns));
      ++run.running;
    }
    LoadNumber(run, number, &best);
    body.print(Render(run, run.member.detail));
    first_line = false;
  }
}

// The plain mean of the numbers' best grades, every number weighing the
// same; a copy found authentic only has no grade to count.
std::string AverageGrade(const ReportRun& run) {
  const RegistrySums sums = run.total.as<RegistrySums>();
  if (sums.averaged == 0) return "NONE";
  // In hundredths, rounded half up.
  const int64_t hundredths = (sums.grades * 10 * 2 + sums.averaged) / (2 * sums.averaged);
  return std::to_string(hundredths / 100) + "." + (hundredths % 100 < 10 ? "0" : "") +
         std::to_string(hundredths % 100);
}

std::string GradedShare(const ReportRun& run) {
  const RegistrySums sums = run.total.as<RegistrySums>();
  if (sums.slots == 0) return "0.0%";
  const int64_t tenths = (sums.graded * 1000 * 2 + sums.slots) / (2 * sums.slots);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

constexpr ReportColumn kRegistrySlots[] = {
    Label(1, "CARD NUMBERS"), TotalAmount<&RegistrySums::slots>(14, "SLOTS", kInteger, 6),
    Label(21, "GRADED"), TotalAmount<&RegistrySums::graded>(28, "GRADED", kInteger, 6),
    Label(35, "SHARE GRADED"),
    {.col = 48, .value = ColumnValue::kHook, .name = "SHARE", .form = kRight, .width = 6,
     .text = GradedShare}};
constexpr ReportColumn kRegistryAverage[] = {
    Label(1, "AVERAGE GRADE"),
    {.col = 15, .value = ColumnValue::kHook, .name = "AVERAGE", .form = kRight, .width = 5,
     .text = AverageGrade}};
constexpr ReportLine kRegistryTotals[] = {{}, kRegistrySlots, kRegistryAverage};

// The reports of this file, members of the report table (reports.h).
const std::array kReports = {
    ReportMember{
        .name = "PRT_GRADED",
        .main_file = "GRS",
        .page_length = 52,
        .select = GradedSelect,
        .start = GradedStart,
        .title = kGradedTitle,
        .page_header = kGradedHeader,
        .qualify = GradedQualify,
        .detail = kSlabDetail,
        .print_detail = GradedDetail,
        .amounts = ValuesAsAmounts,
        .group_value = GradedGroup,
        .group_header = kGraderHeader,
        .group_footer = kGraderFooter,
        .totals = kGradedTotals,
    },
    ReportMember{
        .name = "PRT_REGISTRY",
        .main_file = "STI",
        .page_length = 52,
        .select = RegistrySelect,
        .start = RegistryStart,
        .title = kRegistryTitle,
        .page_header = kRegistryHeader,
        .qualify = RegistryQualify,
        .detail = kNumberDetail,
        .print_detail = RegistryDetail,
        .amounts = ValuesAsAmounts,
        .totals = kRegistryTotals,
    },
};

}  // namespace

std::span<const ReportMember> GradedReports() { return kReports; }

}  // namespace dk::rveld
