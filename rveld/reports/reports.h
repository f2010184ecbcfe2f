// The reports of the reports program: one member of the report family each
// (report_engine.h), and the table of report procedures the program calls
// by name.
#pragma once

#include <span>
#include <string>

#include "data/cards.h"
#include "rveld/context.h"
#include "rveld/reports/report_engine.h"

namespace dk::rveld {

extern const ReportMember kPrtStat;   // ranked statistics
extern const ReportMember kPgMenu;    // price guides
extern const ReportMember kCsAllcs;   // all complete sets
extern const ReportMember kRptMem;    // memorabilia
extern const ReportMember kPrtWsl;    // card wish list

// The value of an item by its condition: CON:PERCENT of `cents`, or the
// whole of it when the condition is not in CONDIT.DAT (the CONDIT.DAT
// buffer is then cleared).
int64_t ValueByCondition(RveldContext& ctx, std::string_view condition, int64_t cents);

// The report procedures written so far, for RveldContext::reports.
std::span<const ReportEntry> ReportTable();

// The statistic of a season line as PRT_STAT prints it for `choice`,
// right-aligned in 10 characters: ERA 3.50, innings 180.2, averages .325.
std::string StatisticText(const StatsRecord& rec, int choice);

}  // namespace dk::rveld
