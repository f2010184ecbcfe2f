// The detail lines of the last report run, column by column, and their
// CSV form: what a disk copy named .CSV writes in place of the pages.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "rveld/report_copy.h"

namespace dk::rveld {

// The rows of the detail lines, kept as their CSV records in a scratch file
// (removed when the rows are dropped) as they come: a report of a million
// lines holds none of them in memory.
class DetailRows {
 public:
  // Adds a row: each column's text as printed, without the blanks around
  // it, in the PC character set.
  void add(const std::vector<std::string>& pc_fields);
  int64_t size() const { return count_; }
  // Writes the rows' CSV records in the order added. False when the output
  // failed, or when a row could not be kept.
  bool write_to(ByteSink& out) const;

 private:
  struct Close {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Close> file_;
  int64_t count_ = 0;
  bool failed_ = false;
};

struct ReportDetails {
  // The value columns of the report's detail section in the order declared
  // (labels left out), named as declared: a field by its name ("PAID" for
  // PRG:PAID), any other value by its own name ("VALUE"). Empty when the
  // last run declared no detail columns (or nothing ran).
  std::vector<std::string> columns;
  // One row per detail line printed.
  DetailRows rows;
};

// Writes `details` as CSV (RFC 4180: fields holding a comma, a quote or a
// line end in quotes, quotes doubled, CR LF line ends) in UTF-8: a header
// row of the column names, then the rows. False when the output failed.
bool WriteDetailsCsv(const ReportDetails& details, ByteSink& out);

}  // namespace dk::rveld
