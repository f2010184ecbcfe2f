// Accept: the field editor that works the fields of the top screen.
#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdlib>

#include "runtime/record/pc_text.h"
#include "runtime/screen/colors.h"
#include "runtime/screen/field_format.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/screen_state.h"
#include "runtime/screen/screens.h"

namespace dk {
namespace {

// How long a menu waits for the second digit of an item number.
constexpr int kDigitWaitMs = 700;

// Kinds with a non-empty pattern are edited slot by slot in pattern_key(); the other one-line
// kinds go to text_key().
bool IsPattern(FieldKind k) { return !PatternOf(k).empty(); }

char Upper(char c) { return UpperPc(c); }

// The npos test must come first: substr() from npos would throw on an all-blank or empty string.
std::string Trimmed(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return "";
  size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

}  // namespace

class Screens::Editor {
 public:
  // kForward means the field completed, kBack asks accept() for the field before it, and kAlert
  // hands an alerted key to the caller with the edit still pending.
  enum class Move { kForward, kBack, kAlert };
  struct Outcome {
    Move move;
    int key;
  };

  // Field numbers start at 1 and the vector at 0, so field 1 is fields[0]. `n` must lie in
  // 1..count; accept() clamps it before it gets here.
  Editor(Screens& screens, int n)
      : s_(screens),
        n_(n),
        f_(screens.field_layout(n)),
        st_(screens.top().fields[static_cast<size_t>(n - 1)]) {}

  // The completion pass on this field: true (and the value stored) when it
  // passes without a key.
  bool pass() {
    // A pending edit survives begin(), so the pass stores what was typed rather than the
    // variable's old value.
    begin();
    switch (f_.kind) {
      case FieldKind::kPause:
        return false;
      case FieldKind::kListBox:
        // Nothing to store: the bar's row is kept in the variable itself while the keys move it.
        return true;
      case FieldKind::kMenu:
        return store_menu();
      case FieldKind::kOption:
        // A negative item means that no item is chosen, which is how an option field is blank.
        if (f_.flags.has(FieldFlag::kRequired) && st_.item < 0) return false;
        return store_option();
      default:
        // A value that cannot be stored, such as an impossible date, also gives false, so the pass
        // stops here and the user gets the field to correct.
        if (f_.flags.has(FieldFlag::kRequired) && blank()) return false;
        return store_entry();
    }
  }

  // Works the field until it completes, moves back, or an alerted key comes.
  Outcome run() {
    begin();
    for (;;) {
      draw();
      s_.term_.refresh();
      int k = pending_key_;
      if (k != key::kNone) {
        pending_key_ = key::kNone;
      } else {
        k = s_.wait_key();
        if (k != key::kChanged) ++s_.keys_read_;
      }
      if (s_.alerted(k)) return {Move::kAlert, k};
      if (k == key::kF1) {
        s_.show_help(!f_.help_id.empty() ? f_.help_id : s_.layout().help_id);
        continue;
      }
      if (k == key::kSearch && s_.open_search_window()) continue;
      if (k == key::kAccept || k == key::kReject) continue;  // only when alerted
      refused_ = false;
      std::optional<Outcome> o;
      switch (f_.kind) {
        case FieldKind::kPause:
          o = Outcome{Move::kForward, k};
          break;
        case FieldKind::kMenu:
          o = menu_key(k);
          break;
        case FieldKind::kListBox:
          o = list_key(k);
          break;
        case FieldKind::kOption:
          o = option_key(k);
          break;
        case FieldKind::kMemo:
          o = memo_key(k);
          break;
        default:
          o = line_key(k);
          break;
      }
      if (!refused_) {
        end_refusal();
        st_.retype = false;
      }
      if (o) return *o;
    }
  }

 private:
  // ---- Common ---------------------------------------------------------------------------
  int width() const { return FieldWidth(f_, st_.var); }
  // What the field edits: more than it shows for a text field narrower
  // than its variable.
  int edit_width() const { return EditWidth(f_, st_.var); }

