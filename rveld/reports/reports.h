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

extern const ReportMember kPrtStat;    // ranked statistics
extern const ReportMember kPgMenu;     // price guides
extern const ReportMember kCsAllcs;    // all complete sets
extern const ReportMember kRptMem;     // memorabilia
extern const ReportMember kPrtWsl;     // card wish list
extern const ReportMember kPrtSldcs;   // complete sets sold
extern const ReportMember kPrtSldm;    // memorabilia sold
extern const ReportMember kPrtSldpg;   // price guides sold
extern const ReportMember kCsIndset;   // one complete set
extern const ReportMember kPiPos;      // players of a position
extern const ReportMember kPiRoster;   // team roster
extern const ReportMember kPiAbbr;     // cards by abbreviation
extern const ReportMember kPrtPerval;  // personal value
extern const ReportMember kPrtSldc;    // cards sold
extern const ReportMember kAutoRep;    // autographs
extern const ReportMember kPrtInv1;    // card inventory in card order
extern const ReportMember kPrtInv2;    // card inventory in inventory order
extern const ReportMember kPrtInv3;    // the copies of one player
extern const ReportMember kPrtMv1;     // current value
extern const ReportMember kPrtMv2;     // gain or loss in value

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
