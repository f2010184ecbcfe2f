// The report procedures of the reports program, called by name from the
// menus ("PRT_STAT").
//
// The procedures themselves live with the reports; the program hands their
// table to the context (RveldContext::reports). Every name a menu can call
// is listed in kReportNames; a listed name that the table does not hold yet
// runs the placeholder, which tells the user that the report is not written
// yet and returns without touching any file.
#pragma once

#include <array>
#include <string_view>

#include "rveld/context.h"

namespace dk::rveld {

// Every report procedure that a menu calls.
inline constexpr std::array<std::string_view, 20> kReportNames = {
    "PI_POS",    "PI_ROSTER", "PI_ABBR",    "PRT_STAT", "PRT_INV1",  "PRT_INV2", "PRT_INV3",
    "CS_INDSET", "CS_ALLCS",  "PRT_PERVAL", "PRT_MV1",  "PRT_MV2",   "AUTO_REP", "RPT_MEM",
    "PG_MENU",   "PRT_SLDC",  "PRT_SLDCS",  "PRT_SLDM", "PRT_SLDPG", "PRT_WSL",
};

// True if `name` is one of kReportNames.
bool IsReportName(std::string_view name);

// Runs the report `name`: the table's procedure, or the placeholder for a
// listed report not in the table. Returns false (and runs nothing) for a
// name that is no report.
bool CallReport(RveldContext& ctx, std::string_view name);

// The placeholder of a report not written yet: a window naming the report
// and saying so, until a key is pressed.
void ReportNotYetWritten(RveldContext& ctx, std::string_view name);

}  // namespace dk::rveld