  // Loads the field's variable into the edit state, unless an edit that was
  // not stored is pending (an alerted key interrupted it).
  void begin() {
    if (st_.editing) return;
    st_.insert = f_.flags.has(FieldFlag::kInsert);
    st_.cursor = 0;
    st_.scroll = 0;
    st_.retype = false;
    st_.fresh = f_.kind == FieldKind::kNumber || IsPattern(f_.kind) ||
                (f_.kind == FieldKind::kText && f_.flags.has(FieldFlag::kReplace));
    switch (f_.kind) {
      case FieldKind::kMenu: {
        int64_t v = st_.var.scaled(0);
        int count = static_cast<int>(f_.items.size());
        st_.item = v >= 1 && v <= count ? static_cast<int>(v - 1) : 0;
        break;
      }
      case FieldKind::kOption:
        st_.item = OptionIndex(f_, st_.var);
        break;
      case FieldKind::kNumber: {
        std::string shown = FormatField(f_, st_.var);
        std::string raw;
        for (char c : shown)
          if (c != ' ' && c != ',') raw += c;
        raw.resize(static_cast<size_t>(width()), ' ');
        st_.edit = raw;
        break;
      }
      case FieldKind::kMemo: {
        std::string t = st_.var.text();
        size_t size = std::max(static_cast<size_t>(std::max(f_.width, 1) * std::max(f_.rows, 1)),
                               static_cast<size_t>(std::max(st_.var.size(), 0)));
        t.resize(size, ' ');
        st_.edit = t;
        break;
      }
      default:
        st_.edit = EditText(f_, st_.var);
        if (f_.kind == FieldKind::kText && f_.flags.has(FieldFlag::kUpper))
          for (char& c : st_.edit) c = Upper(c);
        if (IsPattern(f_.kind)) st_.cursor = next_slot(-1);
        break;
    }
  }

  bool blank() const {
    switch (f_.kind) {
      case FieldKind::kText:
      case FieldKind::kMemo:
        return Trimmed(st_.edit).empty();
      // A value that is not valid is not blank: it is refused for itself.
      case FieldKind::kNumber: {
        // Zero counts as blank, so a required number field cannot be left forward with 0 in it.
        auto v = ParseNumber(NumberMask::Parse(f_.mask), st_.edit);
        return v && *v == 0;
      }
      default: {
        auto v = ParsePattern(f_.kind, st_.edit);
        return v && *v == 0;
      }
    }
  }

  bool store_entry() { return store_entry_result() == StoreResult::kStored; }
  // On failure the edit and st_.editing stay as they are, so the user corrects the typed text
  // instead of starting again.
  StoreResult store_entry_result() {
    // With no variable there is nothing to store; reporting success lets the user leave the field.
    if (!st_.var.bound()) return StoreResult::kStored;
    StoreResult r = StoreField(f_, st_.var, st_.edit);
    if (r != StoreResult::kStored) return r;
    st_.editing = false;
    // Replaces the text as it was edited with the stored value in its display form.
    s_.draw_field(n_);
    return r;
  }
  bool store_menu() {
    // The bar's position becomes a choice number by adding 1; an empty menu stores 0.
    if (!s_.store_menu_choice(n_, f_.items.empty() ? 0 : st_.item + 1)) return false;
    st_.editing = false;
    return true;
  }
  bool store_option() {
    // With no item chosen the variable is left alone and the store still succeeds; refusing a
    // blank required field is up to the callers.
    if (st_.item >= 0 && st_.var.bound() && !st_.var.set_text(OptionValue(f_, st_.var, st_.item)))
      return false;
    st_.editing = false;
    s_.draw_field(n_);
    return true;
  }

  // Refuses the key: a beep, and `why` to the screen's refusal notice.
  std::optional<Outcome> stay_with_beep(std::string_view why = {}) {
    s_.beep();
    // Keeps run() from clearing the notice straight after this key.
    refused_ = true;
    OpenScreen& screen = s_.top();
    if (!why.empty() && screen.refusal_notice) {
      screen.refusal_notice(why);
      // Set only when a notice went out, so that end_refusal() takes back just what was shown.
      screen.refusal_shown = true;
    }
    return std::nullopt;
  }
  // A key was taken: a refusal shown before is over.
  void end_refusal() {
    // The flag belongs to the screen, not the Editor, so a notice left up when one Accept returned
    // can be cleared by a key of the next.
    OpenScreen& screen = s_.top();
    if (!screen.refusal_shown) return;
    screen.refusal_shown = false;
    if (screen.refusal_notice) screen.refusal_notice("");
  }

