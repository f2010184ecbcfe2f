// The terminal: a 25 by 80 grid of character cells that the screen services
// draw on, a keyboard, a bell and a clock.
//
// Two backends implement it: the curses terminal for people (the only place
// that knows curses) and the virtual terminal for tests. Drawing goes to the
// grid; refresh() makes the real screen show it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dk {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

// A PC text attribute: high four bits background, low four bits foreground
// (bit 7 is the blink bit of the background on some screens).
using Attr = uint8_t;
inline constexpr Attr MakeAttr(int fg, int bg) {
  return static_cast<Attr>(((bg & 0x0F) << 4) | (fg & 0x0F));
}

struct Cell {
  char32_t ch = U' ';  // a Unicode code point
  Attr attr = 0x07;    // light grey on black
  bool operator==(const Cell&) const = default;
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // ---- The grid (rows and columns count from 1) ------------------------------
  Cell& at(int row, int col) { return cells_[(row - 1) * kScreenCols + (col - 1)]; }
  const Cell& at(int row, int col) const { return cells_[(row - 1) * kScreenCols + (col - 1)]; }
  void put(int row, int col, char32_t ch, Attr attr) {
    if (row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols) at(row, col) = {ch, attr};
  }
  // Cursor position and visibility, shown by the next refresh.
  void set_cursor(int row, int col) {
    cursor_row_ = row;
    cursor_col_ = col;
  }
  void show_cursor(bool visible) { cursor_visible_ = visible; }
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  bool cursor_visible() const { return cursor_visible_; }

  // Where the grid lies on the real screen: the terminal row and column
  // (from 1) of grid row 1, column 1, as of the last refresh. The curses
  // terminal centres the grid in a larger terminal; a terminal without a
  // real screen answers 1, 1. For output that bypasses the grid
  // (write_raw) and must line up with it.
  struct Origin {
    int row = 1;
    int col = 1;
    bool operator==(const Origin&) const = default;
  };
  virtual Origin grid_origin() const { return {}; }

  // ---- Output --------------------------------------------------------------------
  // Makes the screen show the grid and the cursor.
  virtual void refresh() = 0;
  virtual void beep() = 0;
  // Bytes sent to the terminal as they are (picture modes of the logo
  // display). The next refresh redraws the whole grid.
  virtual void write_raw(std::string_view bytes) = 0;

  // ---- Keyboard --------------------------------------------------------------------
  // Waits for a key and returns its code. With timeout_ms >= 0, returns 0
  // when no key came in that time.
  virtual int read_key(int timeout_ms = -1) = 0;
  // The code of the key waiting in the keyboard buffer without taking it; 0
  // if none. A real keyboard is looked at no more often than every few
  // milliseconds, so a key typed just now may be seen only that much later.
  virtual int key_waiting() = 0;
  // Throws away every key typed so far.
  virtual void clear_keys() = 0;

  // ---- Clock -----------------------------------------------------------------------
  // Time of day in hundredths of a second since midnight.
  virtual int64_t time_of_day() = 0;
  // A clock that never jumps, in milliseconds from an arbitrary start.
  virtual int64_t monotonic_ms() = 0;

  // ---- Handing the terminal to another program ---------------------------------
  // suspend() gives the real terminal back to its normal state, blank and
  // with the cursor on its last row (a child program runs there); resume()
  // takes it again and redraws the grid.
  virtual void suspend() = 0;
  virtual void resume() = 0;

 private:
  std::array<Cell, kScreenRows * kScreenCols> cells_{};
  int cursor_row_ = 1;
  int cursor_col_ = 1;
  bool cursor_visible_ = true;
};

}  // namespace dk
