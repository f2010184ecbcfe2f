// Report disk copies as PDF: one PDF page per report page, in a monospace
// font sized so that the report's 80 columns fill the width of the paper.
//
// The report text is what the report file holds with its printer control
// tokens taken out (report_text.h): lines divided by line feeds, pages by
// form feeds, characters in the PC set. Other control bytes (a printer's
// own escapes) are left out of the page. A page holding more lines than fit
// at the usual spacing has its lines set closer, so that every report page
// stays one PDF page.
#pragma once

#include <string_view>

#include "rveld/report_copy.h"

namespace dk::rveld {

enum class Paper { kA4, kLetter };

// The paper of a locale name such as "en_US.UTF-8": Letter for the
// territories that use it (the United States, Canada, Mexico, the
// Philippines, Chile, Colombia, Venezuela and the Central American and
// Caribbean ones that follow the United States), A4 for every other one,
// for "C" and "POSIX" and for no name at all.
Paper PaperOfLocale(std::string_view locale);

// The paper of the user's locale: of the first set of LC_ALL, LC_PAPER and
// LANG.
Paper LocalePaper();

// Writes `report` as a PDF on `paper` to `out`. False when the output
// failed or the PDF could not be made.
bool WriteReportPdf(std::string_view report, Paper paper, ByteSink& out);

}  // namespace dk::rveld