  std::optional<Outcome> forward(int k) {
    const bool required = f_.flags.has(FieldFlag::kRequired);
    if (f_.kind == FieldKind::kOption) {
      if (required && st_.item < 0) return stay_with_beep(refusal::kRequired);
      if (!store_option()) return stay_with_beep();
      return Outcome{Move::kForward, k};
    }
    // A value refused here stays shown to be corrected with the editing
    // keys, but the next character typed starts the value again.
    if (required && blank()) return st_.retype = true, stay_with_beep(refusal::kRequired);
    if (StoreResult r = store_entry_result(); r != StoreResult::kStored)
      return st_.retype = true, stay_with_beep(RefusalText(f_, st_.edit, r));
    return Outcome{Move::kForward, k};
  }

  // Leaving backwards has no required check and cannot be refused. Only a pending edit is stored;
  // if 02/30/2024 was typed into a date, the variable keeps its old value and draw_field() shows
  // that again.
  std::optional<Outcome> back(int k) {
    if (st_.editing) {
      bool stored = f_.kind == FieldKind::kOption ? store_option() : store_entry();
      if (!stored) st_.editing = false;  // an edit that is not valid is dropped
    }
    s_.draw_field(n_);
    return Outcome{Move::kBack, k};
  }

  // ---- Drawing -------------------------------------------------------------------------------
  Attr bar_attr() const { return f_.bar ? f_.bar : RoleAttr(ColorRole::kHighlightBar); }

  void draw() {
    switch (f_.kind) {
      case FieldKind::kPause:
        s_.set_cursor(f_.row, f_.col);
        break;
      case FieldKind::kMenu: {
        s_.draw_value(f_, st_.var, "", -1);
        if (f_.items.empty()) break;
        std::vector<int> order = MenuOrder(f_);
        const Choice& c = f_.items[static_cast<size_t>(order[static_cast<size_t>(st_.item)])];
        s_.put_text(c.row, c.col, c.text, bar_attr());
        break;
      }
      case FieldKind::kListBox: {
        int rows = std::max(f_.rows, 1), lines = std::max(f_.row_lines, 1);
        int cols =
            f_.width > 0 ? f_.width : std::clamp(s_.layout().cols, 1, kScreenCols) - f_.col + 1;
        int bar = bar_row();
        for (int r = 1; r <= rows; ++r)
          for (int l = 0; l < lines; ++l)
            s_.paint(f_.row + (r - 1) * lines + l, f_.col, cols,
                     r == bar ? bar_attr() : s_.attr_or_base(f_.attr));
        break;
      }
      case FieldKind::kOption: {
        std::string shown = st_.item >= 0 ? OptionValue(f_, st_.var, st_.item) : "";
        shown.resize(static_cast<size_t>(width()), ' ');
        s_.draw_value(f_, st_.var, shown, st_.item);
        Place p = st_.item >= 0 ? OptionPlace(f_, st_.var, st_.item) : Place{f_.row, f_.col};
        s_.set_cursor(p.row, p.col);
        break;
      }
      case FieldKind::kMemo: {
        s_.draw_value(f_, st_.var, st_.edit, -1);
        int w = std::max(f_.width, 1);
        int cursor = std::min(st_.cursor, w * std::max(f_.rows, 1) - 1);
        s_.set_cursor(f_.row + cursor / w, f_.col + cursor % w);
        break;
      }
      default: {
        // The part of the edit around the cursor, when it is wider than
        // the field.
        const int shown = std::max(width(), 1);
        int& first = st_.scroll;
        if (st_.cursor < first) first = st_.cursor;
        if (st_.cursor >= first + shown) first = st_.cursor - shown + 1;
        first = std::clamp(first, 0, std::max(static_cast<int>(st_.edit.size()) - shown, 0));
        // A number not yet edited shows as stored (right-aligned in its
        // mask); the edit text, from its first character, once typing begins.
        const bool as_stored = f_.kind == FieldKind::kNumber && st_.fresh && !st_.editing;
        const std::string stored = as_stored ? FormatField(f_, st_.var) : std::string();
        s_.put_text(f_.row, f_.col,
                    as_stored ? std::string_view(stored)
                              : std::string_view(st_.edit).substr(static_cast<size_t>(first),
                                                                  static_cast<size_t>(shown)),
                    s_.attr_or_base(f_.attr));
        s_.set_cursor(f_.row, f_.col + std::min(st_.cursor - first, shown - 1));
        break;
      }
    }
  }

