// The report family: one engine that runs every report of the reports
// program, and the member description each report gives it.
//
// A run asks for its selection, writes the title block into the report file
// (created anew), then appends the body: pages with header and footer, one
// detail section per qualifying record of the main file in the order of
// one key, group headers and footers, and the report totals. While the
// body is written the report file name carries a "+" (the layouts append);
// every way out of the run removes it again. The finished file goes to the
// routing. Esc or the reject key while building cancels: the file keeps
// what was written, nothing is routed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/record/decl.h"
#include "runtime/record/status.h"
#include "runtime/screen/owned_layout.h"
#include "rveld/context.h"
#include "rveld/reports/report_columns.h"
#include "rveld/reports/report_layout.h"

namespace dk::rveld {

// What a record read from the main file is to the report.
enum class Verdict {
  kKeep,  // printed
  kSkip,  // passed over; the next record is read
  kEnd,   // out of range: the report ends before it
};

// How the main file is read.
struct ReadPlan {
  KeyRef key;
  bool build = false;      // an index rebuilt from the data before reading
  bool backward = false;   // highest value first
  bool at_buffer = false;  // start at the key value held in the record buffer
  KeyRef also_build{};     // another index of the file that the rules read by (file null: none)
};

struct ReportMember;

// The state of one report run, handed to the member's hooks.
struct ReportRun {
  RveldContext& ctx;
  const ReportMember& member;
  int choice = 0;          // choice value of the calling menu, read at the start
  int32_t run_date = 0;    // day number of the run
  int64_t run_time = 0;    // time of day of the run, hundredths of a second
  int64_t running = 0;     // running number of the current detail line
  // Named by the member in structs of its own (report_amounts.h).
  Amounts group;           // sums of the current group
  Amounts total;           // sums of the report
  Amounts values;          // computed values of the current record (set by qualify)
  std::string saved_text;  // a selection value saved before the title centres it
  std::string value_text;  // a computed text of the current record
  int64_t mark = 0;        // a number the member carries from record to record
  int64_t groups = 0;      // groups started so far (the first is 1)
  bool stop = false;       // set by a member: the report ends after the current detail
};

// One report. Declared data first, then the hooks that hold its own rules.
// Hooks marked optional may be null.
struct ReportMember {
  std::string_view name;       // "PRT_STAT"
  std::string_view main_file;  // prefix of the file read: "STA" (a run may read
                               // another by its ReadPlan's key)
  int page_length = 52;        // body page length, footer included
  int footer_col = 37;         // column of "PAGE" in the page footer
  bool top_count = false;      // the top count limits the detail lines
  // optional (file null: in the order read): records of equal value of the
  // key the run reads by come in the order of this key, taken from the
  // record the qualify hook leaves in that key's file buffer. PLA::PLA_NAME
  // orders them by the player looked up, as the player list orders names;
  // records equal in both stay in the order read. The run of equal values
  // keeps its place in the order read. A tie is printed with the buffers
  // of the main file and of this key's file and the computed values as its
  // qualify left them (qualify is not called again).
  KeyRef ties_by{};

  // Clears the selection values the report uses and asks for its selection;
  // returns the key that ended it (Esc: the report does not run).
  int (*select)(ReportRun&) = nullptr;
  // Sets the report title and moves the selection into the main file's key
  // fields; returns how the file is read. Called after the buffer of the
  // main file was cleared to its lowest values.
  ReadPlan (*start)(ReportRun&) = nullptr;
  // The title block, declared; rendered after start, into the report file
  // created anew.
  SectionDecl title;
  // The page header, declared; rendered once, when the body opens.
  SectionDecl page_header;
  // The rules of a record just read: skip, range end, look-ups, computed
  // values (into run.values and run.value_text).
  Verdict (*qualify)(ReportRun&) = nullptr;
  // The detail section, printed for each record unless print_detail is set.
  SectionDecl detail;
  // optional: prints the detail of the current record itself, for a report
  // that prints several sections per record (from its declared ones).
  void (*print_detail)(ReportRun&, ReportLayout&) = nullptr;
  Amounts (*amounts)(ReportRun&) = nullptr;          // optional: what the record adds to the sums
  std::string (*group_value)(ReportRun&) = nullptr;  // optional: the records' group
  // The group header at the start of every group, the group footer after
  // its last record (which it sees in the buffers), the report totals after
  // the last group footer; declared, and an empty one prints nothing.
  SectionDecl group_header;
  SectionDecl group_footer;
  SectionDecl totals;
  // optional: runs after the last record, before the last group footer
  // (the complete set report's trailing missing cards).
  void (*finish)(ReportRun&, ReportLayout&) = nullptr;
};

// What a run ended in.
enum class ReportEnd {
  kNotAsked,   // Esc at the selection: nothing written
  kCancelled,  // Esc or reject while building: the partial file stays, not routed
  kRouted,     // finished and handed to the routing
  kFailed,     // the report file could not be written (see the status)
};

struct ReportOutcome {
  ReportEnd end = ReportEnd::kNotAsked;
  Status status;
  // kFailed: the error has not been shown yet (the report file could not
  // be written, or an index could not be built). Errors of opening a data
  // file were shown by the data folder's stop handler already.
  bool unreported = false;
};

// Where the engine takes what it does not own: the routing and the date.
struct ReportServices {
  std::function<void(RveldContext&, std::string_view)> route;
  std::function<int32_t()> today;  // day number of today
  bool ask_selection = true;       // false: the selection values are set already
  // Records of a run of ties (ReportMember::ties_by) held in memory at
  // once; a longer run is sorted in chunks of this many on a scratch file,
  // which are merged.
  size_t tie_buffer = 8192;
};

// The services of a real run: RouteFile and the system clock
// (report_table.cc).
ReportServices StandardServices();

// The window shown while a report is built, for the walk of every layout.
std::vector<NamedLayout> ReportEngineLayouts();

// Runs one report.
ReportOutcome RunReport(RveldContext& ctx, const ReportMember& member,
                        const ReportServices& services);

// An amounts hook: the record adds its computed values (run.values) to
// the sums.
Amounts ValuesAsAmounts(ReportRun& run);

// A qualify helper: the year rule. True when the record is to be skipped
// (a year was selected and `year` differs from it).
bool FailsYearRule(const ReportRun& run, int64_t year);
// The year of a day number (0 for no date).
int YearOfDate(int32_t day_number);
// A qualify helper: the code rule. True when the record is to be skipped: a
// code was selected and `value` differs from it, or (`blank_skipped`) the
// record has no code. Trailing blanks do not count on either side.
bool FailsCode(std::string_view value, std::string_view selected, bool blank_skipped);

// Reads player `namenum` into the PLAYER.DAT buffer; a missing player
// leaves the buffer cleared, so the name prints blank.
void LookUpPlayer(RveldContext& ctx, int32_t namenum);
// The name of the player in the PLAYER.DAT buffer as reports print it.
std::string NameOfPlayer(const RveldContext& ctx);

}  // namespace dk::rveld
