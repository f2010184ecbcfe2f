#include "runtime/text/shown_text.h"

#include <cstdint>

namespace dk {
namespace {

void AppendEscaped(std::string& out, uint8_t byte) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character at the start of `text`
// (shortest form, no surrogate, at most U+10FFFF); 0 when there is none.
size_t Utf8CharLength(std::string_view text) {
  const auto b0 = static_cast<uint8_t>(text[0]);
  size_t length = 0;
  uint32_t code = 0;
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    code = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    code = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    code = b0 & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto b = static_cast<uint8_t>(text[k]);
    if (!IsContinuation(b)) return 0;
    code = (code << 6) | (b & 0x3F);
  }
  if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
      (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
    return 0;
  // The C1 controls are characters a terminal acts on.
  if (length == 2 && code <= 0x9F) return 0;
  return length;
}

}  // namespace

std::string ShownText(std::string_view text, TextCharset charset) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<uint8_t>(text[0]);
    if (byte < 0x20 || byte == 0x7F) {
      AppendEscaped(out, byte);
      text.remove_prefix(1);
      continue;
    }
    const size_t length = charset == TextCharset::kPc ? 1 : Utf8CharLength(text);
    if (length == 0) {
      AppendEscaped(out, byte);
      text.remove_prefix(1);
      continue;
    }
    out.append(text.substr(0, length));
    text.remove_prefix(length);
  }
  return out;
}

ShownLinesStream::ShownLinesStream(std::ostream& target) : std::ostream(nullptr), buffer_(target) {
  rdbuf(&buffer_);
}

ShownLinesStream::~ShownLinesStream() { flush(); }

void ShownLinesStream::Buffer::put_line(bool with_end) {
  std::string_view text = line_;
  std::string_view end;
  if (with_end) {
    const bool crlf = text.size() >= 2 && text[text.size() - 2] == '\r';
    end = text.substr(text.size() - (crlf ? 2 : 1));
    text.remove_suffix(end.size());
  }
  target_ << ShownText(text) << end;
  line_.clear();
}

ShownLinesStream::Buffer::int_type ShownLinesStream::Buffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  line_ += traits_type::to_char_type(c);
  if (line_.back() == '\n') put_line(true);
  return c;
}

std::streamsize ShownLinesStream::Buffer::xsputn(const char* s, std::streamsize n) {
  std::string_view bytes(s, static_cast<size_t>(n));
  while (!bytes.empty()) {
    const size_t newline = bytes.find('\n');
    const size_t take = newline == std::string_view::npos ? bytes.size() : newline + 1;
    line_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (line_.back() == '\n') put_line(true);
  }
  return n;
}

int ShownLinesStream::Buffer::sync() {
  // A part of a line is held back only while more of it may come; a
  // character cut in two by a flush is shown escaped, never raw.
  if (!line_.empty()) put_line(false);
  target_.flush();
  return 0;
}

}  // namespace dk