  // ---- Menu fields -----------------------------------------------------------------------------
  std::optional<Outcome> menu_key(int k) {
    int count = static_cast<int>(f_.items.size());
    if (count == 0) {  // nothing to choose: Enter and Esc still leave
      if (k == key::kEnter) return Outcome{Move::kForward, k};
      if (k == key::kEsc) return Outcome{Move::kBack, k};
      return std::nullopt;
    }
    std::vector<int> order = MenuOrder(f_);
    auto item = [&](int pos) -> const Choice& {
      return f_.items[static_cast<size_t>(order[static_cast<size_t>(pos)])];
    };
    int& pos = st_.item;
    switch (k) {
      case key::kEnter:
        if (!store_menu()) return stay_with_beep();
        return Outcome{Move::kForward, k};
      case key::kEsc:
        // The choice value becomes 0; the bar stays where it was for the
        // next time the menu is worked.
        (void)s_.store_menu_choice(n_, 0);
        st_.editing = true;
        return Outcome{Move::kBack, k};
      case key::kRight:
      case key::kTab:
        pos = (pos + 1) % count;
        break;
      case key::kLeft:
      case key::kShiftTab:
        pos = (pos + count - 1) % count;
        break;
      case key::kHome:
        pos = 0;
        break;
      case key::kEnd:
        pos = count - 1;
        break;
      case key::kDown:
      case key::kUp: {
        bool down = k == key::kDown;
        int cur_row = item(pos).row, cur_col = item(pos).col;
        // The nearest row beyond the bar's (wrapping round), then the item
        // of that row nearest to the bar's column.
        int target = -1;
        for (int p = 0; p < count; ++p) {
          int r = item(p).row;
          if (down ? r > cur_row : r < cur_row)
            if (target < 0 || (down ? r < target : r > target)) target = r;
        }
        if (target < 0) {
          for (int p = 0; p < count; ++p) {
            int r = item(p).row;
            if (target < 0 || (down ? r < target : r > target)) target = r;
          }
        }
        int best = pos;
        for (int p = 0, best_d = 1 << 30; p < count; ++p) {
          if (item(p).row != target) continue;
          int d = std::abs(item(p).col - cur_col);
          if (d < best_d) best = p, best_d = d;
        }
        pos = best;
        break;
      }
      default:
        if (k >= '0' && k <= '9') return menu_digits(k);
        if (key::IsPrintable(k)) {
          char want = Upper(static_cast<char>(k));
          for (int step = 1; step <= count; ++step) {
            int p = (pos + step) % count;
            std::string t = Trimmed(item(p).text);
            if (!t.empty() && Upper(t[0]) == want) {
              pos = p;
              break;
            }
          }
        }
        return std::nullopt;
    }
    st_.editing = true;
    return std::nullopt;
  }

  // The number printed in front of a menu item's text ("10" of "10. Modem",
  // "7" of " 7. Complete Set"); "" when the text starts otherwise.
  static std::string ItemNumber(std::string_view text) {
    std::string t = Trimmed(text);
    size_t n = 0;
    while (n < t.size() && t[n] >= '0' && t[n] <= '9') ++n;
    return n > 0 && n < t.size() && t[n] == '.' ? t.substr(0, n) : "";
  }

  // Digits typed on a menu put the bar on the item whose number they spell.
  // Where a longer number starts with the digits typed ("1" of "10" and
  // "11"), the next key is awaited briefly: another digit goes on spelling,
  // anything else (or the pause running out) settles on the number typed.
  std::optional<Outcome> menu_digits(int k) {
    std::vector<int> order = MenuOrder(f_);
    const int count = static_cast<int>(order.size());
    auto number = [&](int p) {
      return ItemNumber(f_.items[static_cast<size_t>(order[static_cast<size_t>(p)])].text);
    };
    // The item spelled exactly, else the first whose number starts so; and
    // whether a longer number starts with the digits.
    auto find = [&](const std::string& typed, bool& longer) {
      int exact = -1, first = -1;
      longer = false;
      for (int p = 0; p < count; ++p) {
        std::string n = number(p);
        if (n == typed && exact < 0) exact = p;
        if (n.size() > typed.size() && n.starts_with(typed)) {
          longer = true;
          if (first < 0) first = p;
        }
      }
      return exact >= 0 ? exact : first;
    };
    std::string typed(1, static_cast<char>(k));
    bool longer = false;
    int found = find(typed, longer);
    if (found < 0) return stay_with_beep();
    for (;;) {
      st_.item = found;
      st_.editing = true;
      if (!longer) return std::nullopt;
      draw();
      s_.term_.refresh();
      int next = s_.term_.read_key(kDigitWaitMs);
      if (next == key::kNone) return std::nullopt;
      ++s_.keys_read_;
      bool more = false;
      int further = next >= '0' && next <= '9' ? find(typed + static_cast<char>(next), more) : -1;
      if (further < 0) {
        pending_key_ = next;  // not part of the number: worked as its own key
        return std::nullopt;
      }
      typed += static_cast<char>(next);
      found = further;
      longer = more;
    }
  }

