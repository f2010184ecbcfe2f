#include <array>

#include "runtime/screen/stop_message.h"
#include "rveld/reports/reports.h"
#include "rveld/routing.h"

namespace dk::rveld {

ReportServices StandardServices() {
  return {.route = [](RveldContext& ctx, std::string_view file) { RouteFile(ctx, file); },
          .today = Today};
}

namespace {

void Run(RveldContext& ctx, const ReportMember& member) {
  ReportOutcome outcome = RunReport(ctx, member, StandardServices());
  if (outcome.end == ReportEnd::kFailed && outcome.unreported)
    StopMessage(ctx.screens, "REPORT: " + outcome.status.text(), ctx.quit);
}

void PrtStat(RveldContext& ctx) { Run(ctx, kPrtStat); }
void PgMenu(RveldContext& ctx) { Run(ctx, kPgMenu); }
void CsAllcs(RveldContext& ctx) { Run(ctx, kCsAllcs); }
void RptMem(RveldContext& ctx) { Run(ctx, kRptMem); }
void PrtWsl(RveldContext& ctx) { Run(ctx, kPrtWsl); }
void PrtSldcs(RveldContext& ctx) { Run(ctx, kPrtSldcs); }
void PrtSldm(RveldContext& ctx) { Run(ctx, kPrtSldm); }
void PrtSldpg(RveldContext& ctx) { Run(ctx, kPrtSldpg); }
void CsIndset(RveldContext& ctx) { Run(ctx, kCsIndset); }
void PiPos(RveldContext& ctx) { Run(ctx, kPiPos); }
void PiRoster(RveldContext& ctx) { Run(ctx, kPiRoster); }
void PiAbbr(RveldContext& ctx) { Run(ctx, kPiAbbr); }
void PrtPerval(RveldContext& ctx) { Run(ctx, kPrtPerval); }
void PrtSldc(RveldContext& ctx) { Run(ctx, kPrtSldc); }
void AutoRep(RveldContext& ctx) { Run(ctx, kAutoRep); }
void PrtInv1(RveldContext& ctx) { Run(ctx, kPrtInv1); }
void PrtInv2(RveldContext& ctx) { Run(ctx, kPrtInv2); }
void PrtInv3(RveldContext& ctx) { Run(ctx, kPrtInv3); }
void PrtMv1(RveldContext& ctx) { Run(ctx, kPrtMv1); }
void PrtMv2(RveldContext& ctx) { Run(ctx, kPrtMv2); }

const std::array<ReportEntry, 20> kTable = {{
    {"PRT_STAT", PrtStat},     {"PG_MENU", PgMenu},     {"CS_ALLCS", CsAllcs},
    {"RPT_MEM", RptMem},       {"PRT_WSL", PrtWsl},     {"PRT_SLDCS", PrtSldcs},
    {"PRT_SLDM", PrtSldm},     {"PRT_SLDPG", PrtSldpg}, {"CS_INDSET", CsIndset},
    {"PI_POS", PiPos},         {"PI_ROSTER", PiRoster}, {"PI_ABBR", PiAbbr},
    {"PRT_PERVAL", PrtPerval}, {"PRT_SLDC", PrtSldc},   {"AUTO_REP", AutoRep},
    {"PRT_INV1", PrtInv1},     {"PRT_INV2", PrtInv2},   {"PRT_INV3", PrtInv3},
    {"PRT_MV1", PrtMv1},       {"PRT_MV2", PrtMv2},
}};

}  // namespace

std::span<const ReportEntry> ReportTable() { return kTable; }

}  // namespace dk::rveld
