/*
 * Turns numbers, dates, codes and names into the fixed-width text of report columns, and places
 * such text on a print line. Numeric fields meet in NumberText or std::to_string and are then
 * right aligned, while text, date, zip and phone fields are padded on the right. Line collects the
 * finished pieces by column.
 */
#include "rveld/reports/report_format.h"

#include <cstdio>

#include "runtime/record/field_types.h"
#include "runtime/text/text_fit.h"

namespace dk::rveld {

namespace {

std::string RightAligned(std::string text, int width) {
  // A value too wide fills its column with # instead of losing digits: 1050 cents in width 4 is
  // "10.50", so "####" prints.
  if (static_cast<int>(text.size()) > width) return std::string(width, '#');
  return std::string(width - text.size(), ' ') + text;
}

int64_t Pow10(int n) {
  int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

}  // namespace

std::string TextField(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<size_t>(width)));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

std::string CentredField(std::string_view text, int width) {
  return CentredIn(TrimBlanks(text), static_cast<size_t>(width));
}

std::string IntField(int64_t value, int width) {
  return RightAligned(std::to_string(value), width);
}

std::string NumberField(int64_t scaled, int scale, int width, int decimals) {
  return RightAligned(NumberText(scaled, scale, decimals), width);
}

std::string MoneyField(int64_t cents, int width) { return NumberField(cents, 2, width, 2); }

std::string RightField(std::string_view text, int width) {
  return RightAligned(std::string(text), width);
}

std::string NumberText(int64_t scaled, int scale, int decimals) {
  bool negative = scaled < 0;
  // Negating in unsigned arithmetic keeps the lowest int64_t value well defined.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  if (scale > decimals) {
    uint64_t div = static_cast<uint64_t>(Pow10(scale - decimals));
    // Half a unit is added first, so halves round away from zero: 1235 at scale 3 with 2 decimals
    // gives 1240 / 10 = 124, printed "1.24".
    magnitude = (magnitude + div / 2) / div;
  } else {
    magnitude *= static_cast<uint64_t>(Pow10(decimals - scale));
  }
  uint64_t unit = static_cast<uint64_t>(Pow10(decimals));
  std::string text = std::to_string(magnitude / unit);
  if (decimals > 0) {
    std::string frac = std::to_string(magnitude % unit);
    // The remainder loses its leading zeros as a number: 1005 cents leaves 5, which must print as
    // "05".
    text += "." + std::string(decimals - frac.size(), '0') + frac;
  }
  // Tested after rounding, so a small negative amount that rounds to zero prints without a sign.
  if (negative && magnitude != 0) text = "-" + text;
  return text;
}

std::string DateField(int32_t day_number, int width) {
  return TextField(DateText(day_number), width);
}

std::string TimeField(int64_t hundredths) {
  int64_t minutes = hundredths / 6000;
  int hour = static_cast<int>(minutes / 60 % 24);
  int minute = static_cast<int>(minutes % 60);
  char buf[16];
  // Hours 0 and 12 both print as 12; 4500000 hundredths are 750 minutes, "12:30PM".
  std::snprintf(buf, sizeof buf, "%2d:%02d%s", hour % 12 == 0 ? 12 : hour % 12, minute,
                hour < 12 ? "AM" : "PM");
  return buf;
}

std::string ZipField(int64_t zip) {
  if (zip <= 0) return std::string(10, ' ');
  char buf[24];
  // Above five digits the last four become the extension: 123456789 prints "12345-6789".
  if (zip > 99999)
    std::snprintf(buf, sizeof buf, "%05lld-%04lld", static_cast<long long>(zip / 10000),
                  static_cast<long long>(zip % 10000));
  else
    std::snprintf(buf, sizeof buf, "%05lld", static_cast<long long>(zip));
  return TextField(buf, 10);
}

std::string PhoneField(int64_t phone) {
  if (phone <= 0) return std::string(14, ' ');
  char buf[32];
  std::snprintf(
      buf, sizeof buf, "(%03lld) %03lld-%04lld", static_cast<long long>(phone / 10000000 % 1000),
      static_cast<long long>(phone / 10000 % 1000), static_cast<long long>(phone % 10000));
  return TextField(buf, 14);
}

std::string PlayerName(std::string_view last, std::string_view first) {
  return std::string(TrimBlanks(last)) + ", " + std::string(TrimBlanks(first));
}

Line& Line::at(int col, std::string_view text) {
  size_t start = static_cast<size_t>(col - 1);
  // Columns count from 1. The line only grows, gaps are blank, and later text overwrites earlier
  // text at the same place.
  if (text_.size() < start + text.size()) text_.resize(start + text.size(), ' ');
  text_.replace(start, text.size(), text);
  return *this;
}

std::string Line::str() const {
  std::string_view v = text_;
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return std::string(v);
}

}  // namespace dk::rveld
