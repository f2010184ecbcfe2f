// PRT_SLDC: the return on the cards sold, in one of five orders chosen in
// the card sold sort menu (the choice value).
#include <array>

#include "data/values.h"
#include "rveld/reports/report_format.h"
#include "rveld/reports/reports.h"
#include "rveld/reports/selection_screens.h"

namespace dk::rveld {

namespace {

using enum ColumnForm;

struct SoldOrder {
  int choice;
  int (*select)(RveldContext&);  // the selection screen; the player list otherwise
  std::string_view title;
  KeyRef key;
  bool build = false;
  bool by_order = false;  // read highest first when the order is "H"
};

// The two choices that need code of their own besides their table row.
constexpr int kByPlayer = 2, kByCompany = 4;

const std::array<SoldOrder, 5> kOrders = {{
    {.choice = 1,
     .select = SEL_YRNUM,
     .title = "CARD SOLD BY YEAR",
     .key = CDS::YEAR_IDX,
     .build = true},
    {.choice = kByPlayer,
     .select = nullptr,
     .title = "CARD SOLD BY PLAYER",
     .key = CDS::NAME_IDX,
     .build = true},
    {.choice = 3,
     .select = SEL_INV4,
     .title = "CARD SOLD BY SALE PRICE",
     .key = CDS::SALE_IDX,
     .build = true,
     .by_order = true},
    {.choice = kByCompany,
     .select = SEL_INV1,
     .title = "CARD SOLD BY COMPANY",
     .key = CDS::CDS_KEY},
    {.choice = 5,
     .select = SEL_INV4,
     .title = "CARD SOLD BY GAIN OR LOSS",
     .key = CDS::CDS_GAIN4,
     .build = true,
     .by_order = true},
}};

// Choices outside 1 to 5 fall back to the first order.
const SoldOrder& OrderOf(const ReportRun& run) {
  // Compares the stored choice and not the position, so rows could be moved without harm, except
  // that the first one is the fallback.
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

// Must follow Select: for the player order it takes the picked number from the PLA buffer, keeps
// it in run.mark for Qualify and puts it into the CDS buffer, where the at_buffer read begins.
ReadPlan Start(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  const SoldOrder& order = OrderOf(run);
  ctx.title = CentredField(order.title, kTitleWidth);
  run.mark = ctx.PLA->NAMENUM.get();
  if (order.choice == kByPlayer) ctx.CDS->NAMENUM = static_cast<int32_t>(run.mark);
  // An "H" left in ctx.order has no effect on the orders by year, player and company, because
  // by_order is false for them.
  return {.key = order.key,
          .build = order.build,
          .backward = order.by_order && ctx.order == "H",
          .at_buffer = order.choice == kByPlayer};
}

constexpr auto kTitleLine = TitleLine(23, "RETURN ON INVESTMENT FOR CARDS SOLD");
// Shows which of the orders is printed, from the title that Start stored in ctx.title.
constexpr ReportColumn kTitleOrder[] = {RunTitle(18)};
constexpr ReportLine kTitle[] = {{}, kTitleLine, kTitleOrder, {}};

constexpr ReportColumn kHeading1[] = {
    Label(7, "PLAYER                           PURCHASE      SALE       GAIN/     GAIN/")};
constexpr ReportColumn kHeading2[] = {Label(41, "AMOUNT      AMOUNT      LOSS      LOSS")};
constexpr ReportColumn kHeading3[] = {Label(40, "PER CARD    PER CARD   PER CARD  PER SALE")};
constexpr ReportColumn kHeading4[] = {
    Label(7, "DATE SOLD   YEAR  COMP  NUMB  LABEL  COND  DEFECT  QTY")};
constexpr ReportLine kHeader[] = {kHeading1, kHeading2, kHeading3, {}, kHeading4, {}};

// What a sold card cost and fetched, each, its gain each and the gain of
// the whole sale: its line's values and the report's sums.
struct CardSaleSums {
  int64_t paid_each;
  int64_t sale_each;
  int64_t gain_each;
  int64_t gain_of_sale;
};

Verdict Qualify(ReportRun& run) {
  RveldContext& ctx = run.ctx;
  const SoldOrder& order = OrderOf(run);
  if (order.choice == kByPlayer && ctx.CDS->NAMENUM.get() != run.mark) return Verdict::kEnd;
  if (FailsYearRule(run, ctx.CDS->SOLD_YEAR.get())) return Verdict::kSkip;
  if (order.choice == kByCompany && ctx.CDS->CARDCOMP != ctx.company.text()) return Verdict::kSkip;
  LookUpPlayer(ctx, ctx.CDS->NAMENUM.get());
  run.values = Amounts::Of(
      CardSaleSums{.paid_each = ctx.CDS->PURPRICE.scaled(),
                   .sale_each = ctx.CDS->SALEPRICE.scaled(),
                   .gain_each = ctx.CDS->SALEPRICE.scaled() - ctx.CDS->PURPRICE.scaled(),
                   .gain_of_sale = ctx.CDS->GAIN4.scaled()});
  return Verdict::kKeep;
}

constexpr ReportColumn kLine1[] = {
    Running(1, 5),
    Player(7),
    RecordAmount<&CardSaleSums::paid_each>(38, "PURCHASE AMOUNT PER CARD", kMoney, 11),
    RecordAmount<&CardSaleSums::sale_each>(50, "SALE AMOUNT PER CARD", kMoney, 11),
    RecordAmount<&CardSaleSums::gain_each>(62, "GAIN/LOSS PER CARD", kMoney, 9),
    RecordAmount<&CardSaleSums::gain_of_sale>(72, "GAIN/LOSS PER SALE", kMoney, 9),
};
constexpr ReportColumn kLine2[] = {
    Field(7, "CDS:SOLD_DATE", kDate),    Field(19, "CDS:CARDYR", kInteger, 4),
    Field(27, "CDS:CARDCOMP", kText, 1), Field(31, "CDS:CARDNUM", kInteger, 4),
    Field(37, "CDS:INVLABEL", kText, 5), Field(44, "CDS:COND", kText, 4),
    Field(50, "CDS:DEFECT", kText, 6),   Field(58, "CDS:CURQTY", kInteger, 3),
};
constexpr ReportLine kDetail[] = {kLine1, kLine2, {}};

constexpr ReportColumn kSums[] = {
    Label(29, "TOTALS"),
    TotalAmount<&CardSaleSums::paid_each>(37, "PURCHASE AMOUNT PER CARD", kMoney, 12),
    TotalAmount<&CardSaleSums::sale_each>(49, "SALE AMOUNT PER CARD", kMoney, 12),
    TotalAmount<&CardSaleSums::gain_each>(61, "GAIN/LOSS PER CARD", kMoney, 10),
    TotalAmount<&CardSaleSums::gain_of_sale>(71, "GAIN/LOSS PER SALE", kMoney, 10),
};
constexpr ReportLine kTotals[] = {{}, kSums, {}};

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
        .title = kTitle,
        .page_header = kHeader,
        .qualify = Qualify,
        .detail = kDetail,
        .amounts = ValuesAsAmounts,
        .totals = kTotals,
    },
};

}  // namespace

// Hands out a view of the static array, not a copy.
std::span<const ReportMember> CardSoldReports() { return kReports; }

}  // namespace dk::rveld
