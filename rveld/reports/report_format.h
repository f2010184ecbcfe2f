// The forms in which report lines show their fields, and the line builder
// that puts them at fixed columns.
//
// Numbers come in as scaled integers (12.34 with 2 decimals is 1234), so a
// total is the exact sum of the figures printed above it. A number that does
// not fit its width prints as that many '#', never cut to a wrong figure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/condition_value.h"

namespace dk::rveld {

// text(n): n characters, left-aligned, cut or padded with blanks.
std::string TextField(std::string_view text, int width);
// Centred in `width` characters, the extra blank going to the right; the
// text is taken without its leading and trailing blanks.
std::string CentredField(std::string_view text, int width);
// n: an integer right-aligned in `width` digits (a minus sign takes one).
std::string IntField(int64_t value, int width);
// n.d and -n.d: `scaled` has `scale` decimals; printed with `decimals`
// decimals (rounded half away from zero), right-aligned in `width`
// characters including the point. A negative value keeps its minus sign in
// both forms: dropping it would print a loss as a gain.
std::string NumberField(int64_t scaled, int scale, int width, int decimals);
// money: cents with their 2 decimals, right-aligned in `width` characters.
std::string MoneyField(int64_t cents, int width);
// The text of a number as NumberField prints it, without padding: "3.50".
std::string NumberText(int64_t scaled, int scale, int decimals);
// Any text right-aligned in `width` characters ('#' when it is longer).
std::string RightField(std::string_view text, int width);
// date: MM/DD/YYYY of a day number; 10 blanks for no date.
std::string DateField(int32_t day_number, int width = 10);
// time: " 1:05PM" of hundredths of a second since midnight (7 characters).
std::string TimeField(int64_t hundredths);
// zip: "12345" or "12345-6789" of the digits of a ZIP code, in 10 characters.
std::string ZipField(int64_t zip);
// phone: "(123) 456-7890" of up to ten digits, in 14 characters; blank for 0.
std::string PhoneField(int64_t phone);
// A player's name as reports print it: "LAST, FIRST" without the trailing
// blanks of either part.
std::string PlayerName(std::string_view last, std::string_view first);

// One line of a section: fields placed at columns counted from 1. A field
// written over an earlier one replaces the characters it covers. The line
// is handed out without trailing blanks.
class Line {
 public:
  Line& at(int col, std::string_view text);
  std::string str() const;

 private:
  std::string text_;
};

}  // namespace dk::rveld
