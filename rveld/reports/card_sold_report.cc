// PRT_SLDC: the return on the cards sold, in one of five orders chosen in
// the card sold sort menu (the choice value).
#include <array>

#include "data/values.h"
#include "rveld/reports/report_format.h"
#include "rveld/reports/reports.h"
#include "rveld/reports/selection_screens.h"

namespace dk::rveld {

namespace {

struct SoldOrder {
  int choice;
  int (*select)(RveldContext&);  // the selection screen; the player list otherwise
  std::string_view title;
  KeyRef key;
  bool build;
  bool by_order;  // read highest first when the order is "H"
};

constexpr int kByPlayer = 2, kByCompany = 4;

const std::array<SoldOrder, 5> kOrders = {{
    {1, SEL_YRNUM, "CARD SOLD BY YEAR", CDS::YEAR_IDX, true, false},
    {kByPlayer, nullptr, "CARD SOLD BY PLAYER", CDS::NAME_IDX, true, false},
    {3, SEL_INV4, "CARD SOLD BY SALE PRICE", CDS::SALE_IDX, true, true},
    {kByCompany, SEL_INV1, "CARD SOLD BY COMPANY", CDS::CDS_KEY, false, false},
    {5, SEL_INV4, "CARD SOLD BY GAIN OR LOSS", CDS::CDS_GAIN4, true, true},
}};

// Choices outside 1 to 5 fall back to the first order.
const SoldOrder& OrderOf(const ReportRun& run) {
  for (const SoldOrder& o : kOrders)
    if (o.choice == run.choice) return o;
  return kOrders[0];
}

// The player list is a selection of its own: a pick (action code 0) runs
// the report, anything else counts as Esc.
int Select(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  const SoldOrder& order = OrderOf(run);
  if (order.choice != kByPlayer) return order.select(ctx);
  return SelectPlayer(ctx);
}

ReadPlan Start(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  const SoldOrder& order = OrderOf(run);
  ctx.title = CentredField(order.title, 45);
  run.mark = ctx.PLA->NAMENUM.get();
  if (order.choice == kByPlayer) ctx.CDS->NAMENUM = static_cast<int32_t>(run.mark);
  return {.key = order.key,
          .build = order.build,
          .backward = order.by_order && ctx.order == "H",
          .at_buffer = order.choice == kByPlayer};
}

Section Title(ReportRun& run) {
  return {"", TitleLine(run, 23, "RETURN ON INVESTMENT FOR CARDS SOLD"),
          Line().at(18, run.ctx.title.raw()).str(), ""};
}

Section Header(ReportRun&) {
  return {Line()
              .at(7, "PLAYER                           PURCHASE      SALE       GAIN/     GAIN/")
              .str(),
          Line().at(41, "AMOUNT      AMOUNT      LOSS      LOSS").str(),
          Line().at(40, "PER CARD    PER CARD   PER CARD  PER SALE").str(),
          "",
          Line().at(7, "DATE SOLD   YEAR  COMP  NUMB  LABEL  COND  DEFECT  QTY").str(),
          ""};
}

Verdict Qualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  const SoldOrder& order = OrderOf(run);
  if (order.choice == kByPlayer && ctx.CDS->NAMENUM.get() != run.mark) return Verdict::kEnd;
  if (FailsYearRule(run, ctx.CDS->SOLD_YEAR.get())) return Verdict::kSkip;
  if (order.choice == kByCompany && ctx.CDS->CARDCOMP != ctx.company.text()) return Verdict::kSkip;
  LookUpPlayer(ctx, ctx.CDS->NAMENUM.get());
  run.values = {ctx.CDS->PURPRICE.scaled(), ctx.CDS->SALEPRICE.scaled(),
                ctx.CDS->SALEPRICE.scaled() - ctx.CDS->PURPRICE.scaled(), ctx.CDS->GAIN4.scaled()};
  return Verdict::kKeep;
}

void Detail(ReportRun& run, ReportLayout& body) {
  RveldContext& ctx = run.ctx;
  const CardsoldRecord& cds = ctx.CDS.rec();
  body.print({Line()
                  .at(1, IntField(run.running, 5))
                  .at(7, TextField(NameOfPlayer(ctx), 30))
                  .at(38, MoneyField(run.values[0], 11))
                  .at(50, MoneyField(run.values[1], 11))
                  .at(62, MoneyField(run.values[2], 9))
                  .at(72, MoneyField(run.values[3], 9))
                  .str(),
              Line()
                  .at(7, DateField(cds.SOLD_DATE.get()))
                  .at(19, IntField(cds.CARDYR.get(), 4))
                  .at(27, TextField(cds.CARDCOMP.raw(), 1))
                  .at(31, IntField(cds.CARDNUM.get(), 4))
                  .at(37, TextField(cds.INVLABEL.raw(), 5))
                  .at(44, TextField(cds.COND.raw(), 4))
                  .at(50, TextField(cds.DEFECT.raw(), 6))
                  .at(58, IntField(cds.CURQTY.get(), 3))
                  .str(),
              ""});
}

Section Totals(ReportRun& run) {
  return {"",
          Line()
              .at(29, "TOTALS")
              .at(37, MoneyField(run.total[0], 12))
              .at(49, MoneyField(run.total[1], 12))
              .at(61, MoneyField(run.total[2], 10))
              .at(71, MoneyField(run.total[3], 10))
              .str(),
          ""};
}

}  // namespace

namespace {

// The reports of this file, members of the report table (reports.h).
const std::array kReports = {
    ReportMember{
        .name = "PRT_SLDC",
        .main_file = "CDS",
        .page_length = 48,
        .top_count = true,
        .select = Select,
        .start = Start,
        .title = Title,
        .page_header = Header,
        .qualify = Qualify,
        .detail = Detail,
        .amounts = ValuesAsAmounts,
        .totals = Totals,
    },
};

}  // namespace

std::span<const ReportMember> CardSoldReports() { return kReports; }

}  // namespace dk::rveld
