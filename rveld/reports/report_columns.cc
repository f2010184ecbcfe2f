/*
 * Turns the column tables of a report into text. ColumnText asks ValueOf for the column's value as
 * a Datum, chosen by where the value comes from, and then prints it in the column's form.
 * RenderLine and Render build lines and sections from these texts, while DetailRow trims the same
 * texts for use as data, so both shapes of a report show the same values. Everything is read from
 * the run and from the record buffers of its context, which must already hold the record to print.
 */
#include "rveld/reports/report_columns.h"

#include "families/field_ref.h"
#include "rveld/family_names.h"
#include "rveld/reports/report_engine.h"
#include "rveld/reports/report_format.h"

namespace dk::rveld {
namespace {

// A column's value before its form: a text, or a number with `scale`
// decimals.
struct Datum {
  // A datum fills either the text or the number. A form that reads the other one gets an empty
  // text or zero.
  std::string text;
  int64_t number = 0;
  // With scale 2, a number of 1234 means 12.34.
  int scale = 0;
};

// A name that resolves to no field gives an empty datum, so the column prints as blank or zero and
// the report goes on.
Datum FieldDatum(const ReportRun& run, std::string_view name) {
  FieldRef field = ResolveField(run.ctx, name);
  if (!field) return {};
  if (field.is_text()) return {.text = field.text()};
  return {.number = field.scaled(),
          .scale = field.decl->type == FieldType::kDecimal ? field.decl->decimals : 0};
}

// The selection values a column prints, by name: the values as the
// selection screens and the start of the run leave them.
struct SelectionValue {
  std::string_view name;
  Datum (*datum)(const RveldContext&);
};
// A name added here is at once accepted by IsSelectionName and printable by a kSelection column.
constexpr SelectionValue kSelectionValues[] = {
    {"YEAR", [](const RveldContext& ctx) { return Datum{.number = ctx.year.scaled()}; }},
    {"CODE", [](const RveldContext& ctx) { return Datum{.text = std::string(ctx.code.raw())}; }},
    {"NAME", [](const RveldContext& ctx) { return Datum{.text = std::string(ctx.name.raw())}; }},
    {"TEAM", [](const RveldContext& ctx) { return Datum{.text = std::string(ctx.team.raw())}; }},
    {"TITLE", [](const RveldContext& ctx) { return Datum{.text = std::string(ctx.title.raw())}; }},
};
// RunTitle takes its width from kTitleWidth; if the context's title had another size, the column
// would cut or pad it.
static_assert(kTitleWidth == decltype(RveldContext::title)::kSize);

const SelectionValue* FindSelection(std::string_view name) {
  for (const SelectionValue& s : kSelectionValues)
    if (s.name == name) return &s;
  return nullptr;
}

Datum ValueOf(const ReportRun& run, const ReportColumn& c) {
  switch (c.value) {
    case ColumnValue::kLabel:
      return {.text = std::string(c.name)};
    case ColumnValue::kField:
      return FieldDatum(run, c.name);
    case ColumnValue::kRunning:
      return {.number = run.running};
    case ColumnValue::kValue:
      // Amounts are plain whole numbers, so the form decides their meaning: cents under kMoney, a
      // count otherwise. The amount reader is called unchecked and must be set for this value and
      // for the group and total ones.
      return {.number = c.amount(run.values), .scale = c.form == ColumnForm::kMoney ? 2 : 0};
    case ColumnValue::kGroup:
      return {.number = c.amount(run.group), .scale = c.form == ColumnForm::kMoney ? 2 : 0};
    case ColumnValue::kTotal:
      return {.number = c.amount(run.total), .scale = c.form == ColumnForm::kMoney ? 2 : 0};
    case ColumnValue::kMark:
      return {.number = run.mark};
    case ColumnValue::kGroups:
      return {.number = run.groups};
    case ColumnValue::kValueText:
      return {.text = run.value_text};
    case ColumnValue::kPlayer:
      return {.text = NameOfPlayer(run.ctx)};
    case ColumnValue::kSelection: {
      const SelectionValue* selection = FindSelection(c.name);
      return selection ? selection->datum(run.ctx) : Datum{};
    }
    case ColumnValue::kSavedText:
      return {.text = run.saved_text};
    case ColumnValue::kRunTime:
      return {.number = run.run_time};
    case ColumnValue::kRunDate:
      return {.number = run.run_date};
    case ColumnValue::kHook:
      // The number hook wins when a column has both; with neither, the value is an empty text.
      if (c.number) return {.number = c.number(run), .scale = c.form == ColumnForm::kMoney ? 2 : 0};
      return {.text = c.text ? c.text(run) : std::string()};
  }
  return {};
}

// Drops the decimals by cutting toward zero, without rounding: 1299 with scale 2 becomes 129, then
// 12, and -1299 becomes -12.
int64_t Whole(const Datum& d) {
  int64_t v = d.number;
  for (int k = 0; k < d.scale; ++k) v /= 10;
  return v;
}

}  // namespace

bool IsSelectionName(std::string_view name) { return FindSelection(name) != nullptr; }

int FixedWidth(ColumnForm form) {
  switch (form) {
    case ColumnForm::kDate:
    case ColumnForm::kZip:
      return 10;
    case ColumnForm::kPhone:
      return 14;
    case ColumnForm::kTime:
      return 7;
    default:
      return 0;
  }
}

int ColumnWidth(const ReportColumn& column) {
  // Labels come first because Label leaves the width at 0.
  if (column.form == ColumnForm::kLabel) return static_cast<int>(column.name.size());
  int fixed = FixedWidth(column.form);
  return fixed != 0 ? fixed : column.width;
}

std::string ColumnText(const ReportRun& run, const ReportColumn& column) {
  Datum d = ValueOf(run, column);
  switch (column.form) {
    case ColumnForm::kLabel:
      return std::string(column.name);
    case ColumnForm::kText:
      return TextField(d.text, column.width);
    case ColumnForm::kRight:
      return RightField(d.text, column.width);
    case ColumnForm::kInteger:
      return IntField(Whole(d), column.width);
    case ColumnForm::kMoney:
      // Here the scale is passed on, so cents keep their decimals; the whole number forms go
      // through Whole instead.
      return NumberField(d.number, d.scale, column.width, 2);
    case ColumnForm::kDate:
      return DateField(static_cast<int32_t>(Whole(d)));
    case ColumnForm::kZip:
      return ZipField(Whole(d));
    case ColumnForm::kPhone:
      return PhoneField(Whole(d));
    case ColumnForm::kCentred:
      return CentredField(d.text, column.width);
    case ColumnForm::kTime:
      return TimeField(d.number);
  }
  return {};
}

std::string RenderLine(const ReportRun& run, ReportLine line) {
  Line out;
  for (const ReportColumn& column : line) out.at(column.col, ColumnText(run, column));
  return out.str();
}

Section Render(const ReportRun& run, SectionDecl section) {
  Section out;
  out.reserve(section.size());
  // A line without columns still adds its entry, which keeps the blank lines of a section in
  // place.
  for (ReportLine line : section) out.push_back(RenderLine(run, line));
  return out;
}

// The pointers lead into the member's own column tables, which must outlive the returned list.
std::vector<const ReportColumn*> DetailColumns(const ReportMember& member) {
  std::vector<const ReportColumn*> out;
  for (ReportLine line : member.detail)
    for (const ReportColumn& column : line)
      if (column.value != ColumnValue::kLabel) out.push_back(&column);
  return out;
}

std::string ColumnName(const ReportColumn& column) {
  std::string_view name = column.name;
  // For "PRG:PAID" the colon is at 3 and the name starts at 4. Without a colon, npos + 1 wraps to
  // 0 and the whole name is kept.
  if (column.value == ColumnValue::kField) name = name.substr(name.find(':') + 1);
  return std::string(name);
}

// Gives one text per column, empty ones included, so a row stays in step with headers made from
// the same list.
std::vector<std::string> DetailRow(const ReportRun& run,
                                   const std::vector<const ReportColumn*>& columns) {
  std::vector<std::string> row;
  row.reserve(columns.size());
  for (const ReportColumn* column : columns) {
    std::string text = ColumnText(run, *column);
    const size_t first = text.find_first_not_of(' ');
    // An all-blank text is handled apart because substr would throw on npos. For "  12 " the first
    // character is at 2 and the last at 3, so two characters are kept.
    text = first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
    row.push_back(std::move(text));
  }
  return row;
}

}  // namespace dk::rveld
