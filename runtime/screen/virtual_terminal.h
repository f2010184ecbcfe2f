// A terminal without a screen, for tests: keys come from a queue, the bell
// is counted, the clock is set by the test, and the grid is read back as text.
// It never sleeps: a read with an empty queue returns kReject (so a test
// whose script ran out ends instead of hanging), or 0 with a timeout until
// such reads have waited a minute since the last key.
#pragma once

#include <deque>
#include <initializer_list>
#include <string>

#include "runtime/screen/cp437.h"  // Utf8()
#include "runtime/screen/terminal.h"

namespace dk {

class VirtualTerminal : public Terminal {
 public:
  // ---- Script --------------------------------------------------------------------
  void type(int code) { keys_.push_back(code); }
  void type(std::initializer_list<int> codes) { keys_.insert(keys_.end(), codes); }
  // Each byte of text (code page 437) as its own key.
  void type_text(std::string_view text);
  size_t keys_left() const { return keys_.size(); }

  int beeps() const { return beeps_; }
  int refreshes() const { return refreshes_; }
  bool suspended() const { return suspended_; }
  const std::string& raw_output() const { return raw_; }
  void set_time_of_day(int64_t hundredths) { time_of_day_ = hundredths; }
  void advance_ms(int64_t ms) { monotonic_ms_ += ms; }
  // How far read_key() with a timeout moves the clock when no key waits.
  int64_t waited_ms() const { return waited_ms_; }

  // ---- Looking at the grid -------------------------------------------------------
  // Row `row` as UTF-8 text, all 80 columns.
  std::string row_text(int row) const;
  // Columns col..col+width-1 of a row as UTF-8 text.
  std::string text_at(int row, int col, int width) const;
  // Rows row..row+height-1, columns col..col+width-1, lines joined by '\n'.
  std::string area_text(int row, int col, int height, int width) const;
  // The whole screen, 25 lines joined by '\n', trailing blanks of each line removed.
  std::string dump() const;
  Attr attr_at(int row, int col) const { return at(row, col).attr; }
  // The attributes of columns col..col+width-1 of a row as two hex digits
  // each, separated by blanks ("1F 1F 70").
  std::string attrs_at(int row, int col, int width) const;

  // ---- Terminal ------------------------------------------------------------------
  void refresh() override { ++refreshes_; }
  void beep() override { ++beeps_; }
  void write_raw(std::string_view bytes) override { raw_.append(bytes); }
  int read_key(int timeout_ms = -1) override;
  int key_waiting() override { return keys_.empty() ? 0 : keys_.front(); }
  void clear_keys() override { keys_.clear(); }
  int64_t time_of_day() override { return time_of_day_; }
  int64_t monotonic_ms() override { return monotonic_ms_; }
  void suspend() override { suspended_ = true; }
  void resume() override {
    suspended_ = false;
    ++refreshes_;
  }

 private:
  std::deque<int> keys_;
  int beeps_ = 0;
  int refreshes_ = 0;
  bool suspended_ = false;
  std::string raw_;
  int64_t time_of_day_ = 0;
  int64_t monotonic_ms_ = 0;
  int64_t waited_ms_ = 0;
  static constexpr int64_t kScriptEndWaitMs = 60000;
  int64_t waited_since_key_ms_ = 0;
};

}  // namespace dk