  // ---- List boxes
  // --------------------------------------------------------------------------------
  int list_rows() const {
    int rows = std::max(f_.rows, 1);
    return st_.rows_in_use > 0 ? std::min(st_.rows_in_use, rows) : rows;
  }
  int bar_row() const {
    return static_cast<int>(std::clamp<int64_t>(st_.var.scaled(0), 1, list_rows()));
  }
  void set_bar_row(int r) {
    if (st_.var.bound()) (void)st_.var.set_scaled(r, 0);
  }

  std::optional<Outcome> list_key(int k) {
    int rows = list_rows();
    int r = bar_row();
    switch (k) {
      case key::kUp:
        if (r == 1) return Outcome{Move::kForward, k};
        set_bar_row(r - 1);
        return std::nullopt;
      case key::kDown:
        if (r == rows) return Outcome{Move::kForward, k};
        set_bar_row(r + 1);
        return std::nullopt;
      case key::kHome:
        set_bar_row(1);
        return std::nullopt;
      case key::kEnd:
        set_bar_row(rows);
        return std::nullopt;
      case key::kEsc:
        return Outcome{Move::kBack, k};
      case key::kEnter:
      case key::kBackspace:
      case key::kPgUp:
      case key::kPgDn:
      case key::kIns:
      case key::kDel:
      case key::kCtrlPgUp:
      case key::kCtrlPgDn:
        set_bar_row(r);
        return Outcome{Move::kForward, k};
      default:
        if (key::IsPrintable(k)) {
          set_bar_row(r);
          return Outcome{Move::kForward, k};
        }
        return std::nullopt;
    }
  }

  // ---- Option fields
  // -----------------------------------------------------------------------------
  std::optional<Outcome> option_key(int k) {
    int count = static_cast<int>(f_.items.size());
    switch (k) {
      case key::kEnter:
      case key::kTab:
      case key::kDown:
        return forward(k);
      case key::kEsc:
      case key::kUp:
      case key::kShiftTab:
        return back(k);
      case key::kHome:
        if (count) st_.item = 0, st_.editing = true;
        return std::nullopt;
      case key::kEnd:
        if (count) st_.item = count - 1, st_.editing = true;
        return std::nullopt;
      // Right and Left step through the items of a field that holds one; a
      // blank field is not given an item by a cursor key (passing over it
      // with the arrows would store the first item): Space, a letter, Home
      // or End choose.
      case key::kRight:
      case key::kLeft:
        if (st_.item < 0) return stay_with_beep(refusal::kChooseOption);
        if (count) st_.item = (st_.item + (k == key::kRight ? 1 : count - 1)) % count;
        st_.editing = true;
        return std::nullopt;
      case ' ':
        if (count) st_.item = (st_.item + 1) % count, st_.editing = true;
        return std::nullopt;
      default:
        if (key::IsPrintable(k)) {
          char want = Upper(static_cast<char>(k));
          for (int step = 1; step <= count; ++step) {
            int p = ((st_.item < 0 ? -1 : st_.item) + step + count) % count;
            std::string_view t = f_.items[static_cast<size_t>(p)].text;
            if (!t.empty() && Upper(t[0]) == want) {
              st_.item = p;
              st_.editing = true;
              return std::nullopt;
            }
          }
          return stay_with_beep();
        }
        return std::nullopt;
    }
  }

