// The reports of the reports program: one member of the report family each
// (report_engine.h), found by name in one table.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/cards.h"
#include "families/name_registry.h"
#include "rveld/context.h"
#include "rveld/reports/report_engine.h"

namespace dk::rveld {

// The reports, one member each, grouped by the file that holds them. A
// report is added to its file's group and found by its name from then on.
std::span<const ReportMember> StatReports();        // PRT_STAT
std::span<const ReportMember> ValueReports();       // PG_MENU, CS_ALLCS, RPT_MEM
std::span<const ReportMember> CardReports();        // PRT_PERVAL, PRT_WSL
std::span<const ReportMember> SoldReports();        // PRT_SLDCS, PRT_SLDM, PRT_SLDPG
std::span<const ReportMember> SetPlayerReports();   // CS_INDSET, PI_POS, PI_ROSTER, PI_ABBR
std::span<const ReportMember> CardSoldReports();    // PRT_SLDC
std::span<const ReportMember> AutographReports();   // AUTO_REP
std::span<const ReportMember> InventoryReports();   // PRT_INV3, PRT_INV1, PRT_INV2
std::span<const ReportMember> MarketReports();      // PRT_MV1, PRT_MV2
std::span<const ReportMember> WantReports();        // PRT_WANTP, PRT_WANTN, PRT_WANTS
std::span<const ReportMember> GradedReports();      // PRT_GRADED, PRT_REGISTRY

// Every report of the program, each once.
std::vector<const ReportMember*> AllReports();
// Every name of the reports program: RveldNames with the reports added.
families::NameRegistry AllRveldNames();
// The report named `name` ("PRT_STAT"); nullptr when there is none.
const ReportMember* FindReport(std::string_view name);
// Runs the report named `name` with the standard services and shows an
// error the run could not show itself; false, running nothing, for a name
// that is no report. What main.cc sets as RveldContext::call_report.
bool CallReport(RveldContext& ctx, std::string_view name);

// The value of an item by its condition: CON:PERCENT of `cents`, or the
// whole of it when the condition is not in CONDIT.DAT (the CONDIT.DAT
// buffer is then cleared).
int64_t ValueByCondition(RveldContext& ctx, std::string_view condition, int64_t cents);

// The statistic of a season line as PRT_STAT prints it for `choice`,
// right-aligned in 10 characters: ERA 3.50, innings 180.2, averages .325.
std::string StatisticText(const StatsRecord& rec, int choice);

}  // namespace dk::rveld
