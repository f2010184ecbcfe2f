#include "rveld/report_procedures.h"

#include "rveld/reports/reports.h"

namespace dk::rveld {

// The report family's table (rveld/reports); a report it does not hold yet
// runs the not-yet-written placeholder.
std::span<const ReportEntry> ReportProcedures() { return ReportTable(); }

}  // namespace dk::rveld
