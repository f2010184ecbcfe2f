#include "rveld/report_procedures.h"

namespace dk::rveld {

// The reports register here as they are written: {"PRT_STAT", &PrtStat}.
// Until then every report name runs the not-yet-written placeholder.
std::span<const ReportEntry> ReportProcedures() { return {}; }

}  // namespace dk::rveld
