#include "veld/members/grading_rules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/grade_scale.h"
#include "families/note.h"
#include "veld/members/forms.h"

namespace dk::veld {
namespace {

// The records of the list and the form below, kept while another record of
// their files is read, and put back.
class KeptRecords {
 public:
  explicit KeptRecords(ProgramContext& ctx)
      : ctx_(ctx), inv_(ctx.INV.rec()), car_(ctx.CAR.rec()), pla_(ctx.PLA.rec()),
        grd_(ctx.GRD.rec()), grd_at_(ctx.GRD.pointer()) {}
  ~KeptRecords() {
    ctx_.INV.rec() = inv_;
    ctx_.CAR.rec() = car_;
    ctx_.PLA.rec() = pla_;
    // The form's record is the one its write rewrites or deletes.
    if (grd_at_ != 0) (void)ctx_.GRD.get(grd_at_);
    ctx_.GRD.rec() = grd_;
  }
  KeptRecords(const KeptRecords&) = delete;
  KeptRecords& operator=(const KeptRecords&) = delete;

 private:
  ProgramContext& ctx_;
  InventrRecord inv_;
  CardRecord car_;
  PlayerRecord pla_;
  GradedRecord grd_;
  Pointer grd_at_;
};

// Reads the grader the form's record names into GRADERS.DAT's buffer.
Status ReadGrader(ProgramContext& ctx) {
  ctx.GRS.clear(0);
  ctx.GRS->CODE = ctx.GRD->GRADER.text();
  return ctx.GRS.get(GRS::GRS_KEY);
}

bool ListHolds(std::string_view list, std::string_view word) {
  const std::vector<std::string_view> words = WordsOf(list);
  return std::ranges::find(words, word) != words.end();
}

// "1993 T 179 GRIFFEY, LINE G1": the copy `invunique` as the user finds it
// in the lists. Reads into the buffers of INVENTR, CARD and PLAYER.
Status CopyNamed(ProgramContext& ctx, int32_t invunique, std::string* text) {
  ctx.INV.clear(0);
  ctx.INV->INVUNIQUE = invunique;
  if (Status st = ctx.INV.get(INV::INV_KEY2); !st.ok()) return st;
  ctx.CAR.clear(0);
  ctx.CAR->UNIQUENUM = ctx.INV->UNIQUENUM.get();
  if (Status st = ctx.CAR.get(CAR::CARD_UNIQUE); !st.ok()) return st;
  ctx.PLA.clear(0);
  ctx.PLA->NAMENUM = ctx.INV->NAMENUM.get();
  if (Status st = ctx.PLA.get(PLA::PLA_KEY); !st.ok() && !st.is(ErrorCode::kNotFound)) return st;
  *text = std::to_string(ctx.CAR->YEAR.get()) + " " + ctx.CAR->MANUFACTURER.str() + " " +
          std::to_string(ctx.CAR->CARDNUMB.get()) + " " + ctx.PLA->LAST.str() + ", LINE " +
          ctx.INV->LABEL.str();
  return Status::Ok();
}

// The certificate's other copy of the same grader, named in *other; blank
// when no other copy carries it.
Status OtherCopyOfCertificate(ProgramContext& ctx, std::string* other) {
  KeptRecords kept(ctx);
  const int32_t mine = ctx.GRD->INVUNIQUE.get();
  Status st = ctx.GRD.get(GRD::GRD_CERT);
  if (st.is(ErrorCode::kNotFound)) return Status::Ok();
  if (!st.ok()) return st;
  if (ctx.GRD->INVUNIQUE.get() == mine) return Status::Ok();
  st = CopyNamed(ctx, ctx.GRD->INVUNIQUE.get(), other);
  // A grade whose copy is gone still holds the certificate (dk check names it).
  if (st.is(ErrorCode::kNotFound)) {
    *other = "A COPY NO LONGER HELD";
    return Status::Ok();
  }
  return st;
}

void CheckGrader(ProgramContext& ctx, FormRun& run, int n) {
  if (!ctx.GRD->GRADER.blank()) return;
  if (ctx.action == action::kChange) {
    // A change that blanks the grader deletes the grade, once confirmed.
    ctx.action = action::kDelete;
    run.message(families::kPromptDelete);
    run.select(run.member().confirmation_field());
    return;
  }
  run.fail("TYPE THE GRADER'S CODE", n);
}

void CheckGrade(ProgramContext& ctx, FormRun& run, int n) {
  const int tenths = static_cast<int>(ctx.GRD->GRADE.scaled());
  if (!GivesGrade(ctx.GRS.rec(), tenths))
    run.fail(ctx.GRS->CODE.str() + " GIVES NO " + GradeText(tenths), n);
}

void CheckCertificate(ProgramContext& ctx, FormRun& run, int n) {
  std::string problem = CertificateProblem(ctx.GRD->CERT.text(),
                                           static_cast<int>(ctx.GRS->CERTDIGITS.scaled()));
  if (!problem.empty()) {
    run.fail(problem, n);
    return;
  }
  std::string other;
  if (Status st = OtherCopyOfCertificate(ctx, &other); !st.ok()) {
    ctx.show_failure(ctx.GRD, st);
    run.select(n);
    return;
  }
  if (other.empty()) return;
  const std::string text = "CERT " + ctx.GRD->CERT.str() + " IS ON " + other;
  run.fail("CERT IS ON ANOTHER COPY", n);
  families::ShowNote(ctx.screens, text);
}

void CheckWord(FormRun& run, int n, std::string_view word, std::string_view list,
               std::string_view what, std::string_view grader) {
  if (!word.empty() && !ListHolds(list, word))
    run.fail(std::string(grader) + " HAS NO " + std::string(what) + " " + std::string(word), n);
}

void CheckSubgrade(FormRun& run, int n, int64_t tenths) {
  if (!IsSubgrade(static_cast<int>(tenths))) run.fail("SUBGRADES GO BY 0.5 TO 10", n);
}

bool GivesSubgrades(ProgramContext& ctx) { return ctx.GRS->SUBGRADES == "Y"; }

void GradingAfterField(ProgramContext& ctx, FormRun& run, int n) {
  const FormMember& m = run.member();
  auto is = [&](std::string_view field) { return n == m.field_number(field); };
  if (is("GRD:GRADER")) {
    CheckGrader(ctx, run, n);
    return;
  }
  // The checks below read the grader as the form's record names it.
  if (Status st = ReadGrader(ctx); !st.ok()) {
    run.fail("TYPE THE GRADER'S CODE", m.field_number("GRD:GRADER"));
    return;
  }
  if (is("GRD:GRADE")) CheckGrade(ctx, run, n);
  if (is("GRD:CERT")) CheckCertificate(ctx, run, n);
  if (is("GRD:LABEL"))
    CheckWord(run, n, ctx.GRD->LABEL.text(), ctx.GRS->LABELS.text(), "LABEL", ctx.GRS->CODE.text());
  if (is("GRD:QUALIFIER"))
    CheckWord(run, n, ctx.GRD->QUALIFIER.text(), ctx.GRS->QUALIFIERS.text(), "QUALIFIER",
              ctx.GRS->CODE.text());
  // Past the subgrades; a completion pass goes on from there.
  if (is("GRD:QUALIFIER") && !GivesSubgrades(ctx))
    run.select_relative(m.field_number("GRD:AUTOGRADE") - n);
  if (is("GRD:SUBCENTER")) CheckSubgrade(run, n, ctx.GRD->SUBCENTER.scaled());
  if (is("GRD:SUBCORNERS")) CheckSubgrade(run, n, ctx.GRD->SUBCORNERS.scaled());
  if (is("GRD:SUBEDGES")) CheckSubgrade(run, n, ctx.GRD->SUBEDGES.scaled());
  if (is("GRD:SUBSURFACE")) CheckSubgrade(run, n, ctx.GRD->SUBSURFACE.scaled());
  if (is("GRD:AUTOGRADE") && ctx.GRD->AUTOGRADE.scaled() > 10)
    run.fail("AUTOGRAPHS GRADE 1 TO 10", n);
}

// A grader that gives no subgrades leaves none on the slab.
void GradingBeforeWrite(ProgramContext& ctx, FormRun&) {
  if (ctx.action == action::kDelete || !ReadGrader(ctx).ok() || GivesSubgrades(ctx)) return;
  for (auto* sub : {&ctx.GRD->SUBCENTER, &ctx.GRD->SUBCORNERS, &ctx.GRD->SUBEDGES,
                    &ctx.GRD->SUBSURFACE})
    (void)sub->set_scaled(0);
}

// The grader of the slab entered last (the highest copy number graded),
// for a new slab: a collector enters a grader's slabs together.
Status LastGrader(ProgramContext& ctx, std::string* grader) {
  Status st = ctx.GRD.set(GRD::GRD_KEY);
  if (st.ok()) st = ctx.GRD.previous();
  if (st.is(ErrorCode::kNotAvailable)) return Status::Ok();
  if (st.ok()) *grader = ctx.GRD->GRADER.str();
  return st;
}

}  // namespace

void GradeCopy(ProgramContext& ctx) {
  const int32_t copy = ctx.INV->INVUNIQUE.get();
  ctx.GRD.clear(0);
  ctx.GRD->INVUNIQUE = copy;
  Status st = ctx.GRD.get(GRD::GRD_KEY);
  int mode = action::kChange;
  if (st.is(ErrorCode::kNotFound)) {
    if (ctx.INV->QUANTITY.get() != 1) {
      families::ShowNote(ctx.screens, kSlabIsOneCopy);
      return;
    }
    std::string grader;
    st = LastGrader(ctx, &grader);
    ctx.GRD.clear(0);
    ctx.GRD->INVUNIQUE = copy;
    ctx.GRD->GRADER = grader;
    mode = action::kAdd;
  }
  if (!st.ok()) {
    ctx.show_failure(ctx.GRD, st);
    return;
  }
  // The list's own action code (a lookup) is its own again afterwards.
  const int list_action = ctx.action;
  ctx.action = mode;
  RunForm(ctx, *FindForm("ENT_GRADE"));
  ctx.action = list_action;
}

const FormHooks kGradingRules{
    .after_field = &GradingAfterField,
    .before_write = &GradingBeforeWrite,
};

Status SlabOfCopy(ProgramContext& ctx, int32_t invunique, std::string* text) {
  ctx.GRD.clear(0);
  ctx.GRD->INVUNIQUE = invunique;
  Status st = ctx.GRD.get(GRD::GRD_KEY);
  text->clear();
  if (st.is(ErrorCode::kNotFound)) return Status::Ok();
  if (st.ok())
    *text = SlabText(ctx.GRD->GRADER.text(), static_cast<int>(ctx.GRD->GRADE.scaled()),
                     ctx.GRD->LABEL.text());
  return st;
}

}  // namespace dk::veld
