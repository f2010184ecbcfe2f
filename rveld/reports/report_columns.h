// Report sections declared as tables of columns.
//
// A section is a list of lines; a line is a list of columns; a column is
// where a value stands (its first column, counted from 1), what the value
// is (a label, a record field named as the tables name fields, "PRG:PAID",
// a selection value, or a value of the run), and the form it prints in with
// its width. An empty line prints blank. Rendering a section puts each
// column's text at its place, as the line builder of report_format.h does.
//
// The same tables say what a report's detail lines hold, column by column,
// for anything that writes the report in another shape.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rveld/reports/report_amounts.h"
#include "rveld/reports/report_layout.h"

namespace dk::rveld {

struct ReportRun;
struct ReportMember;

// The forms of report_format.h a column prints in.
enum class ColumnForm : uint8_t {
  kLabel,    // the column's `name` as it stands: headings and labels
  kText,     // text(n): left-aligned in `width`, cut or padded
  kRight,    // a text right-aligned in `width` ('#' when longer)
  kInteger,  // n: a whole number right-aligned in `width`
  kMoney,    // cents with their two decimals in `width` (a loss keeps its sign)
  kDate,     // MM/DD/YYYY of a day number, 10 characters
  kZip,      // 12345 or 12345-6789, 10 characters
  kPhone,    // (123) 456-7890, 14 characters
  kCentred,  // a text centred in `width`, the extra blank to the right
  kTime,     // " 1:05PM" of a time of day, 7 characters
};

// Where a column's value comes from.
enum class ColumnValue : uint8_t {
  kLabel,      // none: a kLabel column prints its name
  kField,      // the record field `name` ("PRG:CONAME") in its file's buffer
  kRunning,    // the running number of the detail line
  kValue,      // an amount of run.values, a value the report computed for the record
  kGroup,      // an amount of run.group, a sum of the current group
  kTotal,      // an amount of run.total, a sum of the whole report
  kMark,       // run.mark, a number the report carries from record to record
  kGroups,     // run.groups, the number of groups started so far
  kValueText,  // run.value_text, a text the report computed for the record
  kPlayer,     // the name of the player in the PLAYER.DAT buffer ("LAST, FIRST")
  kSelection,  // the selection value of the context named `name`: "YEAR",
               // "CODE", "NAME", "TEAM", or "TITLE" (the run's centred title)
  kSavedText,  // run.saved_text, a selection value saved before the title centres it
  kRunTime,    // run.run_time, the time of day the run started
  kRunDate,    // run.run_date, the day of the run
  kHook,       // what the column's `text` or `number` hook gives for the run
};

struct ReportColumn {
  int col = 1;  // first column of the line, counted from 1
  ColumnValue value = ColumnValue::kLabel;
  // kLabel: the text; kField: the field ("PRG:PAID"); any other: what the
  // value is, in capitals ("VALUE", "GAIN/LOSS"), its name as data.
  std::string_view name;
  // kValue, kGroup, kTotal: reads the named amount the column prints.
  int64_t (*amount)(const Amounts&) = nullptr;
  ColumnForm form = ColumnForm::kLabel;
  int width = 0;  // characters; a label's width is its text's length
  // kHook: the value, a text for the text forms or a number for the
  // others (cents for kMoney).
  std::string (*text)(const ReportRun&) = nullptr;
  int64_t (*number)(const ReportRun&) = nullptr;
};

// Columns as the report tables give them: column, what, form, width.
constexpr ReportColumn Label(int col, std::string_view text) { return {.col = col, .name = text}; }
constexpr ReportColumn Field(int col, std::string_view field, ColumnForm form, int width = 0) {
  return {.col = col, .value = ColumnValue::kField, .name = field, .form = form, .width = width};
}
constexpr ReportColumn Running(int col, int width) {
  return {.col = col,
          .value = ColumnValue::kRunning,
          .name = "NUMBER",
          .form = ColumnForm::kInteger,
          .width = width};
}
constexpr ReportColumn Player(int col) {
  return {.col = col,
          .value = ColumnValue::kPlayer,
          .name = "PLAYER",
          .form = ColumnForm::kText,
          .width = 30};
}
// A selection value of the context, by its name ("YEAR").
constexpr ReportColumn Selection(int col, std::string_view name, ColumnForm form, int width) {
  return {.col = col, .value = ColumnValue::kSelection, .name = name, .form = form, .width = width};
}
// The characters of the run's title (RveldContext::title), which the start
// of a report centres in them.
inline constexpr int kTitleWidth = 45;
// The run's title at `col`.
constexpr ReportColumn RunTitle(int col) {
  return Selection(col, "TITLE", ColumnForm::kText, kTitleWidth);
}
// A value of the run that is not an amount: kMark, kGroups or kValueText.
constexpr ReportColumn Of(int col, ColumnValue value, std::string_view name, ColumnForm form,
                          int width) {
  return {.col = col, .value = value, .name = name, .form = form, .width = width};
}
// The named amount `Field` (&SoldSums::sale, report_amounts.h) of the
// record's values, of the group's sums or of the report's sums.
template <auto Field>
constexpr ReportColumn RecordAmount(int col, std::string_view name, ColumnForm form, int width) {
  return {.col = col,
          .value = ColumnValue::kValue,
          .name = name,
          .amount = &ReadAmount<Field>,
          .form = form,
          .width = width};
}
template <auto Field>
constexpr ReportColumn GroupAmount(int col, std::string_view name, ColumnForm form, int width) {
  ReportColumn c = RecordAmount<Field>(col, name, form, width);
  c.value = ColumnValue::kGroup;
  return c;
}
template <auto Field>
constexpr ReportColumn TotalAmount(int col, std::string_view name, ColumnForm form, int width) {
  ReportColumn c = RecordAmount<Field>(col, name, form, width);
  c.value = ColumnValue::kTotal;
  return c;
}

using ReportLine = std::span<const ReportColumn>;
using SectionDecl = std::span<const ReportLine>;

// The title line every title block carries: the time of the run at
// column 3, the report's name (a label, or the run's title), the date of
// the run at column 68.
inline constexpr int kTitleTimeCol = 3;
inline constexpr int kTitleDateCol = 68;
constexpr std::array<ReportColumn, 3> TitleLine(ReportColumn name) {
  return {ReportColumn{.col = kTitleTimeCol,
                       .value = ColumnValue::kRunTime,
                       .name = "TIME",
                       .form = ColumnForm::kTime},
          name,
          ReportColumn{.col = kTitleDateCol,
                       .value = ColumnValue::kRunDate,
                       .name = "DATE",
                       .form = ColumnForm::kDate}};
}
constexpr std::array<ReportColumn, 3> TitleLine(int name_col, std::string_view name) {
  return TitleLine(Label(name_col, name));
}
// The selected year of a title block, "FOR YEAR: 1957".
inline constexpr ReportColumn kForYearLine[] = {Label(3, "FOR YEAR:"),
                                                Selection(13, "YEAR", ColumnForm::kInteger, 4)};

// True when `name` is a selection value a kSelection column can print.
bool IsSelectionName(std::string_view name);

// The characters a column takes: its width, or its text's for a label.
int ColumnWidth(const ReportColumn& column);
// The width a form always has (date 10, zip 10, phone 14, time 7); 0 for
// a form whose width the column gives.
int FixedWidth(ColumnForm form);

// The text of `column` for the record in the buffers, in its form and
// width, as the report prints it.
std::string ColumnText(const ReportRun& run, const ReportColumn& column);
// One line of columns.
std::string RenderLine(const ReportRun& run, ReportLine line);
// A whole section.
Section Render(const ReportRun& run, SectionDecl section);

// The columns of a member's detail section that hold values (labels left
// out), line by line and in the order declared.
std::vector<const ReportColumn*> DetailColumns(const ReportMember& member);

// A value column's name as a table header: a field's name without its
// file's prefix ("PAID" for PRG:PAID), any other value's own name.
std::string ColumnName(const ReportColumn& column);
// The texts of `columns` for the record in the buffers, as printed,
// without the blanks around them.
std::vector<std::string> DetailRow(const ReportRun& run,
                                   const std::vector<const ReportColumn*>& columns);

}  // namespace dk::rveld