  // ---- Entry fields on one line
  // ----------------------------------------------------------------------
  int next_slot(int from) const {
    std::string_view p = PatternOf(f_.kind);
    for (int k = from + 1; k < static_cast<int>(p.size()); ++k)
      if (p[static_cast<size_t>(k)] == '9') return k;
    return static_cast<int>(p.size());
  }
  // Gives -1 when no slot lies before `from`.
  int prev_slot(int from) const {
    std::string_view p = PatternOf(f_.kind);
    for (int k = from - 1; k >= 0; --k)
      if (p[static_cast<size_t>(k)] == '9') return k;
    return -1;
  }
  int last_slot() const { return prev_slot(static_cast<int>(PatternOf(f_.kind).size())); }

  std::optional<Outcome> line_key(int k) {
    switch (k) {
      case key::kEnter:
      case key::kTab:
      case key::kDown:
        return forward(k);
      case key::kEsc:
      case key::kUp:
      case key::kShiftTab:
        return back(k);
      case key::kIns:
        st_.insert = !st_.insert;
        return std::nullopt;
      default:
        break;
    }
    return IsPattern(f_.kind) ? pattern_key(k) : text_key(k);
  }

  // Text and number fields: free editing within the width.
  std::optional<Outcome> text_key(int k) {
    int w = edit_width();
    std::string before = st_.edit;
    int cursor_before = st_.cursor;
    bool number = f_.kind == FieldKind::kNumber;
    switch (k) {
      case key::kLeft:
        st_.cursor = std::max(st_.cursor - 1, 0);
        st_.fresh = false;
        return std::nullopt;
      case key::kRight:
        st_.cursor = std::min(st_.cursor + 1, w);
        st_.fresh = false;
        return std::nullopt;
      case key::kHome:
        st_.cursor = 0;
        st_.fresh = false;
        return std::nullopt;
      case key::kEnd: {
        size_t last = st_.edit.find_last_not_of(' ');
        st_.cursor = last == std::string::npos ? 0 : std::min(static_cast<int>(last) + 1, w);
        st_.fresh = false;
        return std::nullopt;
      }
      case key::kBackspace:
        if (st_.cursor == 0) return std::nullopt;
        st_.edit.erase(static_cast<size_t>(st_.cursor - 1), 1);
        st_.edit.push_back(' ');
        --st_.cursor;
        break;
      case key::kDel:
        if (st_.cursor >= w) return std::nullopt;
        st_.edit.erase(static_cast<size_t>(st_.cursor), 1);
        st_.edit.push_back(' ');
        break;
      default: {
        if (!key::IsPrintable(k)) return std::nullopt;
        char c = static_cast<char>(k);
        if (f_.flags.has(FieldFlag::kUpper)) c = Upper(c);
        if (number) {
          bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ' ';
          if (!allowed) return stay_with_beep(refusal::kNumbersOnly);
        }
        if (st_.retype) st_.cursor = 0;
        if ((st_.fresh || st_.retype) && st_.cursor == 0)
          st_.edit.assign(static_cast<size_t>(w), ' ');
        auto put = [&](char ch) {
          if (st_.cursor >= w) return false;
          if (st_.insert) {
            if (st_.edit.back() != ' ') return false;  // full: nothing may fall off
            st_.edit.insert(static_cast<size_t>(st_.cursor), 1, ch);
            st_.edit.pop_back();
          } else {
            st_.edit[static_cast<size_t>(st_.cursor)] = ch;
          }
          ++st_.cursor;
          return true;
        };
        // A mask of decimals only (".999"): a digit typed before any point
        // goes after one, so that typing 315 gives .315.
        bool decimals_only = number && NumberMask::Parse(f_.mask).int_digits == 0;
        bool needs_point =
            decimals_only && c >= '0' && c <= '9' && st_.edit.find('.') == std::string::npos;
        if ((needs_point && !put('.')) || !put(c)) {
          st_.edit = before;
          st_.cursor = cursor_before;
          return stay_with_beep(number ? refusal::kTooManyDigits : std::string_view{});
        }
        break;
      }
    }
    if (number && !ParseNumber(NumberMask::Parse(f_.mask), st_.edit)) {
      // The mask cannot hold it: the field is as before the key, so a
      // value typed next over a value not yet edited still replaces it.
      st_.edit = before;
      st_.cursor = cursor_before;
      bool minus = k == '-' && !NumberMask::Parse(f_.mask).sign;
      return stay_with_beep(minus ? refusal::kNoMinus : refusal::kTooManyDigits);
    }
    st_.fresh = false;
    st_.editing = true;
    return std::nullopt;
  }

