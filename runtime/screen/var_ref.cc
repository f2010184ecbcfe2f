/*
 * Reads and writes a variable through its type tag and address, as text or as an integer scaled by
 * a power of ten. Setters convert and check the value first and store it last, so a refused value
 * leaves the variable as it was. Getters have no failure result: a wrong type or a number out of
 * range reads as "" or 0. Scaling goes through integer powers of ten, except for Real, which uses
 * floating point.
 */
#include "runtime/screen/var_ref.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace dk {
namespace {

constexpr int64_t kPow10[] = {1,
                              10,
                              100,
                              1000,
                              10000,
                              100000,
                              1000000,
                              10000000,
                              100000000,
                              1000000000,
                              10000000000,
                              100000000000,
                              1000000000000,
                              10000000000000,
                              100000000000000,
                              1000000000000000,
                              10000000000000000,
                              100000000000000000};
// The last index of kPow10; the two must change together.
constexpr int kMaxPow = 17;

// value * 10^up, or nullopt when it would leave the range of int64.
std::optional<int64_t> ScaleUp(int64_t value, int up) {
  if (up > kMaxPow) return value == 0 ? std::optional<int64_t>(0) : std::nullopt;
  int64_t f = kPow10[up];
  // Compares against the divided limits because the product itself could overflow, which is
  // undefined for signed integers. With f = 100 the largest value accepted is 92233720368547758.
  if (value > std::numeric_limits<int64_t>::max() / f ||
      value < std::numeric_limits<int64_t>::min() / f)
    return std::nullopt;
  return value * f;
}

// value / 10^down rounded half away from zero.
int64_t ScaleDownRounded(int64_t value, int down) {
  if (down > kMaxPow) return 0;
  int64_t f = kPow10[down];
  int64_t q = value / f;
  int64_t r = value % f;
  // The remainder has the sign of value, so each direction needs its own test. For -125 and down
  // 1, q is -12 and r is -5; -10 <= -10 moves q to -13.
  if (r * 2 >= f) ++q;
  if (r * 2 <= -f) --q;
  return q;
}

// Copies bytes rather than dereferencing a cast pointer, so the address needs no particular
// alignment.
template <class T>
T Load(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
void Store(void* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

}  // namespace

std::string VarRef::text() const {
  std::string out;
  if (type_ == VarType::kChars) {
    out.assign(static_cast<const char*>(ptr_), static_cast<size_t>(size_));
  } else if (type_ == VarType::kStdString) {
    out = *static_cast<const std::string*>(ptr_);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool VarRef::set_text(std::string_view bytes) {
  if (!is_text()) return false;
  std::string_view keep = bytes;
  while (!keep.empty() && keep.back() == ' ') keep.remove_suffix(1);
  // Checked after the trailing blanks are gone, so "AB   " fits a variable of 2 bytes. Size 0
  // passes here: it means no limit for a std::string, and an empty run is handled next.
  if (size_ > 0 && keep.size() > static_cast<size_t>(size_)) return false;
  if (type_ == VarType::kChars) {
    if (size_ <= 0) return keep.empty();
    char* p = static_cast<char*>(ptr_);
    // Blanks the whole run first so that no tail of a longer old text remains. `bytes` must
    // therefore not point into the variable itself.
    std::memset(p, ' ', static_cast<size_t>(size_));
    if (!keep.empty()) std::memcpy(p, keep.data(), keep.size());  // "" may have no data
  } else {
    static_cast<std::string*>(ptr_)->assign(keep);
  }
  return true;
}

int64_t VarRef::scaled(int decimals) const {
  // An integer has no decimals of its own, so 12 asked for with 2 decimals gives 1200.
  auto from_integer = [&](int64_t v) { return ScaleUp(v, decimals).value_or(0); };
  switch (type_) {
    case VarType::kLong:
      return from_integer(static_cast<const Long*>(ptr_)->get());
    case VarType::kShort:
      return from_integer(static_cast<const Short*>(ptr_)->get());
    case VarType::kByte:
      return from_integer(static_cast<const Byte*>(ptr_)->get());
    case VarType::kInt16:
      return from_integer(Load<int16_t>(ptr_));
    case VarType::kInt32:
      return from_integer(Load<int32_t>(ptr_));
    case VarType::kInt64:
      return from_integer(Load<int64_t>(ptr_));
    case VarType::kDecimal: {
      // raw carries decimals_ implied decimals. With two of them, 12.34 is 1234: asking for 3
      // gives 12340, asking for 1 gives 123.
      int64_t raw = DecodeDecimal(static_cast<const unsigned char*>(ptr_), size_);
      if (decimals >= decimals_) return ScaleUp(raw, decimals - decimals_).value_or(0);
      return ScaleDownRounded(raw, decimals_ - decimals);
    }
    case VarType::kReal: {
      double v = static_cast<const Real*>(ptr_)->get();
      double s = std::round(v * std::pow(10.0, decimals));
      // Converting a NaN, an infinity or a double beyond int64 is undefined, so these are caught
      // first; 9.2e18 lies just under the int64 limit.
      if (!std::isfinite(s) || std::fabs(s) > 9.2e18) return 0;
      return static_cast<int64_t>(s);
    }
    default:
      return 0;
  }
}

bool VarRef::set_scaled(int64_t value, int decimals) {
  if (!is_number()) return false;
  // A Real skips the exactness checks below, since it takes the nearest double.
  if (type_ == VarType::kReal) {
    static_cast<Real*>(ptr_)->set(static_cast<double>(value) / std::pow(10.0, decimals));
    return true;
  }
  // The decimals the variable can keep; the integer types keep none.
  int keep = type_ == VarType::kDecimal ? decimals_ : 0;
  int64_t v = 0;
  if (keep >= decimals) {
    auto up = ScaleUp(value, keep - decimals);
    if (!up) return false;
    v = *up;
  } else {
    int down = decimals - keep;
    // Only zeros may be dropped: 1200 with 2 decimals goes into an integer as 12, while 1234 is
    // refused.
    if (down > kMaxPow || value % kPow10[down] != 0) return false;  // would lose decimals
    v = value / kPow10[down];
  }
  // Must run before the narrowing casts, which would otherwise change a value that is too large.
  auto fits = [&](int64_t lo, int64_t hi) { return v >= lo && v <= hi; };
  switch (type_) {
    case VarType::kLong:
      if (!fits(INT32_MIN, INT32_MAX)) return false;
      static_cast<Long*>(ptr_)->set(static_cast<int32_t>(v));
      return true;
    case VarType::kShort:
      if (!fits(INT16_MIN, INT16_MAX)) return false;
      static_cast<Short*>(ptr_)->set(static_cast<int16_t>(v));
      return true;
    case VarType::kByte:
      if (!fits(0, 255)) return false;
      static_cast<Byte*>(ptr_)->set(static_cast<uint8_t>(v));
      return true;
    case VarType::kInt16:
      if (!fits(INT16_MIN, INT16_MAX)) return false;
      Store(ptr_, static_cast<int16_t>(v));
      return true;
    case VarType::kInt32:
      if (!fits(INT32_MIN, INT32_MAX)) return false;
      Store(ptr_, static_cast<int32_t>(v));
      return true;
    case VarType::kInt64:
      Store(ptr_, v);
      return true;
    case VarType::kDecimal:
      // The range check is left to EncodeDecimal, which gets the digit counts and whose answer is
      // passed on.
      return EncodeDecimal(static_cast<unsigned char*>(ptr_), digits_, decimals_, v);
    default:
      return false;
  }
}

}  // namespace dk
