#include "runtime/record/field_types.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace dk {

double Real::get() const {
  double v;
  uint64_t u = 0;
  // Starts at the most significant byte, bytes[7]. Shifting makes the result independent of the
  // host's byte order.
  for (int i = 7; i >= 0; --i) u = (u << 8) | bytes[i];
  std::memcpy(&v, &u, sizeof v);
  return v;
}

void Real::set(double v) {
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  for (int i = 0; i < 8; ++i) {
    bytes[i] = static_cast<unsigned char>(u & 0xFF);
    u >>= 8;
  }
}

// Half-byte k of a packed decimal: k = 0 is the sign, then the digits.
static int Nibble(const unsigned char* p, int k) {
  unsigned char b = p[k / 2];
  return (k % 2 == 0) ? (b >> 4) : (b & 0x0F);
}

int64_t DecodeDecimal(const unsigned char* p, int nbytes) {
  int64_t v = 0;
  // Starts at 1 to skip the sign. A DECIMAL(5,2) takes 4 bytes, and 00 00 12 34 in hex reads as
  // 1234, meaning 12.34; with 80 as first byte it is -1234.
  for (int k = 1; k < nbytes * 2; ++k) {
    int digit = Nibble(p, k);
    v = v * 10 + (digit > 9 ? 9 : digit);
  }
  return (Nibble(p, 0) & 0x8) ? -v : v;
}

bool EncodeDecimal(unsigned char* p, int i, int d, int64_t scaled) {
  const int64_t max = DecimalMaxScaled(i, d);
  // Checked before anything is written, so a refused value leaves the field as it was. It also
  // keeps the smallest int64_t, whose negation would overflow, from reaching the line that
  // negates.
  if (scaled > max || scaled < -max) return false;
  const int nbytes = DecimalBytes(i, d);
  const bool negative = scaled < 0;
  uint64_t magnitude = negative ? static_cast<uint64_t>(-scaled) : static_cast<uint64_t>(scaled);
  std::memset(p, 0, static_cast<size_t>(nbytes));
  // Fills digits from the right and stops when none are left; the memset has already made the
  // leading ones zero. Half-byte 0 is never touched, so the sign can be OR-ed in afterwards.
  for (int k = nbytes * 2 - 1; k >= 1 && magnitude > 0; --k) {
    auto digit = static_cast<unsigned char>(magnitude % 10);
    magnitude /= 10;
    p[k / 2] |= (k % 2 == 0) ? static_cast<unsigned char>(digit << 4) : digit;
  }
  if (negative) p[0] |= 0x80;
  return true;
}

std::optional<int64_t> ScaleDecimal(double v, int i, int d) {
  if (!std::isfinite(v)) return std::nullopt;
  double s = v;
  for (int k = 0; k < d; ++k) s *= 10;
  // Rounds after scaling: 0.125 with d = 2 becomes 12.5 and then 13, and -0.125 becomes -13.
  s = std::round(s);
  // The limit lies just below the int64_t maximum of about 9.22e18, so the cast that follows is
  // always defined.
  if (std::fabs(s) > 9.0e18) return std::nullopt;
  auto scaled = static_cast<int64_t>(s);
  // A shape of 19 digits or more takes every int64_t; its max would overflow.
  if (i + d < 19) {
    const int64_t max = DecimalMaxScaled(i, d);
    if (scaled > max || scaled < -max) return std::nullopt;
  }
  return scaled;
}

int64_t ClampDecimal(double v, int i, int d) {
  // NaN fails every comparison, so without this it would slip past both clamps into the integer
  // conversion. Infinities are caught by the clamps.
  if (std::isnan(v)) return 0;
  const int64_t max = DecimalMaxScaled(i, d);
  double s = v;
  for (int k = 0; k < d; ++k) s *= 10;
  s = std::round(s);
  // Compared as doubles first, so values beyond the range of int64_t never
  // reach the conversion.
  if (s >= static_cast<double>(max)) return max;
  if (s <= -static_cast<double>(max)) return -max;
  return static_cast<int64_t>(s);
}

// ---- Dates: days counted from the proleptic Gregorian calendar. -------------

// Days from 1 March of year 0 style civil calendar to y-m-d (Howard Hinnant's
// days_from_civil), relative to 1970-01-01.
static int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  // Rounds down for negative years too, where plain division would round towards zero: y = -1
  // gives era -1, and yoe stays within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // March becomes month 0 and February month 11. For 28 December, month 9 gives (153 * 9 + 2) / 5
  // = 275 days before it, plus 27, so 302.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

static Ymd CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365, so that the last day of a leap year does not
  // spill into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // Undoes the March start: January and February go back to the following calendar year.
  return Ymd{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// 28 December 1800 is day 0 of the count.
static const int64_t kEpoch = DaysFromCivil(1800, 12, 28);

static bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool ValidDate(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes kDays.
  if (year < 1801 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  int last = kDays[month - 1] + (month == 2 && LeapYear(year) ? 1 : 0);
  return day <= last;
}

std::optional<int32_t> DayNumber(int year, int month, int day) {
  if (!ValidDate(year, month, day)) return std::nullopt;
  return static_cast<int32_t>(DaysFromCivil(year, static_cast<unsigned>(month),
                                            static_cast<unsigned>(day)) - kEpoch);
}

std::optional<Ymd> DateOf(int32_t day_number) {
  // The first day is number 4, so 0, the value for no date, falls below the range and gives
  // nullopt.
  static const int32_t kFirst = *DayNumber(1801, 1, 1);
  static const int32_t kLast = *DayNumber(9999, 12, 31);
  if (day_number < kFirst || day_number > kLast) return std::nullopt;
  return CivilFromDays(kEpoch + day_number);
}

int32_t Today() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  return DayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday).value_or(0);
}

std::string DateText(int32_t day_number) {
  auto ymd = DateOf(day_number);
  if (!ymd) return "";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", ymd->month, ymd->day, ymd->year);
  return buf;
}

std::optional<int32_t> ParseDate(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return 0;
  int parts[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int part = 0;
  for (char c : text) {
    if (c == '/') {
      if (++part > 2) return std::nullopt;
    } else if (c >= '0' && c <= '9') {
      // Capping the digits, two for month and day and four for the year, also keeps the sums far
      // from overflow.
      if (++digits[part] > (part == 2 ? 4 : 2)) return std::nullopt;
      parts[part] = parts[part] * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  // Both slashes and a four-digit year are required: "1/2/2024" passes, "1/2/24" does not.
  if (part != 2 || digits[0] == 0 || digits[1] == 0 || digits[2] != 4) return std::nullopt;
  // The text has the month first, so the parts are reordered. "2/30/2024" has the right shape and
  // is refused only here.
  return DayNumber(parts[2], parts[0], parts[1]);
}

}  // namespace dk