  // Date, height, ZIP and phone: digits in the pattern's slots.
  std::optional<Outcome> pattern_key(int k) {
    int end = static_cast<int>(st_.edit.size());
    switch (k) {
      case key::kLeft:
        if (int p = prev_slot(st_.cursor); p >= 0) st_.cursor = p;
        st_.fresh = false;
        return std::nullopt;
      case key::kRight:
        st_.cursor = std::min(next_slot(st_.cursor), end);
        st_.fresh = false;
        return std::nullopt;
      case key::kHome:
        st_.cursor = next_slot(-1);
        st_.fresh = false;
        return std::nullopt;
      case key::kEnd:
        st_.cursor = last_slot();
        st_.fresh = false;
        return std::nullopt;
      case key::kBackspace: {
        int p = prev_slot(st_.cursor);
        if (p < 0) return std::nullopt;
        st_.edit[static_cast<size_t>(p)] = ' ';
        st_.cursor = p;
        break;
      }
      case key::kDel:
        if (st_.cursor < end) st_.edit[static_cast<size_t>(st_.cursor)] = ' ';
        break;
      default: {
        if (!key::IsPrintable(k)) return std::nullopt;
        bool digit = k >= '0' && k <= '9';
        if (!digit && k != ' ') return stay_with_beep(refusal::kNumbersOnly);
        if (st_.retype) st_.cursor = next_slot(-1);
        if ((st_.fresh || st_.retype) && st_.cursor == next_slot(-1))
          st_.edit = FormatPattern(f_.kind, 0);
        if (st_.cursor >= end) return stay_with_beep();
        st_.edit[static_cast<size_t>(st_.cursor)] = static_cast<char>(k);
        st_.cursor = next_slot(st_.cursor);
        break;
      }
    }
    st_.fresh = false;
    st_.editing = true;
    return std::nullopt;
  }

  // ---- Memo fields
  // -------------------------------------------------------------------------------------
  std::optional<Outcome> memo_key(int k) {
    int w = std::max(f_.width, 1), rows = std::max(f_.rows, 1);
    // The cursor may stand just past the last character (the memo is full
    // there: typing beeps); any other key works from the last character.
    const int end = rows * w;
    if (st_.cursor >= end) {
      if (key::IsPrintable(k)) return stay_with_beep();
      if (k != key::kBackspace) st_.cursor = end - 1;
    }
    if (k == key::kBackspace && st_.cursor >= end) {
      st_.edit[static_cast<size_t>(end - 1)] = ' ';
      st_.cursor = end - 1;
      st_.editing = true;
      return std::nullopt;
    }
    int line = st_.cursor / w, col = st_.cursor % w;
    auto at = [&](int l, int c) { return static_cast<size_t>(l * w + c); };
    switch (k) {
      case key::kEnter:
        if (line + 1 < rows) {
          st_.cursor = (line + 1) * w;
          return std::nullopt;
        }
        return forward(k);
      case key::kTab:
        return forward(k);
      case key::kDown:
        if (line + 1 < rows) {
          st_.cursor += w;
          return std::nullopt;
        }
        return forward(k);
      case key::kUp:
        if (line > 0) {
          st_.cursor -= w;
          return std::nullopt;
        }
        return back(k);
      case key::kEsc:
      case key::kShiftTab:
        return back(k);
      case key::kIns:
        st_.insert = !st_.insert;
        return std::nullopt;
      case key::kLeft:
        if (st_.cursor > 0) --st_.cursor;
        return std::nullopt;
      case key::kRight:
        if (st_.cursor + 1 < rows * w) ++st_.cursor;
        return std::nullopt;
      case key::kHome:
        st_.cursor = line * w;
        return std::nullopt;
      case key::kEnd: {
        int last = w - 1;
        while (last >= 0 && st_.edit[at(line, last)] == ' ') --last;
        st_.cursor = line * w + std::min(last + 1, w - 1);
        return std::nullopt;
      }
      case key::kBackspace:
        if (col == 0) return std::nullopt;
        st_.edit.erase(at(line, col - 1), 1);
        st_.edit.insert(at(line, w - 1), 1, ' ');
        --st_.cursor;
        break;
      case key::kDel:
        st_.edit.erase(at(line, col), 1);
        st_.edit.insert(at(line, w - 1), 1, ' ');
        break;
      default: {
        if (!key::IsPrintable(k)) return std::nullopt;
        char c = static_cast<char>(k);
        if (f_.flags.has(FieldFlag::kUpper)) c = Upper(c);
        // A word going on past the end of the line above moves down whole.
        if (col == 0 && line > 0 && c != ' ' && st_.edit[at(line - 1, w - 1)] != ' ' &&
            wrap_word(line - 1, w)) {
          line = st_.cursor / w;
          col = st_.cursor % w;
        }
        if (st_.insert) {
          if (st_.edit[at(line, w - 1)] != ' ') return stay_with_beep();
          st_.edit.erase(at(line, w - 1), 1);
          st_.edit.insert(at(line, col), 1, c);
        } else {
          st_.edit[at(line, col)] = c;
        }
        ++st_.cursor;
        break;
      }
    }
    st_.editing = true;
    return std::nullopt;
  }

