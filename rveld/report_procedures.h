// The table of the report procedures written so far, handed to the
// context by the program (RveldContext::reports). Reports listed in
// kReportNames (report_registry.h) but missing from this table run the
// placeholder that says they are not written yet.
#pragma once

#include <span>

#include "rveld/context.h"

namespace dk::rveld {

std::span<const ReportEntry> ReportProcedures();

}  // namespace dk::rveld
