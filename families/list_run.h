// One run of a selection list: the engine behind every ListMember.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "families/field_ref.h"
#include "families/program_context.h"
#include "families/selection_list.h"
#include "runtime/record/record_file.h"
#include "runtime/screen/owned_layout.h"

namespace dk::families {

// What a list run cost the record file services, for tests and benchmarks.
struct ListCounts {
  int64_t positionings = 0;  // set operations on the list's key
  int64_t reads = 0;         // next, previous and get of the list's file
  int64_t searches = 0;      // locator searches
};

// Runs list `member` as a procedure (see the family's behaviour in
// selection_list.h). With `counts`, adds what the run cost to it.
void RunList(ProgramContext& ctx, const ListMember& member, ListCounts* counts = nullptr);

// The screen of list `member` as RunList shows it: the frame or window, the
// title, headings and texts, the header's texts (ListHeader), the fields (a
// leading and a pre-list hidden field, then the list box), and as displays
// the header's values, the list heading of a list titled by it and the
// locator of a list that has one, then the values of its hooks
// (ListHooks::values; a value on each row as one display per row).
OwnedLayout ListLayout(const ListMember& member);
// The window that says an empty list must not add (ListMember::empty_notice).
OwnedLayout EmptyNoticeLayout(const ListMember& member);

class ListRun {
 public:
  // One row of the memory table: the record's pointer, its bytes (to
  // position at it again by key) and its line(s) as shown.
  struct Entry {
    Pointer pointer = 0;
    std::vector<std::byte> record;
    std::array<std::string, 2> lines;
  };

  ListRun(ProgramContext& ctx, const ListMember& member, ListCounts* counts);
  ListRun(const ListRun&) = delete;
  ListRun& operator=(const ListRun&) = delete;

  void run();

  const ListMember& member() const { return m_; }
  RecordFile& file() const { return *file_; }
  int highlight() const { return highlight_; }
  const std::deque<Entry>& table() const { return table_; }
  const std::string& locator() const { return locator_; }
  // The hooks' own values for this run (a total, sums); empty at the start.
  std::any& state() { return state_; }
  // Shows `text` as value `value` of the hooks (ListHooks::values), on list
  // row `row` (1-based) for a value on each row; the text is cut or padded
  // with blanks to the value's width.
  // REQUIRES: `value` is below the hooks' count of values, `row` within the
  // list's rows.
  void show_value(size_t value, std::string_view text, int row = 1);
  // Hides value `value` (on list row `row`): its place shows what stands
  // behind it, the list box or the plain row.
  void hide_value(size_t value, int row = 1);

 private:
  // ---- Screen ----------------------------------------------------------------------
  Attr box_colour() const;
  Attr title_colour() const;
  // Binds the header's values, the list heading, the locator and the
  // hooks' values; draw_header shows the first two from the buffers.
  void bind_header();
  void draw_header();
  void draw_entry(int row_index);  // 1-based
  void draw_rows();
  void rows_shown();  // the after_page hook, once the rows on the screen changed
  int screen_row(int row_index) const;  // first screen line of a list row

  // ---- Main loop ---------------------------------------------------------------------
  void open_pages();
  bool on_list_box(int key);  // false: leave the list
  bool add_path();            // false: leave the list
  // The list holds no record: the add path, or the empty notice; false:
  // leave the list.
  bool empty_list();
  void show_empty_notice();
  // Calls `procedure` between the hooks' before_call and after_call; false
  // when after_call says to leave the list.
  bool call(ListCall kind, int key, std::string_view procedure);
  bool locator_key(int key);  // true when the locator consumed the key
  void locator_search();

  // ---- Records ------------------------------------------------------------------------
  void set_range();
  bool range_holds() const;
  bool filter_holds() const;
  Entry make_entry();
  bool read_one_next();
  bool read_one_previous();
  Status position_at(const Entry& e);
  Status position_by_buffer(std::optional<Pointer> pointer);
  bool read_highlighted();

  // ---- Pages ---------------------------------------------------------------------------
  void first_page();
  void last_page();
  // The last page with the bar on its last record.
  void last_record();
  void next_page();
  void previous_page();
  void same_page();
  // Whether programs of any station wrote the list's file, or a file its
  // rows show from, since the list last looked; forgets the word.
  bool shows_changes();
  void find_record();
  void show_page();
  void position_after_last();
  void position_before_first();

  ProgramContext& ctx_;
  const ListMember& m_;
  ListCounts own_counts_;
  ListCounts& counts_;
  RecordFile* file_ = nullptr;
  KeyRef key_{};
  FieldRef locator_field_;
  std::array<FieldRef, 2> range_fields_{};
  // A range's value: a number scaled as its field, or the text of a text
  // field (without trailing blanks).
  std::array<int64_t, 2> range_values_{};
  std::array<std::string, 2> range_texts_{};
  FieldRef filter_field_;
  std::vector<FieldRef> column_fields_;  // one per column, in table order
  struct Related {
    FieldRef to;    // the related file's key field
    FieldRef from;  // the list record's field that names the related record
    std::optional<KeyRef> key;
  };
  std::vector<Related> related_;

  int saved_action_ = action::kDone;
  int32_t highlight_ = 1;
  Pointer opens_at_ = 0;  // the record the first page starts at (list_opens_at); 0 none
  Pointer wanted_ = 0;
  bool records_ = true;
  std::string locator_;
  int64_t locator_keys_read_ = -1;  // Screens::keys_read() at the last locator key
  std::deque<Entry> table_;
  std::any state_;

  std::vector<std::string> header_lines_;  // the header's values built from records
  std::vector<std::vector<FieldRef>> header_parts_;  // the fields of each joined value
  std::vector<std::string> value_texts_;   // the hooks' values, one per display
};

}  // namespace dk::families
