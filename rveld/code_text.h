// Control strings as the user types them: decimal byte values of one to
// three digits separated by blanks ("27 69"), stored normalized with three
// digits each and one blank between ("027 069"), and converted into the
// control bytes and their number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/record/field_types.h"

namespace dk::rveld {

// The normalized form of a code text, or nullopt when the text is not a
// list of values 0 to 255 of one to three digits separated by blanks, or
// when its normalized form is longer than `max_size`. Leading, doubled and
// trailing blanks are skipped; an all-blank text normalizes to "".
std::optional<std::string> NormalizeCodeText(std::string_view text, size_t max_size);

// Whether `typed`, as a form field taking `size` characters took it, may go
// on to EditCode: "" when it may, else the message that refuses it. A text
// that reaches the field's last character may have lost what was typed past
// it, and a text whose normalized form is longer than the field could not
// be held, nor edited again, whole: neither is stored.
std::string_view CodeTextFitsField(std::string_view typed, size_t size);

// The bytes of a normalized code text, one per value, at most `max_bytes`.
std::string CodeBytes(std::string_view normalized, size_t max_bytes);

// EDIT_CODE on a printer record's fields: checks and normalizes `text`,
// then fills `bytes` (blank padded) and `length`. False, and nothing
// changed, when the text is rejected.
template <int T, int B>
bool EditCode(String<T>& text, String<B>& bytes, Byte& length) {
  static_assert(T <= 255 && B <= 255, "code texts and control strings are at most 255 bytes");
  std::optional<std::string> normalized = NormalizeCodeText(text.raw(), T);
  if (!normalized) return false;
  std::string converted = CodeBytes(*normalized, B);
  text = *normalized;
  bytes = converted;
  length = static_cast<uint8_t>(converted.size());
  return true;
}

// The control bytes field as sent: its first `length` bytes (at most the
// field's size).
template <int B>
std::string SentBytes(const String<B>& bytes, const Byte& length) {
  size_t n = static_cast<uint8_t>(length);
  return std::string(bytes.raw().substr(0, n < B ? n : B));
}

}  // namespace dk::rveld
