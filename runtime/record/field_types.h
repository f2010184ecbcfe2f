// The field types of record buffers.
//
// Every type here has alignment 1 and exactly the size of its field, so a
// record struct built from them has the file's layout byte for byte without
// any packing attribute: members sit at their offsets and the struct's size is
// the record size (checked with static_assert beside each record type).
// Multi-byte numbers are little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dk {

// ---- Integers and floats --------------------------------------------------

namespace detail {
template <class T, int N>
struct LittleEndian {
  std::array<unsigned char, N> bytes{};

  T get() const {
    using U = std::make_unsigned_t<T>;
    U u = 0;
    for (int i = N - 1; i >= 0; --i) u = static_cast<U>((u << 8) | bytes[i]);
    return static_cast<T>(u);
  }
  void set(T v) {
    using U = std::make_unsigned_t<T>;
    U u = static_cast<U>(v);
    for (int i = 0; i < N; ++i) {
      bytes[i] = static_cast<unsigned char>(u & 0xFF);
      u = static_cast<U>(u >> 8);
    }
  }
  operator T() const { return get(); }
};
}  // namespace detail

// LONG: 32-bit signed. Also the type of day-number dates.
struct Long : detail::LittleEndian<int32_t, 4> {
  Long& operator=(int32_t v) { set(v); return *this; }
};
// SHORT: 16-bit signed.
struct Short : detail::LittleEndian<int16_t, 2> {
  Short& operator=(int16_t v) { set(v); return *this; }
};
// BYTE: 8-bit unsigned.
struct Byte {
  unsigned char value = 0;
  uint8_t get() const { return value; }
  void set(uint8_t v) { value = v; }
  operator uint8_t() const { return value; }
  Byte& operator=(uint8_t v) { value = v; return *this; }
};
// REAL: 8-byte IEEE double.
struct Real {
  std::array<unsigned char, 8> bytes{};
  double get() const;
  void set(double v);
  operator double() const { return get(); }
  Real& operator=(double v) { set(v); return *this; }
};

// ---- Packed decimal ----------------------------------------------------------

// DECIMAL(i,d): i integer and d decimal digits in (i+d+2)/2 bytes. The first
// half-byte is the sign (0 positive, 8 negative); the digits follow,
// right-aligned, one per half-byte. Values are handled as scaled integers
// (12.34 in a DECIMAL(5,2) is 1234) so nothing is lost to binary fractions.
constexpr int DecimalBytes(int i, int d) { return (i + d + 2) / 2; }

// Largest scaled value a DECIMAL(i,d) holds: 10^(i+d) - 1.
// REQUIRES: i + d <= 18.
constexpr int64_t DecimalMaxScaled(int i, int d) {
  int64_t m = 1;
  for (int k = 0; k < i + d; ++k) m *= 10;
  return m - 1;
}

// Reads the scaled value of a packed decimal of `nbytes` bytes. Half-bytes
// above 9 (a damaged record) read as 9, so the result is always in range.
int64_t DecodeDecimal(const unsigned char* p, int nbytes);

// Writes `scaled` into a DECIMAL(i,d) of DecimalBytes(i,d) bytes at p.
// Returns false and leaves p unchanged when |scaled| > DecimalMaxScaled(i,d).
[[nodiscard]] bool EncodeDecimal(unsigned char* p, int i, int d, int64_t scaled);

// Rounds v to d decimals (half away from zero) as a scaled integer; nullopt
// when it is not finite or does not fit in a DECIMAL(i,d).
std::optional<int64_t> ScaleDecimal(double v, int i, int d);

// Rounds v to d decimals (half away from zero) as a scaled integer, clamped
// to the range of a DECIMAL(i,d), however far out v lies; 0 for NaN.
int64_t ClampDecimal(double v, int i, int d);

template <int I, int D>
struct Decimal {
  static constexpr int kIntDigits = I;
  static constexpr int kDecimals = D;
  static constexpr int kBytes = DecimalBytes(I, D);
  static constexpr int64_t kMaxScaled = DecimalMaxScaled(I, D);

  std::array<unsigned char, kBytes> bytes{};

  int64_t scaled() const { return DecodeDecimal(bytes.data(), kBytes); }
  double value() const {
    double s = static_cast<double>(scaled());
    for (int k = 0; k < D; ++k) s /= 10;
    return s;
  }
  operator double() const { return value(); }
  // Stores a scaled value. Returns false and leaves the field unchanged when
  // it does not fit; the caller decides whether to clamp or refuse.
  [[nodiscard]] bool set_scaled(int64_t s) { return EncodeDecimal(bytes.data(), I, D, s); }
  // Stores v rounded to D decimals; false (field unchanged) when it does not fit.
  [[nodiscard]] bool set(double v) {
    auto s = ScaleDecimal(v, I, D);
    return s && set_scaled(*s);
  }
  // Stores v rounded to D decimals, clamped to the largest or smallest value
  // the field holds (NaN stores 0).
  void set_clamped(double v) { (void)set_scaled(ClampDecimal(v, I, D)); }
};

// ---- Strings -------------------------------------------------------------------

// STRING(n): n bytes, blank padded.
template <int N>
struct String {
  static constexpr int kSize = N;
  std::array<char, N> bytes = Blanks();

  // All n bytes, padding included.
  std::string_view raw() const { return std::string_view(bytes.data(), N); }
  // The text without trailing blanks.
  std::string_view text() const {
    std::string_view v = raw();
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v;
  }
  std::string str() const { return std::string(text()); }
  bool blank() const { return text().empty(); }
  // Stores s, cut to n bytes and blank padded.
  void set(std::string_view s) {
    bytes = Blanks();
    for (size_t k = 0; k < s.size() && k < N; ++k) bytes[k] = s[k];
  }
  String& operator=(std::string_view s) { set(s); return *this; }
  bool operator==(std::string_view s) const { return text() == TrimRight(s); }

 private:
  static constexpr std::array<char, N> Blanks() {
    std::array<char, N> b{};
    b.fill(' ');
    return b;
  }
  static constexpr std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
  }
};

// ---- Dates -----------------------------------------------------------------------

// A date is a LONG day number: day n is n days after 28 December 1800, so
// 4 is 1 January 1801; 0 is no date. Supported years: 1801 to 9999.
struct Ymd {
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator==(const Ymd&) const = default;
};

// True for a real calendar date in the supported years.
bool ValidDate(int year, int month, int day);
// The day number of a valid date; nullopt otherwise.
std::optional<int32_t> DayNumber(int year, int month, int day);
// The calendar date of a day number; nullopt for 0, negative numbers and
// numbers before 1 January 1801 or after 31 December 9999.
std::optional<Ymd> DateOf(int32_t day_number);
// Today's day number by the local clock.
int32_t Today();
// "MM/DD/YYYY" of a day number; "" for 0 or a number that is no date.
std::string DateText(int32_t day_number);
// The day number of "MM/DD/YYYY" (also M/D/YYYY); 0 for an all-blank text;
// nullopt for anything else that is no valid date.
std::optional<int32_t> ParseDate(std::string_view text);

}  // namespace dk
