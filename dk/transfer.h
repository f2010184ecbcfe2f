// Export of collection files to CSV or JSON, and import of such CSV files
// into an empty collection.
//
// An exported file is named as its data file with the format's extension
// (PLAYER.DAT gives PLAYER.csv or PLAYER.json). A CSV file has a header line
// of the declared field names in declaration order, then the memo's name
// where the file has one, and one record per line in record order, values
// as field_text.h writes them. A JSON file is one array of objects, one per
// record, members named and ordered as the CSV columns; numbers and amounts
// are JSON numbers, dates and texts JSON strings.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "dk/file_swap.h"
#include "runtime/record/decl.h"

namespace dk::housekeeping {

enum class ExportFormat { kCsv, kJson };

// Writes one exported file per file of `files` from `data_dir` into `to_dir`
// (made when missing), and a line per file to `out`. A file that does not
// exist is passed over with a line that says so. Returns "" or the first
// error ("CARD.DAT: KEY FILE MUST BE REBUILT ..."); files exported before
// the error stay written.
std::string ExportFiles(const std::string& data_dir, const std::string& to_dir,
                        std::span<const FileDecl* const> files, ExportFormat format,
                        std::ostream& out);

// Reads every exported CSV file of the collection found in `from_dir` into
// the collection of `data_dir`, which must hold no record. Each value is
// checked as its field holds values, and each record against the file's
// unique keys. Returns "" or the first problem, naming file, line and field
// ("PLAYER.csv: line 7: field BORNDATE: not a date (YYYY-MM-DD)"); then no
// data file of `data_dir` has changed. The files are put in place all or
// none (file_swap.h), after what a killed import or restore left in
// `data_dir` is undone. A line per file goes to `out`.
std::string ImportFiles(const std::string& data_dir, const std::string& from_dir,
                        std::ostream& out, const BetweenMoves& between_moves = {});

}  // namespace dk::housekeeping
