/*
 * Feeds scripted keys to the code under test and turns the cell grid back into strings. Keys leave
 * the queue in the order they were typed, and once it is empty a read moves the simulated clock
 * instead of blocking. Rows and columns count from 1.
 */
#include "runtime/screen/virtual_terminal.h"

#include "runtime/screen/keys.h"

namespace dk {

void VirtualTerminal::type_text(std::string_view text) {
  // Without the cast a byte such as 0xC4 would become a negative key code where char is signed.
  for (char c : text) keys_.push_back(static_cast<unsigned char>(c));
}

int VirtualTerminal::read_key(int timeout_ms) {
  if (keys_.empty()) {
    // Reads that keep waiting once the script ran out end it too, a minute
    // of the clock on.
    if (timeout_ms >= 0 && waited_since_key_ms_ < kScriptEndWaitMs) {
      // The limit is tested before adding, so 600 reads of 100 ms return kNone and the 601st
      // kReject.
      waited_since_key_ms_ += timeout_ms;
      monotonic_ms_ += timeout_ms;
      waited_ms_ += timeout_ms;
      return key::kNone;
    }
    return key::kReject;
  }
  waited_since_key_ms_ = 0;
  int k = keys_.front();
  keys_.pop_front();
  return k;
}

std::string VirtualTerminal::text_at(int row, int col, int width) const {
  std::string out;
  // Columns past the right edge are dropped: column 78 with width 5 gives three characters.
  for (int c = col; c < col + width && c <= kScreenCols; ++c) out += Utf8(at(row, c).ch);
  return out;
}

std::string VirtualTerminal::area_text(int row, int col, int height, int width) const {
  std::string out;
  for (int r = row; r < row + height && r <= kScreenRows; ++r) {
    if (r > row) out += '\n';
    out += text_at(r, col, width);
  }
  return out;
}

std::string VirtualTerminal::attrs_at(int row, int col, int width) const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (int c = col; c < col + width && c <= kScreenCols; ++c) {
    if (c > col) out += ' ';
    Attr a = at(row, c).attr;
    out += kHex[a >> 4];
    out += kHex[a & 0x0F];
  }
  return out;
}

std::string VirtualTerminal::row_text(int row) const { return text_at(row, 1, kScreenCols); }

std::string VirtualTerminal::dump() const {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) {
    std::string line = row_text(r);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    if (r < kScreenRows) out += '\n';
  }
  return out;
}

}  // namespace dk
