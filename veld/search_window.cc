/*
 * Runs an incremental search in a window of its own, redrawing it before each key is read. The key
 * loop changes the query or moves the bar; the next draw shows whatever state results. A changed
 * query starts again at the first hit, while a moved bar reads another page only when it leaves
 * the one held. bar_ and top_ are hit numbers counted from 0 over the whole result, and page_
 * holds the hits from top_ on, so a row's hit is found by subtracting top_.
 */
#include "veld/search_window.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/search/search_index.h"
#include "data/search/search_text.h"
#include "runtime/screen/keys.h"
#include "veld/hit_homes.h"

namespace dk::veld {
namespace {

constexpr int kRows = 22;
constexpr int kCols = 78;
constexpr int kQueryRow = 2;
constexpr int kQueryCol = 9;
constexpr int kQueryWidth = 66;
constexpr int kCountRow = 3;
constexpr int kFirstHitRow = 5;
// Hits fill rows 5 to 19, with rules on 4 and 20, the key line on 21 and the frame's bottom on 22;
// a change here has to be matched in kRows.
constexpr int kHitRows = 15;
constexpr int kHitCol = 3;
// 78 - 4 = 74 columns, 3 to 76, which leaves a blank column inside each side of the frame.
constexpr int kHitWidth = kCols - 4;
constexpr int kKindWidth = 11;  // "PRICE GUIDE", the longest kind
constexpr Attr kFrameAttr = 0x1E;

constexpr BoxLayout kBoxes[] = {
    {.rows = kRows, .cols = kCols, .style = BoxStyle::kDouble, .attr = kFrameAttr}};
constexpr LineLayout kLines[] = {
    {.row = kFirstHitRow - 1, .length = kCols, .joins = BoxStyle::kDouble, .attr = kFrameAttr},
    {.row = kFirstHitRow + kHitRows,
     .length = kCols,
     .joins = BoxStyle::kDouble,
     .attr = kFrameAttr}};
constexpr TextLayout kTexts[] = {
    {.row = 1, .text = " SEARCH ", .attr = kFrameAttr, .centered = true},
    {.row = kQueryRow, .col = 3, .text = "Find:"},
    {.row = kFirstHitRow + kHitRows + 1,
     .text = "Type to find   Up Down PgUp PgDn move   Enter Open   F1 Help   Esc Back",
     .centered = true},
};
constexpr ScreenLayout kSearchWindow{.rows = kRows,
                                     .cols = kCols,
                                     .base = kHitAttr,
                                     .help_id = "VELDSRCH",
                                     .boxes = kBoxes,
                                     .lines = kLines,
                                     .texts = kTexts};

// What the window shows: the query, the bar's hit and the page of hits
// from the first row's.
class SearchWindow {
 public:
  SearchWindow(VeldContext& ctx, int64_t progress_from)
      : ctx_(ctx), screens_(ctx.screens), index_(ctx.dir.path()), progress_from_(progress_from) {}

  void run() {
    ScopedScreen window(screens_, kSearchWindow);
    catch_up();
    find();
    for (;;) {
      draw();
      int k = screens_.terminal().read_key();
      if (k == key::kEsc || k == key::kReject) return;
      if (k == key::kF1) {
        screens_.show_help(kSearchWindow.help_id);
      } else if (key::IsPrintable(k)) {
        // Stops at 65 characters, so that the cursor after the last one, at column 9 + 65 = 74, is
        // still inside the 66-column field.
        if (static_cast<int>(query_.size()) < kQueryWidth - 1) {
          query_ += static_cast<char>(k);
          find();
        }
      } else if (k == key::kBackspace) {
        if (!query_.empty()) {
          query_.pop_back();
          find();
        }
      } else if (k == key::kDown || k == key::kUp || k == key::kPgDn || k == key::kPgUp) {
        move_bar(k);
      } else if (k == key::kEnter) {
        open_bar();
      }
    }
  }

 private:
  // The hits of the query from the first at the top.
  void find() {
    bar_ = 0;
    read_page(0);
  }

  // Takes in what changed before the first search, saying how far it is
  // when there is much to take in.
  void catch_up() {
    // Puts the window up before the index is read, since no key is handled until that is done.
    draw();
    // The callback draws by itself because the key loop is not running yet. A total equal to
    // progress_from_ already shows: with both at 4, "4 of 4" appears.
    Status s = index_.catch_up([this](int64_t done, int64_t total) {
      if (total < progress_from_) return;
      notice_ = "Building the search index: " + std::to_string(done) + " of " +
                std::to_string(total) + " records";
      draw();
    });
    notice_ = s.ok() ? "" : s.text();
  }

  // Leaves bar_ alone, so callers fit it to the new page. A failed search empties the page, so
  // that hits of an earlier query cannot be shown or opened under the new one.
  void read_page(int64_t top) {
    top_ = top;
    notice_.clear();
    Status s = index_.search(query_, top_, kHitRows, &page_);
    if (!s.ok()) {
      page_ = {};
      notice_ = s.text();
    }
  }

