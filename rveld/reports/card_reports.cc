// Reports read in card order: PRT_WSL, the wish list of cards without a
// copy in the inventory.
#include "rveld/reports/report_format.h"
#include "rveld/reports/reports.h"
#include "rveld/reports/selection_screens.h"

namespace dk::rveld {

namespace {

// Reads the card's player into the PLAYER.DAT buffer; a card whose player
// is missing prints a blank name.
void LookUpPlayer(RveldContext& ctx, int32_t namenum) {
  ctx.PLA->NAMENUM = namenum;
  if (!ctx.PLA.get(PLA::PLA_KEY).ok()) ctx.PLA.clear();
}

std::string NameOfPlayer(const RveldContext& ctx) {
  return PlayerName(ctx.PLA->LAST.text(), ctx.PLA->FIRST.text());
}

int WslSelect(ReportRun& run) { return SEL_YRNUM(run.ctx); }

ReadPlan WslStart(ReportRun&) { return {.key = CAR::YEAR_KEY}; }

Section WslTitle(ReportRun& run) { return {"", TitleLine(run, 34, "CARD WISH LIST")}; }

Section WslHeader(ReportRun&) {
  return {"", Line().at(16, "PLAYER                             YEAR  COMPANY  NUMBER").str(),
          Line().at(18, "TEAM             ABBREV.  SET     SUBSET  ROOKIE").str(), ""};
}

Verdict WslQualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  if (FailsYearRule(run, ctx.CAR->YEAR.get())) return Verdict::kSkip;
  // A card is wished for while its first inventory line holds no copy.
  ctx.INV->UNIQUENUM = ctx.CAR->UNIQUENUM.get();
  if (ctx.INV.get(INV::INV_KEY4).ok() && ctx.INV->QUANTITY.get() != 0) return Verdict::kSkip;
  LookUpPlayer(ctx, ctx.CAR->NAMENUM.get());
  return Verdict::kKeep;
}

void WslDetail(ReportRun& run, ReportLayout& body) {
  const CardRecord& car = run.ctx.CAR.rec();
  body.print({"",
              Line()
                  .at(8, IntField(run.running, 5))
                  .at(16, TextField(NameOfPlayer(run.ctx), 30))
                  .at(51, IntField(car.YEAR.get(), 4))
                  .at(60, TextField(car.MANUFACTURER.raw(), 1))
                  .at(67, IntField(car.CARDNUMB.get(), 4))
                  .str(),
              Line()
                  .at(18, TextField(car.TEAM.raw(), 15))
                  .at(35, TextField(car.ABR.raw(), 6))
                  .at(44, TextField(car.SET.raw(), 6))
                  .at(52, TextField(car.SUBSET.raw(), 6))
                  .at(60, TextField(car.ROOKIE.raw(), 4))
                  .str()});
}

}  // namespace

const ReportMember kPrtWsl = {
    .name = "PRT_WSL",
    .main_file = "CAR",
    .page_length = 50,
    .select = WslSelect,
    .start = WslStart,
    .title = WslTitle,
    .page_header = WslHeader,
    .qualify = WslQualify,
    .detail = WslDetail,
};

}  // namespace dk::rveld
