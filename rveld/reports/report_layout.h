// Report layouts: where the sections of a report go.
//
// A layout writes to the report file. A file name that begins with "+"
// names the file after the "+" and appends to it; any other name creates
// the file anew. Every line ends with CR LF.
//
// A layout with a page length and a page header pages its output: the
// header opens every page; before a section that would run into the page
// footer the page is filled with blank lines and closed with the footer (a
// blank line, "PAGE" with the page number, a form feed). Closing the layout
// closes the last page the same way, so a body with no detail line is still
// one page with its header and footer. A layout without a header (the
// title layout) writes its sections as they come and no footer.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/record/record_file.h"
#include "runtime/record/status.h"

namespace dk::rveld {

using Section = std::vector<std::string>;

struct PageFormat {
  int length = 0;       // lines per page, footer included; 0: no paging
  Section header;       // printed at the top of every page
  int footer_col = 37;  // column of "PAGE" in the footer
};

class ReportLayout {
 public:
  // `line` and `page` are the line and page counters the layout keeps
  // current (the page counter starts at 1 on the first page).
  ReportLayout(PageFormat format, int& line, int& page);
  ~ReportLayout();
  ReportLayout(const ReportLayout&) = delete;
  ReportLayout& operator=(const ReportLayout&) = delete;

  // Opens the file `name` of `dir` ("+name" appends). 5 when it cannot be
  // opened.
  Status open(const DataDir& dir, std::string_view name);
  // Prints a section; the first print of a paged layout opens page 1.
  void print(const Section& section);
  // Prints a section that must not be the last thing on a page (a group
  // header): it is held back and printed in one piece with the next
  // section, on a new page when the two do not fit on this one. Held at
  // close(), it is printed alone.
  void print_kept_with_next(const Section& section);
  // Closes the last page (paged layouts) and the file. 93 when a write
  // failed on the way.
  Status close();
  // Closes the file as it stands, without a page footer (a cancelled run).
  void abandon();

 private:
  void start_page();
  void finish_page();
  void write_line(const std::string& text);
  void print_now(const Section& section);

  PageFormat format_;
  int& line_;
  int& page_;
  std::FILE* out_ = nullptr;
  bool page_open_ = false;
  Section held_;  // printed with the next section
  bool failed_ = false;
};

}  // namespace dk::rveld
