// The printer test: which printer to test, and its test page.
#pragma once

#include <string>

#include "rveld/context.h"

namespace dk::rveld {

// SELPRINTER. Asks for the printer to test (a lookup list offers the
// printers on file) and runs the test page for it.
void SelPrinter(RveldContext& ctx);

// The test page of the printer record in ctx.PRN, dated `date`
// ("MM/DD/YY"): every feature's label and code text, each followed by
// "Normal/" and "Example Text" in the feature's style (the printer control
// tokens of VU3TOKN.DAT record 1, `tokens`). Lines end with CR LF; the
// page ends with the finish-up token and a form feed.
std::string TestPage(const Vu3pntrRecord& prn, const Vu3toknRecord& tokens,
                     const std::string& date);

// PRTTEST. Writes the test page of the printer in ctx.PRN into the report
// file and routes it. Sets ctx.action to action::kDone.
void PrtTest(RveldContext& ctx);

}  // namespace dk::rveld