  // Moves the word that ends memo line `line` to the start of the next
  // line, so that a word is not cut across lines: when the next line is
  // blank, or (in insert mode) has room for the word at its end. The cursor
  // goes behind the word. False (nothing moved) when the word fills the
  // whole line or there is no room.
  bool wrap_word(int line, int w) {
    auto at = [&](int l, int c) { return static_cast<size_t>(l * w + c); };
    int start = w - 1;
    while (start > 0 && st_.edit[at(line, start - 1)] != ' ') --start;
    if (start == 0) return false;
    const int len = w - start;
    const std::string next = st_.edit.substr(at(line + 1, 0), static_cast<size_t>(w));
    const bool blank = next.find_first_not_of(' ') == std::string::npos;
    const bool room = next.substr(static_cast<size_t>(w - len)).find_first_not_of(' ') ==
                      std::string::npos;
    if (!blank && !(st_.insert && room)) return false;
    std::string word = st_.edit.substr(at(line, start), static_cast<size_t>(len));
    std::string moved = word + next.substr(0, static_cast<size_t>(w - len));
    if (blank) moved = word + std::string(static_cast<size_t>(w - len), ' ');
    st_.edit.replace(at(line + 1, 0), static_cast<size_t>(w), moved);
    st_.edit.replace(at(line, start), static_cast<size_t>(len), static_cast<size_t>(len), ' ');
    st_.cursor = (line + 1) * w + len;
    return true;
  }

  Screens& s_;
  int n_;
  const FieldLayout& f_;
  FieldState& st_;
  bool refused_ = false;  // the key being handled was refused
  // A key read while waiting for a menu number's second digit that turned
  // out not to belong to it; worked next.
  int pending_key_ = key::kNone;
};

// Works fields until one completes forward, an alerted key comes, or the user backs out of field
// 1, and returns the key. Moving back happens inside the loop without returning, unless it reaches
// a hidden field, which completes at once.
int Screens::accept() {
  OpenScreen& s = top();
  int count = field_count();
  assert(count > 0);
  if (count == 0) return 0;  // nothing to work (a caller's fault; see REQUIRES)
  int n = std::clamp(s.selected, 1, count);
  auto complete = [&](int field, int key) {
    s.field = field;
    s.key = key;
    // The next Accept takes the following field; after the last one it stays there.
    s.selected = std::min(field + 1, count);
    if (s.completing && field == count) s.completing = false;
    return key;
  };
  for (;;) {
    // A hidden field reads no key. It reports 0 in a completion pass and otherwise the key that
    // led to it, so Esc back to a hidden opening field returns Esc.
    if (field_layout(n).kind == FieldKind::kHidden) return complete(n, s.completing ? 0 : s.key);
    if (s.completing) {
      if (Editor(*this, n).pass()) return complete(n, 0);
      s.completing = false;  // this field needs the user
    }
    Editor::Outcome o = Editor(*this, n).run();
    switch (o.move) {
      case Editor::Move::kForward:
        return complete(n, o.key);
      case Editor::Move::kAlert:
        s.field = n;
        s.key = o.key;
        // Selects the same field again, so the next Accept resumes the interrupted edit.
        s.selected = n;
        return o.key;
      case Editor::Move::kBack:
        // Recorded before moving on, because a hidden field reached by going back completes with
        // this key.
        s.key = o.key;
        if (n == 1) {
          s.field = 1;
          s.selected = 1;
          return o.key;
        }
        --n;
        break;
    }
  }
}

}  // namespace dk