  // Opens the bar's hit where it lives; back from there, the same query
  // and bar over the hits as they are now (the record may have changed or
  // gone meanwhile).
  void open_bar() {
    const size_t at = static_cast<size_t>(bar_ - top_);
    // The first test covers a negative difference, which wraps to a huge value in `at`; the second
    // also stops Enter on an empty page.
    if (bar_ < top_ || at >= page_.hits.size()) return;
    if (!OpenHit(ctx_, page_.hits[at])) screens_.beep();
    read_page(top_);
    // The hits may have shrunk to before top_: with top_ 30 and 20 hits left, the page is read
    // from 5, which shows the last fifteen.
    if (page_.hits.empty() && top_ > 0) read_page(std::max<int64_t>(page_.total - kHitRows, 0));
    bar_ = std::clamp<int64_t>(bar_, top_, std::max<int64_t>(top_ + page_.hits.size() - 1, 0));
  }

  // Scrolls no further than needed: the bar lands on the last row going down and on the first
  // going up. With 40 hits, PgDn from hit 0 goes to 15, 30 and 39 with top_ at 1, 16 and 25; PgUp
  // then goes to 24, and the page is read from there.
  void move_bar(int k) {
    int64_t last = page_.total - 1;
    if (last < 0) return;
    int64_t to = bar_;
    if (k == key::kDown) to = bar_ + 1;
    if (k == key::kUp) to = bar_ - 1;
    if (k == key::kPgDn) to = bar_ + kHitRows;
    if (k == key::kPgUp) to = bar_ - kHitRows;
    to = std::clamp<int64_t>(to, 0, last);
    if (to == bar_) return;
    bar_ = to;
    if (bar_ < top_)
      read_page(bar_);
    else if (bar_ >= top_ + kHitRows)
      read_page(bar_ - kHitRows + 1);
    // A page further on may know of more hits, or of none past it.
    bar_ = std::min<int64_t>(bar_, std::max<int64_t>(top_ + page_.hits.size() - 1, 0));
  }

  // The order of the tests matters: a notice hides any count, and a query without words asks for
  // one before an empty page could say "No hits".
  std::string count_text() const {
    if (!notice_.empty()) return notice_;
    if (QueryWords(query_).empty()) return "Type a word, or the start of one";
    if (page_.total == 0) return "No hits";
    std::string n = std::to_string(page_.total);
    if (page_.more) return "At least " + n + " hits";
    return page_.total == 1 ? "1 hit" : n + " hits";
  }

  void draw() {
    screens_.reset_colors();
    std::string shown = query_;
    // Blanks up to the full width wipe out characters left from a longer query.
    shown.resize(kQueryWidth, ' ');
    screens_.text(kQueryRow, kQueryCol, shown);
    std::string count = count_text();
    count.resize(kHitWidth, ' ');
    screens_.text(kCountRow, kHitCol, count);
    const std::vector<std::string> words = QueryWords(query_);
    for (int r = 0; r < kHitRows; ++r) {
      const size_t at = static_cast<size_t>(r);
      // On an empty page bar_ and top_ are both 0, so the size test is what keeps a bar off the
      // blank first row.
      const bool on_bar = top_ + r == bar_ && at < page_.hits.size();
      std::string line;
      std::vector<std::pair<size_t, size_t>> parts;
      if (at < page_.hits.size()) {
        const SearchHit& hit = page_.hits[at];
        line = std::string(hit.kind->kind);
        line.resize(kKindWidth + 1, ' ');
        // Must run before the description is appended: line.size() is then 12, the width of the
        // kind column, and turns offsets in the description into offsets in the row.
        for (auto [offset, length] : MatchedParts(hit.description, words))
          parts.emplace_back(line.size() + offset, length);
        line += hit.description;
      }
      line.resize(kHitWidth, ' ');
      const int row = kFirstHitRow + r;
      screens_.text(row, kHitCol, line, on_bar ? kBarAttr : kHitAttr);
      for (auto [offset, length] : parts) {
        // The row was cut to 74 characters, so a match may start beyond it or run over its end:
        // one at 70 of length 10 is shown as 4. Parts are taken to come in rising order, so the
        // first beyond the cut ends the loop.
        if (offset >= line.size()) break;
        length = std::min(length, line.size() - offset);
        screens_.text(row, kHitCol + static_cast<int>(offset), line.substr(offset, length),
                      on_bar ? kBarMatchAttr : kMatchAttr);
      }
    }
    screens_.set_cursor(kQueryRow, kQueryCol + static_cast<int>(query_.size()));
    screens_.refresh();
  }

  VeldContext& ctx_;
  Screens& screens_;
  SearchIndex index_;
  // One byte is one character and one column, which lets Backspace drop a single byte and draw
  // place the cursor by size().
  std::string query_;  // PC character set
  int64_t top_ = 0;    // the hit on the first row
  int64_t bar_ = 0;    // the hit under the bar
  SearchPage page_;
  int64_t progress_from_;
  std::string notice_;  // why the last search failed, or how far the index is; "" else
};

}  // namespace

void RunSearchWindow(VeldContext& ctx, int64_t progress_from) {
  SearchWindow(ctx, progress_from).run();
}

std::vector<NamedLayout> SearchWindowLayouts() { return {Named("search window", kSearchWindow)}; }

}  // namespace dk::veld
