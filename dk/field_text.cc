/*
 * Converts single fields of a raw record buffer to text and back. FieldValueText chooses a
 * formatter by the field's declared type, and SetFieldFromText chooses the matching parser and
 * touches the buffer only after the whole text has passed its checks. Numbers travel as bytes
 * copied in and out of the record types, and characters pass through the PC character set
 * conversion both ways. Storing functions answer with an error text, "" meaning stored, while
 * parsers answer nullopt. Nothing is remembered between calls.
 */
#include "dk/field_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "runtime/record/field_types.h"
#include "runtime/record/pc_text.h"

namespace dk::housekeeping {

namespace {

// What a byte sequence that is no UTF-8 reads as.
constexpr char32_t kNoUtf8 = U'\uFFFD';

// Copies the bytes into a Long or Short instead of casting the pointer, because a field can start
// at an offset that is not aligned for an integer. Any other type is read as one unsigned byte, 0
// to 255, so callers pass only the three integer types.
int64_t ReadInteger(const FieldDecl& field, const std::byte* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  switch (field.type) {
    case FieldType::kLong: {
      Long v;
      std::memcpy(v.bytes.data(), b, 4);
      return v.get();
    }
    case FieldType::kShort: {
      Short v;
      std::memcpy(v.bytes.data(), b, 2);
      return v.get();
    }
    default:
      return b[0];
  }
}

// Narrows by a plain cast and checks nothing, so the range test has to come first, as
// SetFieldFromText does for whole numbers. Without it, 256 in a byte field would be stored as 0.
void WriteInteger(const FieldDecl& field, int64_t value, std::byte* p) {
  auto* b = reinterpret_cast<unsigned char*>(p);
  switch (field.type) {
    case FieldType::kLong: {
      Long v;
      v = static_cast<int32_t>(value);
      std::memcpy(b, v.bytes.data(), 4);
      return;
    }
    case FieldType::kShort: {
      Short v;
      v = static_cast<int16_t>(value);
      std::memcpy(b, v.bytes.data(), 2);
      return;
    }
    default:
      b[0] = static_cast<unsigned char>(value);
  }
}

// Both ends are inclusive.
struct Range {
  int64_t low, high;
};
Range IntegerRange(FieldType type) {
  switch (type) {
    case FieldType::kLong:
      return {INT32_MIN, INT32_MAX};
    case FieldType::kShort:
      return {INT16_MIN, INT16_MAX};
    default:
      return {0, UINT8_MAX};
  }
}

// Takes an optional minus and decimal digits that use up the whole text. from_chars stops quietly
// at the first character it cannot use, so the test of `end` is what refuses "12a" and "6.3". A
// value beyond int64_t comes back as an error code. An empty text is refused here; callers that
// read it as 0 must do so themselves.
std::optional<int64_t> ParseInteger(std::string_view text) {
  int64_t v = 0;
  if (text.empty() || text.front() == '+') return std::nullopt;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<int32_t> ParseIsoDate(std::string_view text) {
  if (text.empty()) return 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto part = [&](size_t at, size_t n) { return ParseInteger(text.substr(at, n)); };
  auto y = part(0, 4), m = part(5, 2), d = part(8, 2);
  // The size and dash tests alone would let "1969--1-01" through, since its month part "-1" parses
  // as a number; the sign tests stop that. Whether the day exists in the calendar is left to
  // DayNumber.
  if (!y || !m || !d || *m < 0 || *d < 0) return std::nullopt;
  return DayNumber(static_cast<int>(*y), static_cast<int>(*m), static_cast<int>(*d));
}

// The scaled value of an amount with at most `digits` integer and
// `decimals` decimal digits ("12.5" in a DECIMAL(5,2) is 1250).
std::optional<int64_t> ParseDecimal(std::string_view text, int digits, int decimals) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  const size_t dot = text.find('.');
  std::string_view whole = text.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? "" : text.substr(dot + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  // ".5" passes with an empty whole part, but a point must be followed by a digit, so "1." is
  // refused.
  if (dot != std::string_view::npos && fraction.empty()) return std::nullopt;
  for (std::string_view part : {whole, fraction})
    for (char c : part)
      if (c < '0' || c > '9') return std::nullopt;
  while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
  // Leading zeros do not count against `digits`: "007" is one digit long. A lone "0" is emptied
  // too, so that "0.05" fits a field with no integer digits at all.
  if (whole == "0") whole = "";
  if (whole.size() > static_cast<size_t>(digits) || fraction.size() > static_cast<size_t>(decimals))
    return std::nullopt;
  int64_t scaled = 0;
  for (char c : whole) scaled = scaled * 10 + (c - '0');
  // Missing decimals are filled with zeros: "12.5" with 2 decimals goes 12, 125, 1250. The length
  // test above bounds the loops, and int64_t holds any number of 18 digits, so nothing overflows
  // while digits and decimals together stay within 18.
  for (int k = 0; k < decimals; ++k)
    scaled = scaled * 10 + (static_cast<size_t>(k) < fraction.size() ? fraction[k] - '0' : 0);
  return negative ? -scaled : scaled;
}

namespace {

std::string RealText(double v) {
  // to_chars without a precision gives the shortest text that reads back to the same double, at
  // most 24 characters, so the buffer suffices.
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc() ? std::string(text, end) : std::string();
}

// Converts before it measures, because the limit counts PC characters and not UTF-8 bytes: 20
// times "Ñ" is 40 bytes of UTF-8 but fills a field of 20 exactly. Both refusals return before
// `out` is touched.
std::string SetText(std::string_view text, std::span<char> out) {
  std::string error;
  std::string bytes = Utf8ToCp437(text, &error);
  if (!error.empty()) return error;
  if (bytes.size() > out.size())
    return "longer than " + std::to_string(out.size()) + (out.size() == 1 ? " character" : " characters");
  // The blanks go in first, so a shorter text leaves no tail of the old one behind it.
  std::memset(out.data(), ' ', out.size());
  std::memcpy(out.data(), bytes.data(), bytes.size());
  return "";
}

// "" or the first control character of `text` (a NUL, a line end, ...),
// which a one-line text cannot hold: other tools would cut the text there
// or break the line.
std::string ControlCharacter(std::string_view text) {
  for (char c : text) {
    // Where char is signed, the bytes of a UTF-8 sequence such as "Ñ" are negative and would count
    // as below 0x20 without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      char shown[8];
      std::snprintf(shown, sizeof shown, "\\x%02x", u);
      return std::string("holds the control character ") + shown +
             ": a one-line text holds none";
    }
  }
  return "";
}

// The result is a view into the caller's bytes and lives only as long as they do. A field of
// nothing but blanks gives an empty view.
std::string_view TrimmedText(std::span<const char> bytes) {
  std::string_view v(bytes.data(), bytes.size());
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}

}  // namespace

std::string DateValueText(int32_t day_number) {
  if (day_number == 0) return "";
  auto ymd = DateOf(day_number);
  if (!ymd) return std::to_string(day_number);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", ymd->year, ymd->month, ymd->day);
  return text;
}

std::string DecimalText(int64_t scaled, int decimals) {
  const bool negative = scaled < 0;
  std::string digits = std::to_string(negative ? -scaled : scaled);
  if (decimals > 0) {
    // Zeros are put in front until one digit stands before the point: -5 with 2 decimals becomes
    // "5", then "005", then "0.05", and gets its sign last.
    if (digits.size() <= static_cast<size_t>(decimals))
      digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
  }
  return negative ? "-" + digits : digits;
}

std::string Cp437ToUtf8(std::string_view bytes) { return PcToUtf8(bytes); }

// Sets *error only on failure and never clears it, so the caller must pass in an empty string to
// tell the two outcomes apart. A partial conversion is dropped, not returned.
std::string Utf8ToCp437(std::string_view text, std::string* error) {
  std::string out;
  const char32_t unheld = AppendUtf8AsPc(out, text);
  if (unheld == 0) return out;
  if (unheld == kNoUtf8) {
    *error = "not UTF-8 text";
  } else {
    std::string shown;
    AppendUtf8(shown, unheld);
    *error = "'" + shown + "' is not in the PC character set";
  }
  return "";
}

std::string FieldValueText(const FieldDecl& field, std::span<const std::byte> record) {
  const std::byte* p = record.data() + field.offset;
  switch (field.type) {
    case FieldType::kLong:
    case FieldType::kShort:
    case FieldType::kByte: {
      const int64_t v = ReadInteger(field, p);
      return field.date ? DateValueText(static_cast<int32_t>(v)) : std::to_string(v);
    }
    case FieldType::kReal: {
      Real v;
      std::memcpy(v.bytes.data(), p, 8);
      return RealText(v.get());
    }
    case FieldType::kDecimal:
      return DecimalText(DecodeDecimal(reinterpret_cast<const unsigned char*>(p), field.size),
                         field.decimals);
    case FieldType::kString:
      return Cp437ToUtf8(TrimmedText({reinterpret_cast<const char*>(p), field.size}));
    case FieldType::kGroup:
      break;
  }
  return "";
}

std::string SetFieldFromText(const FieldDecl& field, std::string_view text,
                             std::span<std::byte> record) {
  std::byte* p = record.data() + field.offset;
  switch (field.type) {
    case FieldType::kLong:
    case FieldType::kShort:
    case FieldType::kByte: {
      if (field.date) {
        auto day = ParseIsoDate(text);
        if (!day) return "not a date (YYYY-MM-DD)";
        WriteInteger(field, *day, p);
        return "";
      }
      auto v = text.empty() ? std::optional<int64_t>(0) : ParseInteger(text);
      const Range range = IntegerRange(field.type);
      if (!v) return "not a whole number";
      if (*v < range.low || *v > range.high)
        return "outside " + std::to_string(range.low) + " to " + std::to_string(range.high);
      WriteInteger(field, *v, p);
      return "";
    }
    case FieldType::kReal: {
      double v = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      // from_chars also reads "inf" and "nan", which is why the finite test is needed beside the
      // check that the whole text was used.
      if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
          !std::isfinite(v))
        return "not a number";
      Real r;
      r = v;
      std::memcpy(p, r.bytes.data(), 8);
      return "";
    }
    case FieldType::kDecimal: {
      auto scaled = text.empty() ? std::optional<int64_t>(0)
                                 : ParseDecimal(text, field.digits, field.decimals);
      if (!scaled)
        return "not an amount of up to " + std::to_string(field.digits) + " digits and " +
               std::to_string(field.decimals) + " decimals";
      // Encoding goes into a local buffer sized for 18 digits, so a value that EncodeDecimal
      // refuses leaves the record unchanged. field.size must not exceed that buffer.
      unsigned char bytes[DecimalBytes(18, 0)];
      if (!EncodeDecimal(bytes, field.digits, field.decimals, *scaled))
        return "too large for the field";
      std::memcpy(p, bytes, field.size);
      return "";
    }
    case FieldType::kString:
      if (std::string problem = ControlCharacter(text); !problem.empty()) return problem;
      return SetText(text, {reinterpret_cast<char*>(p), field.size});
    case FieldType::kGroup:
      break;
  }
  return "a group field holds no value of its own";
}

std::string MemoText(std::span<const char> memo) { return Cp437ToUtf8(TrimmedText(memo)); }

// Skips the ControlCharacter test that string fields get, so line ends are stored in the memo.
std::string SetMemoFromText(std::string_view text, std::span<char> memo) {
  return SetText(text, memo);
}

}  // namespace dk::housekeeping
