#include "runtime/screen/virtual_terminal.h"

#include "runtime/screen/keys.h"

namespace dk {

std::string Utf8(char32_t ch) {
  std::string out;
  auto c = static_cast<uint32_t>(ch);
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

void VirtualTerminal::type_text(std::string_view text) {
  for (char c : text) keys_.push_back(static_cast<unsigned char>(c));
}

int VirtualTerminal::read_key(int timeout_ms) {
  if (keys_.empty()) {
    if (timeout_ms >= 0) {
      monotonic_ms_ += timeout_ms;
      waited_ms_ += timeout_ms;
      return key::kNone;
    }
    return key::kReject;
  }
  int k = keys_.front();
  keys_.pop_front();
  return k;
}

std::string VirtualTerminal::text_at(int row, int col, int width) const {
  std::string out;
  for (int c = col; c < col + width && c <= kScreenCols; ++c) out += Utf8(at(row, c).ch);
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
