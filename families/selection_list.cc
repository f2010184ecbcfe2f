/*
 * Shows a file's records as a paged list, drawn from a ListMember description, and works its keys
 * until the user picks a record or leaves. The ListRun constructor resolves the member's names to
 * fields and keys; run() opens the screen, fills the first page and loops over keys, most of which
 * go to on_list_box(). Paging code positions the file from its record buffer, reads entries into
 * table_ and ends in show_page(). The record buffer is shared with forms and hooks, so the range
 * fields must be set again after a clear. Called procedures answer through ctx_.action.
 */
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "data/numbering.h"
#include "families/list_run.h"
#include "families/program_context.h"
#include "runtime/screen/field_format.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/stop_message.h"
#include "runtime/text/text_fit.h"

namespace dk::families {
namespace {

constexpr Attr kBoxColor = 0x1D;
constexpr Attr kTitleColor = kListTitleColour;
constexpr Attr kHeadingColor = kListHeadingColour;
// Bounds the typed text and is also the width of the locator's display, so what is typed fits what
// is shown.
constexpr int kLocatorMax = 20;
// Where the leading and pre-list fields rest: row 2, behind the locator.
constexpr int kRestRow = 2, kRestCol = 23;

// The notice of a list that is empty where it must not add.
constexpr Attr kNoticeColor = 0x4F;
constexpr int kNoticeRows = 4, kNoticeMargin = 3;
constexpr std::string_view kNoticeKey = "PRESS ANY KEY";

// The screen fields of every list.
constexpr int kLeadingField = 1, kPreListField = 2, kListBoxField = 3;

// The frame of shade blocks on rows 1 and 25 and in columns 1 and 80.
constexpr std::string_view kShadeRow = "\xFF\xB2\x50";
constexpr std::string_view kShade = "\xB2";

// Cuts as well as fills: a text longer than `width` loses its end.
std::string Pad(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

// A value shown in a column.
std::string ColumnText(const ListColumn& c, const FieldRef& f) {
  // A column whose field did not resolve keeps its place with blanks, without the suffix.
  if (!f) return std::string(c.width, ' ');
  FieldLayout layout;
  switch (c.kind) {
    case ColumnKind::kText:
      layout.kind = FieldKind::kText;
      layout.width = c.width;
      break;
    case ColumnKind::kNumber:
      layout.kind = FieldKind::kNumber;
      layout.mask = c.mask;
      break;
    case ColumnKind::kDate:
      layout.kind = FieldKind::kDate;
      break;
  }
  // The suffix comes after the padded value and takes room beyond c.width: width 6 with a
  // one-character suffix fills 7 columns.
  return Pad(FormatField(layout, f.var()), c.width) + std::string(c.suffix);
}

// A window's colour wins over the member's own; a member colour of 0 means none was given and the
// default applies.
Attr BoxColour(const ListMember& m) {
  if (m.window.rows > 0) return m.window.colour;
  return m.colour != 0 ? m.colour : kBoxColor;
}
// Once the list has a window or a colour of its own, title and headings take the box's colour; the
// separate title and heading defaults serve a plain list.
Attr TitleColour(const ListMember& m) {
  return m.window.rows > 0 || m.colour != 0 ? BoxColour(m) : kTitleColor;
}
Attr HeadingColour(const ListMember& m) {
  return m.window.rows > 0 || m.colour != 0 ? BoxColour(m) : kHeadingColor;
}

// The list heading of the calling form, on row 2 at the title's column.
constexpr int kHeadingRow = 2;
// Taken from the type of the context's field, so the display follows if the field's length
// changes.
constexpr int kHeadingWidth = decltype(ProgramContext::heading)::kSize;

// The displays after the header's values: the list heading (ListTitle::
// kListHeading), then the locator; 0 for a list without one.
int HeadingDisplay(const ListMember& m) {
  if (m.title_kind != ListTitle::kListHeading) return 0;
  return static_cast<int>(m.header.values.size()) + 1;
}
// Displays are numbered from 1. With 3 header values, a list heading and a locator, the heading is
// 4, the locator 5 and the hooks' first value 6; without the heading the locator moves up to 4.
// ListLayout() must add the displays in this same order.
int LocatorDisplay(const ListMember& m) {
  if (!m.locator) return 0;
  return static_cast<int>(m.header.values.size()) + (HeadingDisplay(m) != 0 ? 2 : 1);
}

std::span<const ListValue> ValuesOf(const ListMember& m) {
  return m.hooks ? m.hooks->values : std::span<const ListValue>{};
}

// The display of the hooks' first value; the values follow it in their
// order, a value on each row taking one display per list row.
int FirstValueDisplay(const ListMember& m) {
  return static_cast<int>(m.header.values.size()) + (HeadingDisplay(m) != 0 ? 1 : 0) +
         (LocatorDisplay(m) != 0 ? 1 : 0) + 1;
}
int ValueDisplays(const ListValue& v, const ListMember& m) { return v.each_row ? m.rows : 1; }

// The display of value `value` on list row `row` (1-based).
int ValueDisplay(const ListMember& m, size_t value, int row) {
  int n = FirstValueDisplay(m);
  const std::span<const ListValue> values = ValuesOf(m);
  // Skips the displays of the values before this one. If the first display is 6 and a single value
  // is followed by one on each of 10 rows, row 3 of the second value is 6 + 1 + 2 = 9, and a third
  // value would start at 17.
  for (size_t k = 0; k < value; ++k) n += ValueDisplays(values[k], m);
  return values[value].each_row ? n + row - 1 : n;
}

// With bar_row 5 and two lines per row, list row 3 lies on screen row 5 + 2 * 2 = 9.
int ValueRow(const ListMember& m, const ListValue& v, int row) {
  return v.each_row ? m.bar_row + (row - 1) * m.lines_per_row : v.row;
}

}  // namespace

int TitleColumn(const ListMember& m) {
  // A column given by the member wins; otherwise the title is centred. In a window 60 wide, a
  // title of 21 characters starts at (60 - 21) / 2 + 1 = 20.
  if (m.title_col != 0) return m.title_col;
  const int cols = m.window.rows > 0 ? m.window.cols : kScreenCols;
  return (cols - static_cast<int>(m.title.size())) / 2 + 1;
}

OwnedLayout ListLayout(const ListMember& m) {
  const bool windowed = m.window.rows > 0;
  OwnedLayout screen;
  screen.frame = {.base = 0x07, .help_id = m.help_id};
  if (windowed) {
    screen.frame.rows = m.window.rows;
    screen.frame.cols = m.window.cols;
    screen.frame.base = m.window.colour;
    screen.boxes = {
        BoxLayout{.rows = m.window.rows, .cols = m.window.cols, .attr = m.window.colour}};
  } else {
    // The fill covers rows 2 to 24 and columns 2 to 79, which leaves the outermost rows and
    // columns to the shade frame.
    screen.boxes = {BoxLayout{.row = 2,
                              .col = 2,
                              .rows = 23,
                              .cols = 78,
                              .style = BoxStyle::kNone,
                              .attr = BoxColour(m),
                              .fill = true}};
    screen.texts.push_back({.row = 1, .col = 1, .text = kShadeRow});
    screen.texts.push_back({.row = 25, .col = 1, .text = kShadeRow});
    screen.texts.push_back({.row = 2, .col = 1, .text = kShade, .repeat = 23});
    screen.texts.push_back({.row = 2, .col = 80, .text = kShade, .repeat = 23});
    // This box carries no colour of its own, unlike the one it lies on; hide_value() relies on
    // that and blanks this row in the base colour.
    if (m.plain_row != 0)
      screen.boxes.push_back(BoxLayout{.row = m.plain_row,
                                       .col = 2,
                                       .rows = 1,
                                       .cols = 78,
                                       .style = BoxStyle::kNone,
                                       .fill = true});
  }
  // Without a row of its own the title goes on row 2, or on row 3 when an over-title takes row 2.
  int title_row = m.title_row != 0 ? m.title_row : m.over_title.empty() ? 2 : 3;
  if (!m.over_title.empty())
    screen.texts.push_back(
        {.row = 2, .text = m.over_title, .attr = TitleColour(m), .centered = true});
  if (m.title_kind == ListTitle::kFixed && !m.title.empty())
    screen.texts.push_back(
        {.row = title_row, .col = TitleColumn(m), .text = m.title, .attr = TitleColour(m)});
  for (const ListColumn& c : m.columns)
    if (!c.heading.empty())
      screen.texts.push_back({.row = m.heading_row + c.line,
                              .col = c.heading_col != 0 ? c.heading_col : c.col,
                              .text = c.heading,
                              .attr = HeadingColour(m)});
  for (const ListText& t : m.texts)
    screen.texts.push_back({.row = t.row,
                            .col = t.col,
                            .text = t.text,
                            .attr = t.colour != 0 ? t.colour : TitleColour(m)});
  if (!m.footer.empty())
    screen.texts.push_back({.row = 24, .text = m.footer, .attr = TitleColour(m), .centered = true});
  const ListHeader& header = m.header;
  screen.texts.insert(screen.texts.end(), header.texts.begin(), header.texts.end());

  // The hidden fields rest behind the locator, inside a narrow window.
  const int rest_col = std::min(kRestCol, windowed ? static_cast<int>(m.window.cols) : kScreenCols);
  // The order of these three gives them the numbers kLeadingField, kPreListField and
  // kListBoxField, by which run() tells the fields apart.
  screen.fields = {
      FieldLayout{.kind = FieldKind::kHidden, .row = kRestRow, .col = rest_col},
      FieldLayout{.kind = FieldKind::kHidden, .row = kRestRow, .col = rest_col},
      FieldLayout{.kind = FieldKind::kListBox,
                  .row = m.bar_row,
                  .col = m.bar_col,
                  .width = m.bar_width,
                  .rows = m.rows,
                  .row_lines = m.lines_per_row,
                  .attr = BoxColour(m)},
  };
  // From here on the order of the displays is what HeadingDisplay(), LocatorDisplay() and
  // ValueDisplay() count by: header values, heading, locator, hook values. A display added between
  // them shifts the numbers of those that follow.
  for (const HeaderValue& v : header.values)
    screen.displays.push_back(
        {.kind = FieldKind::kText, .row = v.row, .col = v.col, .width = v.width, .attr = v.colour});
  if (HeadingDisplay(m) != 0)
    screen.displays.push_back({.kind = FieldKind::kText,
                               .row = kHeadingRow,
                               .col = TitleColumn(m),
                               .width = kHeadingWidth,
                               .attr = TitleColour(m)});
  if (LocatorDisplay(m) != 0)
    screen.displays.push_back({.kind = FieldKind::kText,
                               .row = m.locator_row,
                               .col = m.locator_col,
                               .width = kLocatorMax,
                               .attr = TitleColour(m)});
  for (const ListValue& v : ValuesOf(m))
    for (int row = 1; row <= ValueDisplays(v, m); ++row)
      screen.displays.push_back({.kind = FieldKind::kText,
                                 .row = ValueRow(m, v, row),
                                 .col = v.col,
                                 .width = v.width,
                                 .attr = v.colour != 0 ? v.colour : TitleColour(m)});
  return screen;
}

OwnedLayout EmptyNoticeLayout(const ListMember& m) {
  OwnedLayout notice;
  // The margin counts the frame's own column: a notice of 20 characters makes the box 26 wide,
  // with the text in columns 4 to 23.
  int width = static_cast<int>(m.empty_notice.size()) + 2 * kNoticeMargin;
  notice.frame = {.rows = kNoticeRows, .cols = width, .base = kNoticeColor, .help_id = m.help_id};
  notice.boxes = {
      {.row = 1, .col = 1, .rows = kNoticeRows, .cols = width, .style = BoxStyle::kDouble}};
  notice.texts = {{.row = 2, .col = 1 + kNoticeMargin, .text = m.empty_notice},
                  {.row = 3, .text = kNoticeKey, .centered = true}};
  return notice;
}

void RunList(ProgramContext& ctx, const ListMember& member, ListCounts* counts) {
  ListRun run(ctx, member, counts);
  run.run();
}

// Names that do not resolve are kept as empty fields and tested where they are used: a range or
// filter field without a match restricts nothing, a column shows blanks, and the locator takes no
// keys. Without the file or the key, run() returns before it draws. The counts go to the caller's
// object if one is given, otherwise to the run's own.
ListRun::ListRun(ProgramContext& ctx, const ListMember& member, ListCounts* counts)
    : ctx_(ctx), m_(member), counts_(counts ? *counts : own_counts_) {
  file_ = ctx_.file_named(m_.file);
  if (auto k = ResolveKey(ctx_, m_.key)) key_ = *k;
  if (file_ != nullptr && key_.file != nullptr) {
    // The locator searches on the first component of the list's key. The part up to and including
    // the colon is kept as the prefix ("PLA:" is 4 characters), and the component's name is added
    // to it.
    std::string first(m_.key.substr(0, m_.key.find(':') + 1));
    first += key_.decl().components[0];
    locator_field_ = ResolveField(ctx_, first);
  }
  for (size_t r = 0; r < m_.ranges.size(); ++r)
    if (!m_.ranges[r].field.empty()) range_fields_[r] = ResolveField(ctx_, m_.ranges[r].field);
  if (!m_.filter.field.empty()) filter_field_ = ResolveField(ctx_, m_.filter.field);
  // An unresolved column is added too, since make_entry() pairs fields with columns by index.
  for (const ListColumn& c : m_.columns) column_fields_.push_back(ResolveField(ctx_, c.field));
  for (const RelatedRead& rel : m_.related) {
    if (rel.key.empty()) continue;
    Related r{ResolveField(ctx_, rel.key_field), ResolveField(ctx_, rel.from),
              ResolveKey(ctx_, rel.key)};
    // A relation is used only when both fields and the key resolve.
    if (r.to && r.from && r.key) related_.push_back(r);
  }
}

// ---- Screen --------------------------------------------------------------------------

Attr ListRun::box_colour() const { return BoxColour(m_); }
Attr ListRun::title_colour() const { return TitleColour(m_); }

void ListRun::bind_header() {
  Screens& s = ctx_.screens;
  const ListHeader& header = m_.header;
  // One text per value, kept in place from here on: the displays point at
  // them. A field's value shows the field itself.
  header_lines_.assign(header.values.size(), std::string());
  header_parts_.assign(header.values.size(), {});
  for (size_t k = 0; k < header.values.size(); ++k) {
    const HeaderValue& v = header.values[k];
    VarRef var = VarRef::Of(header_lines_[k]);
    // A field that does not resolve leaves the display on its header line, which stays empty.
    if (v.shows == HeaderShows::kField)
      if (FieldRef field = ResolveField(ctx_, v.field)) var = field.var();
    for (const HeaderPart& part : v.parts) header_parts_[k].push_back(ResolveField(ctx_, part.field));
    s.bind_display(static_cast<int>(k) + 1, var);
  }
  if (int n = HeadingDisplay(m_)) s.bind_display(n, VarRef::Of(ctx_.heading));
  if (int n = LocatorDisplay(m_)) s.bind_display(n, VarRef::Of(locator_));
  int values = 0;
  for (const ListValue& v : ValuesOf(m_)) values += ValueDisplays(v, m_);
  // Sized once for the run: the displays bound below refer to these strings, so later code may
  // change their contents but must not resize the vector.
  value_texts_.assign(static_cast<size_t>(values), std::string());
  for (int k = 0; k < values; ++k)
    s.bind_display(FirstValueDisplay(m_) + k, VarRef::Of(value_texts_[static_cast<size_t>(k)]));
}

// The text is cut and then padded to the value's width, so a short text covers the whole of a
// longer one shown before. `row` counts only for a value shown on each row.
void ListRun::show_value(size_t value, std::string_view text, int row) {
  const int n = ValueDisplay(m_, value, row);
  value_texts_[static_cast<size_t>(n - FirstValueDisplay(m_))] =
      Pad(std::string(text.substr(0, ValuesOf(m_)[value].width)), ValuesOf(m_)[value].width);
  ctx_.screens.show_display(n);
}

// Blanks the place on the screen but leaves the bound text alone, so showing the display again
// brings the old value back. The plain row needs its own branch because it does not have the box's
// colour.
void ListRun::hide_value(size_t value, int row) {
  const ListValue& v = ValuesOf(m_)[value];
  const int screen_row = ValueRow(m_, v, row);
  Screens& s = ctx_.screens;
  if (screen_row == m_.plain_row) {
    s.reset_colors();
    s.blank(screen_row, v.col, 1, v.width);  // in the screen's base colour
    return;
  }
  s.text(screen_row, v.col, std::string(v.width, ' '), box_colour());
}

void ListRun::draw_header() {
  Screens& s = ctx_.screens;
  if (int n = HeadingDisplay(m_)) s.show_display(n);
  const ListHeader& header = m_.header;
  for (size_t k = 0; k < header.values.size(); ++k) {
    const HeaderValue& v = header.values[k];
    if (v.shows == HeaderShows::kJoined) {
      std::string joined;
      for (size_t p = 0; p < v.parts.size(); ++p) {
        const FieldRef& field = header_parts_[k][p];
        if (v.skip_blank && (!field || field.blank())) continue;
        // Tests the text gathered so far, not the part's index, so a skipped first part leaves no
        // separator in front. With separator ", " and skip_blank, the parts "A", blank and "C"
        // give "A, C".
        if (!joined.empty()) joined += v.separator;
        joined += v.parts[p].label;
        if (field) joined += field.is_text() ? field.text() : std::to_string(field.scaled());
      }
      header_lines_[k] = CentredIn(joined, static_cast<size_t>(v.width));
    }
    s.show_display(static_cast<int>(k) + 1);
  }
}

int ListRun::screen_row(int row_index) const {
  return m_.bar_row + (row_index - 1) * m_.lines_per_row;
}

void ListRun::draw_entry(int row_index) {
  Screens& s = ctx_.screens;
  int row = screen_row(row_index);
  s.set_color(box_colour());
  s.blank(row, m_.bar_col, m_.lines_per_row, m_.bar_width);
  s.reset_colors();
  // A row beyond the table has just been blanked and stays so; this clears what a shorter page
  // leaves over.
  if (row_index > static_cast<int>(table_.size())) return;
  const Entry& e = table_[row_index - 1];
  // An entry holds two lines of text; further lines of a taller row stay blank.
  for (int line = 0; line < m_.lines_per_row && line < 2; ++line)
    s.text(row + line, m_.bar_col, e.lines[line], box_colour());
}

void ListRun::draw_rows() {
  for (int r = 1; r <= m_.rows; ++r) draw_entry(r);
  // Shown after the rows, because drawing them overwrites the place of the bar.
  ctx_.screens.show(kListBoxField);
  rows_shown();
}

void ListRun::rows_shown() {
  // Runs once the rows are on the screen, after a full redraw and after a one-row scroll alike, so
  // values that a hook keeps beside the rows can follow both.
  if (m_.hooks && m_.hooks->after_page) m_.hooks->after_page(ctx_, *this);
}

// ---- Records --------------------------------------------------------------------------

void ListRun::set_range() {
  // Puts the owner's values into the range fields of the record buffer. Positioning by the buffer
  // then starts among the owner's records, and a form called to add finds them filled in. It has
  // to follow a clear(), which would wipe them.
  for (size_t r = 0; r < range_fields_.size(); ++r) {
    const FieldRef& f = range_fields_[r];
    if (!f) continue;
    // A value too long for its field leaves the field as it was; no record
    // then holds the range, and the list is empty.
    if (f.is_text())
      (void)f.set_text(range_texts_[r]);
    else
      (void)f.set_scaled(range_values_[r], 0);
  }
}

bool ListRun::range_holds() const {
  // Checks the record now in the buffer against the values open_pages() took, not against the
  // owner's fields, which may have changed since.
  for (size_t r = 0; r < range_fields_.size(); ++r) {
    const FieldRef& f = range_fields_[r];
    if (!f) continue;
    if (f.is_text() ? f.text() != range_texts_[r] : f.scaled() != range_values_[r]) return false;
  }
  return true;
}

bool ListRun::filter_holds() const {
  return !filter_field_ || FieldHolds(filter_field_, m_.filter.value);
}

// Keeps the pointer, a copy of the whole record and the finished text lines. The copy lets
// position_at() return to this row without reading it again.
ListRun::Entry ListRun::make_entry() {
  Entry e;
  e.pointer = file_->pointer();
  auto rec = file_->record();
  e.record.assign(rec.begin(), rec.end());
  // Related records are read per row, while the page is built; the fields
  // of one that is missing show blank.
  std::array<const RecordFile*, 2> missing{};
  // The reads go in order, so the second relation may take its key value from the record the first
  // one read. At most two are read.
  for (size_t r = 0; r < related_.size() && r < missing.size(); ++r) {
    const Related& rel = related_[r];
    rel.to.file->clear(0);
    if (!CopyField(rel.to, rel.from) || !rel.to.file->get(*rel.key).ok()) {
      // Clears again so that nothing of the failed read stays in the buffer; the file is noted so
      // that its columns come out blank.
      rel.to.file->clear(0);
      missing[r] = rel.to.file;
    }
  }
  for (size_t k = 0; k < m_.columns.size(); ++k) {
    const ListColumn& c = m_.columns[k];
    const FieldRef& field = column_fields_[k];
    std::string& line = e.lines[c.line < 2 ? c.line : 0];
    // Columns are given in screen positions, entries start at the bar: column 12 with the bar at 3
    // is offset 9. A column must not lie left of the bar, as the offset is unsigned.
    size_t at = static_cast<size_t>(c.col - m_.bar_col);
    bool blank = field && (field.file == missing[0] || field.file == missing[1]);
    std::string text = blank ? std::string(c.width, ' ') : ColumnText(c, field);
    if (line.size() < at) line.resize(at, ' ');
    // Writes over what is there and lengthens the line if needed, so columns of one line may come
    // in another order than left to right.
    line.replace(at, std::min(text.size(), line.size() - at), text);
  }
  for (auto& line : e.lines) line = Pad(line.substr(0, m_.bar_width), m_.bar_width);
  return e;
}

bool ListRun::read_one_next() {
  for (;;) {
    // Counts records the filter passes over as well, so one added row can cost several reads.
    ++counts_.reads;
    if (!file_->next().ok()) return false;
    if (!filter_holds()) continue;
    if (!range_holds()) {
      // The buffer now holds a record of another range; the list's own values go back in before
      // anything positions by it.
      set_range();
      return false;
    }
    table_.push_back(make_entry());
    // The table is a window of at most m_.rows entries sliding over the file: a record added at
    // the bottom pushes the top one out. read_one_previous() does the same the other way round.
    if (static_cast<int>(table_.size()) > m_.rows) table_.pop_front();
    return true;
  }
}

bool ListRun::read_one_previous() {
  for (;;) {
    ++counts_.reads;
    if (!file_->previous().ok()) return false;
    if (!filter_holds()) continue;
    if (!range_holds()) {
      set_range();
      return false;
    }
    table_.push_front(make_entry());
    if (static_cast<int>(table_.size()) > m_.rows) table_.pop_back();
    return true;
  }
}

Status ListRun::position_by_buffer(std::optional<Pointer> pointer) {
  // Callers fill the buffer first, as the key values are taken from it. The pointer names the very
  // record to start at; without it the key values alone decide.
  ++counts_.positionings;
  return pointer ? file_->set_from_buffer(key_, *pointer) : file_->set_from_buffer(key_);
}

Status ListRun::position_at(const Entry& e) {
  // The kept copy puts the row's key values back in the buffer, whatever was read there since.
  std::copy(e.record.begin(), e.record.end(), file_->record().begin());
  return position_by_buffer(e.pointer);
}

// Reads the record afresh, so a form or a lookup's caller gets its present contents and not the
// copy in the table. False for an empty table and for a record that can no longer be read.
bool ListRun::read_highlighted() {
  if (highlight_ < 1 || highlight_ > static_cast<int>(table_.size())) return false;
  ++counts_.reads;
  return file_->get(table_[highlight_ - 1].pointer).ok();
}

// ---- Pages ----------------------------------------------------------------------------

void ListRun::show_page() {
  // Moves the bar to the wanted record if it is on the page; otherwise the bar keeps its row
  // number.
  for (size_t i = 0; i < table_.size(); ++i)
    if (wanted_ != 0 && table_[i].pointer == wanted_) highlight_ = static_cast<int32_t>(i + 1);
  draw_rows();
  wanted_ = 0;
  // Comes after draw_rows(), whose hook still finds the last read in the buffer. The next key then
  // starts from an empty record with the range set.
  file_->clear(0);
  set_range();
}

void ListRun::first_page() {
  table_.clear();
  // The low end of the key goes with reading forwards; last_page() uses clear(1) and reads
  // backwards. set_range() must stand between the clear and the positioning, or the list would
  // start at the end of the file instead of the owner's records.
  file_->clear(-1);
  set_range();
  (void)position_by_buffer(std::nullopt);
  for (int i = 0; i < m_.rows; ++i)
    if (!read_one_next()) break;
  highlight_ = 1;
  show_page();
}

void ListRun::last_page() {
  table_.clear();
  file_->clear(1);
  set_range();
  (void)position_by_buffer(std::nullopt);
  // Each read adds in front, so the page is in key order although it is read from its end.
  for (int i = 0; i < m_.rows; ++i)
    if (!read_one_previous()) break;
  show_page();
}

void ListRun::last_record() {
  last_page();
  // An empty table gives 1, as the bar has no row 0.
  highlight_ = static_cast<int32_t>(std::max<size_t>(table_.size(), 1));
  ctx_.screens.show(kListBoxField);
}

void ListRun::next_page() {
  // Reads on from the file's present position. An empty table means the page is being built
  // afresh, and one that cannot be filled is replaced by the last page: with 10 rows and a start
  // at the third record from the end, the last ten show, and wanted_ still puts the bar on the
  // record. With rows already there, the new ones push out as many, so the page stays as full as
  // it was.
  bool was_empty = table_.empty();
  for (int i = 0; i < m_.rows; ++i) {
    if (!read_one_next()) {
      if (was_empty) return last_page();
      break;
    }
  }
  show_page();
}

void ListRun::previous_page() {
  for (int i = 0; i < m_.rows; ++i)
    if (!read_one_previous()) break;
  show_page();
}

// Starts from the copy of the first row, not from a read, since that record may be the one just
// deleted. The bar keeps its row number.
void ListRun::same_page() {
  if (table_.empty()) return first_page();
  Entry first = table_.front();
  (void)position_at(first);
  table_.clear();
  next_page();
}

bool ListRun::shows_changes() {
  // An empty name stands for a possible change to any file. Related files count too, as their
  // fields show in the rows. The set is emptied even when nothing in it concerns this list.
  std::set<std::string>& changed = ctx_.changed_files;
  bool shown = changed.count("") > 0 || changed.count(std::string(file_->decl().file_name)) > 0;
  for (const Related& rel : related_)
    if (changed.count(std::string(rel.to.file->decl().file_name)) > 0) shown = true;
  changed.clear();
  return shown;
}

void ListRun::find_record() {
  // With wanted_ set, the buffer must already hold that record, as it does after a get() or a
  // form's save. Otherwise the buffer's key values are the starting point and the record found
  // there becomes the wanted one.
  if (wanted_ != 0) {
    (void)position_by_buffer(wanted_);
  } else {
    (void)position_by_buffer(std::nullopt);
    ++counts_.reads;
    if (!file_->next().ok()) {
      last_record();  // past the last record: the nearest one is the last
      return;
    }
    // The read has moved past the record, so the file is positioned at it once more; otherwise the
    // page would begin with the one after it.
    wanted_ = file_->pointer();
    (void)position_by_buffer(wanted_);
  }
  table_.clear();
  next_page();
}

// Positions at the last row and reads it away, so the next read gives the record behind the page.
// The table must not be empty; on_list_box() sees to that before it handles keys.
void ListRun::position_after_last() {
  (void)position_at(table_.back());
  ++counts_.reads;
  (void)file_->next();
}

// Positioning at a record leaves the sequence in front of it: a previous
// read already gives the record before it.
void ListRun::position_before_first() { (void)position_at(table_.front()); }

// ---- The procedure --------------------------------------------------------------------

void ListRun::open_pages() {
  // The owner's values are taken once, when the list opens, and hold for the whole run. Text and
  // number are both kept; the kind of the range field decides which is used.
  for (size_t r = 0; r < m_.ranges.size(); ++r) {
    if (!range_fields_[r]) continue;
    FieldRef owner = ResolveField(ctx_, m_.ranges[r].owner);
    range_values_[r] = owner ? owner.scaled() : 0;
    range_texts_[r] = owner ? owner.text() : std::string();
  }
  set_range();
  // The get() brings the record into the buffer, where the range and filter tests look at it and
  // find_record() takes its key values.
  if (opens_at_ != 0 && file_->get(opens_at_).ok() && range_holds() && filter_holds()) {
    wanted_ = opens_at_;
    find_record();
  } else if (saved_action_ == action::kLookUp) {
    // Open at the record in the buffer, or the next one in key order.
    wanted_ = 0;
    find_record();
  } else {
    highlight_ = 1;
    first_page();
  }
}

// Returns false when the list is to close, which only an after_call hook can ask for; without one
// the list goes on.
bool ListRun::call(ListCall kind, int key, std::string_view procedure) {
  const ListHooks* h = m_.hooks;
  if (h && h->before_call) h->before_call(ctx_, *this, kind, key);
  (void)ctx_.call(procedure);
  // A key's procedure counts as done whatever it leaves in ctx_.action. A form must set kDone: one
  // that was left, or a name the program does not have, leaves the request code standing.
  bool done = kind == ListCall::kKey || ctx_.action == action::kDone;
  return !(h && h->after_call) || h->after_call(ctx_, *this, kind, key, done);
}

bool ListRun::add_path() {
  if (m_.target == ListTarget::kNone) return true;
  file_->clear(0);
  if (!m_.numbering.field.empty()) {
    int32_t number = 0;
    Status st = NextNumber(ctx_.CDS, *file_, &number);
    if (!st.ok()) {
      // No number to give (a read failed, or the numbers are used up):
      // nothing can be added.
      std::string text = std::string(file_->decl().label) + st.text();
      (void)StopMessage(ctx_.screens, text, ctx_.quit ? ctx_.quit : [] {});
      // True keeps the list open after the message.
      return true;
    }
  }
  set_range();
  ctx_.action = action::kAdd;
  if (!call(ListCall::kAdd, key::kIns, m_.next)) return false;
  if (ctx_.action == action::kDone) {
    // After a save the file stands at the new record, so the list is built around it and the bar
    // lands on it.
    wanted_ = file_->pointer();
    find_record();
  }
  return true;
}

// True when the locator took the key; any other key empties it and goes on to on_list_box().
bool ListRun::locator_key(int key) {
  if (!m_.locator || !locator_field_) return false;
  Screens& s = ctx_.screens;
  // The list box moves its bar by itself: a key it took since the last
  // locator key (an arrow, Home, End, F1) empties the locator as well.
  bool other_key_between = s.keys_read() != locator_keys_read_ + 1;
  // Example: if the last key seen here was number 41, a 42 now continues the typing, while a 43
  // means that the list box took one in between.
  locator_keys_read_ = s.keys_read();
  if (other_key_between && !locator_.empty()) {
    locator_.clear();
    s.show_display(LocatorDisplay(m_));
  }
  if (key::IsPrintable(key) && key < 255) {
    if (static_cast<int>(locator_.size()) < kLocatorMax) locator_ += static_cast<char>(key);
  } else if (key == key::kBackspace) {
    if (!locator_.empty()) locator_.pop_back();
  } else {
    locator_.clear();
    s.show_display(LocatorDisplay(m_));
    return false;
  }
  s.show_display(LocatorDisplay(m_));
  s.set_cursor(m_.locator_row, m_.locator_col + static_cast<int>(locator_.size()));
  // The search waits while more typing is already in the keyboard buffer.
  int waiting = s.key_waiting();
  if ((key::IsPrintable(waiting) && waiting < 255) || waiting == key::kBackspace) return true;
  // Deleting the last character leaves the bar where it is instead of searching for an empty text.
  if (!locator_.empty()) locator_search();
  return true;
}

void ListRun::locator_search() {
  ++counts_.searches;
  // Trailing blanks are dropped for the search only; locator_ keeps them, so a name of two words
  // can be typed on. The first record at or after the text in key order is the one wanted.
  std::string text = locator_;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  file_->clear(0);
  (void)locator_field_.set_text(text);
  (void)position_by_buffer(std::nullopt);
  ++counts_.reads;
  if (!file_->next().ok()) {
    // Past the end: the last record.
    file_->clear(1);
    (void)position_by_buffer(std::nullopt);
    ++counts_.reads;
    if (!file_->previous().ok()) return first_page();
  }
  // As in find_record(), the file is positioned again at the record just read, so that it can be
  // the first row.
  wanted_ = file_->pointer();
  (void)position_by_buffer(wanted_);
  table_.clear();
  next_page();
}

bool ListRun::empty_list() {
  // A list with a notice shows it and closes. The others offer to add; if there is still no record
  // after that, the leading field is selected, and run() leaves the list from there because
  // records_ is false.
  if (!m_.empty_notice.empty()) {
    show_empty_notice();
    return false;
  }
  if (!add_path()) return false;
  first_page();
  if (table_.empty()) {
    records_ = false;
    ctx_.screens.select(kLeadingField);
  }
  return true;
}

void ListRun::show_empty_notice() {
  Screens& s = ctx_.screens;
  OwnedLayout notice = EmptyNoticeLayout(m_);
  ScopedScreen screen(s, notice.layout());
  s.hide_cursor();
  s.beep();
  // Brings the notice to the screen before the wait. The key itself is dropped.
  s.refresh();
  (void)ctx_.terminal.read_key();
}

bool ListRun::on_list_box(int key) {
  // Has to come first, as the paging keys below use the table's first and last entries. The
  // locator follows, so typing goes to it before the member's own keys, and those come before the
  // fixed keys and can replace them.
  if (table_.empty()) return empty_list();
  if (locator_key(key)) return true;
  for (const ListKeyCall& kc : m_.key_calls) {
    if (kc.key == 0 || kc.key != key) continue;
    if (read_highlighted()) {
      if (!call(ListCall::kKey, key, kc.procedure)) return false;
      // The procedure may have changed or removed records, so the page is read again.
      same_page();
    }
    return true;
  }
  bool has_form = m_.target == ListTarget::kForm;
  switch (key) {
    case key::kIns:
      return !has_form || add_path();
    case key::kEnter:
    case key::kAccept: {
      bool read = read_highlighted();
      if (read && saved_action_ == action::kLookUp) {
        ctx_.action = action::kDone;
        // Closes the list with the picked record in the file's buffer, where the caller finds it.
        return false;
      }
      // A next list opens with Enter alone; a form opens with kAccept too.
      if (m_.target == ListTarget::kNone ||
          (m_.target == ListTarget::kNextList && key != key::kEnter))
        return true;
      if (!read) {
        // The record could not be read, so the page is out of date and is read again.
        same_page();
        return true;
      }
      ctx_.action = action::kChange;
      if (!call(ListCall::kChange, key, m_.next)) return false;
      if (ctx_.action != action::kDone) return true;
      // The change may have moved the record in key order; the list is built around its new place.
      wanted_ = file_->pointer();
      find_record();
      return true;
    }
    case key::kDel:
      if (!has_form || !read_highlighted()) return true;
      ctx_.action = action::kDelete;
      if (!call(ListCall::kDelete, key, m_.next)) return false;
      // The next record moves up under the bar. If the last row went, run() brings the bar back to
      // a filled one.
      if (ctx_.action == action::kDone) same_page();
      return true;
    case key::kDown:
      // The file's position is not kept between keys, since forms, hooks and page reads move it;
      // the paging keys therefore set it anew from the entry at the edge of the page.
      position_after_last();
      if (read_one_next()) {
        if (static_cast<int>(table_.size()) == m_.rows) {
          ctx_.screens.set_color(box_colour());
          ctx_.screens.scroll(m_.bar_row, m_.bar_col, m_.rows * m_.lines_per_row, m_.bar_width,
                              m_.lines_per_row);
          ctx_.screens.reset_colors();
          draw_entry(m_.rows);
          rows_shown();
        } else {
          draw_rows();
        }
      }
      // Needed even if no record followed, because the positioning has put the last row's record
      // into the buffer.
      file_->clear(0);
      set_range();
      return true;
    case key::kUp:
      position_before_first();
      if (read_one_previous()) {
        ctx_.screens.set_color(box_colour());
        // The negative count moves the rows down by one entry and frees the top one, the only row
        // that is drawn again.
        ctx_.screens.scroll(m_.bar_row, m_.bar_col, m_.rows * m_.lines_per_row, m_.bar_width,
                            -m_.lines_per_row);
        ctx_.screens.reset_colors();
        draw_entry(1);
        rows_shown();
      }
      file_->clear(0);
      set_range();
      return true;
    case key::kPgDn:
      position_after_last();
      next_page();
      return true;
    case key::kPgUp:
      position_before_first();
      previous_page();
      return true;
    case key::kEnd:
    case key::kCtrlPgDn:
      last_record();
      return true;
    case key::kCtrlPgUp:
      first_page();
      return true;
    default:
      return true;
  }
}

void ListRun::run() {
  // Taken before the checks below, so a list that cannot run does not leave the pointer to the
  // next one.
  opens_at_ = std::exchange(ctx_.list_opens_at, 0);
  if (file_ == nullptr || key_.file == nullptr) return;
  Screens& s = ctx_.screens;
  // Called procedures overwrite ctx_.action; this copy tells the run whether it is a lookup and is
  // put back on each pass.
  saved_action_ = ctx_.action;
  OwnedLayout layout = ListLayout(m_);
  ScopedScreen screen(s, layout.layout());
  s.hide_cursor();
  // The list box moves the bar by changing highlight_ itself, so the row number is current when a
  // key arrives.
  s.bind(kListBoxField, VarRef::Of(highlight_));
  bind_header();
  s.show();
  highlight_ = 1;
  records_ = true;
  file_->cache(25);
  if (m_.hooks && m_.hooks->on_open) {
    // The hook may read records of this file, while a lookup opens at the record its caller left
    // in the buffer. The bytes are therefore put back before open_pages() uses them.
    std::vector<std::byte> keep(file_->record().begin(), file_->record().end());
    m_.hooks->on_open(ctx_, *this);
    std::copy(keep.begin(), keep.end(), file_->record().begin());
  }
  draw_header();
  // Listening starts before the page is read: no write after the read
  // goes unheard.
  ctx_.change_watch.take(ctx_.changed_files);
  ctx_.changed_files.clear();
  open_pages();
  // An empty list goes straight to its add path.
  if (table_.empty() && !empty_list()) {
    table_.clear();
    state_.reset();
    return;
  }

  for (;;) {
    ctx_.action = saved_action_;
    set_range();
    draw_header();
    if (m_.hooks && m_.hooks->each_pass) m_.hooks->each_pass(ctx_, *this);
    // Set anew on each pass, as the procedures called from the list work on the same Screens.
    s.clear_alerts();
    s.alert(key::kReject);
    s.alert(key::kAccept);
    // End goes to the list's last record, not the page's.
    s.alert(key::kEnd);
    for (const ListKeyCall& kc : m_.key_calls)
      if (kc.key != 0) s.alert(kc.key);
    // Another station's writes show without a key.
    if (ctx_.change_watch.on_server()) s.alert(key::kChanged);
    // The bar stays on the rows that show a record.
    const int filled = std::max(static_cast<int>(table_.size()), 1);
    // At least 1, since clamp() needs an upper bound no lower than the first row, and an empty
    // table would give 0.
    s.limit_list_rows(kListBoxField, filled);
    highlight_ = std::clamp(highlight_, 1, filled);
    s.accept();
    int key = s.key();
    int field = s.field();
    if (key == key::kChanged) {
      // Word of a change is no key of the user's: the page is read again if it concerns this list,
      // and the loop goes on.
      if (shows_changes()) same_page();
      continue;
    }
    if (key == key::kReject) break;
    if (key == key::kAccept && field != kListBoxField) {
      s.update();
      s.select_current();
      s.start_completion();
      continue;
    }
    if (field == kLeadingField) {
      // The leading field is also where an empty list ends up: with no records, whatever key
      // arrives here closes it.
      if (key == key::kEsc || !records_) break;
      continue;
    }
    if (field == kPreListField) {
      if (key == key::kEsc) {
        // Back from the list box: the leading field leaves the list.
        locator_.clear();
        s.hide_cursor();
        break;
      }
      // The way forward into the list box: the locator starts empty and the cursor stands where
      // typing will show.
      if (m_.locator) {
        locator_.clear();
        s.set_cursor(m_.locator_row, m_.locator_col);
      }
      s.select(kListBoxField);
      continue;
    }
    if (field == kListBoxField && !on_list_box(key)) break;
  }
  table_.clear();
  state_.reset();
}

}  // namespace dk::families
