#include <array>

#include "rveld/reports/reports.h"
#include "rveld/routing.h"

namespace dk::rveld {

ReportServices StandardServices() {
  return {.route = [](RveldContext& ctx, std::string_view file) { RouteFile(ctx, file); },
          .today = Today};
}

namespace {

void Run(RveldContext& ctx, const ReportMember& member) {
  (void)RunReport(ctx, member, StandardServices());
}

void PrtStat(RveldContext& ctx) { Run(ctx, kPrtStat); }

const std::array<ReportEntry, 1> kTable = {{
    {"PRT_STAT", PrtStat},
}};

}  // namespace

std::span<const ReportEntry> ReportTable() { return kTable; }

}  // namespace dk::rveld
