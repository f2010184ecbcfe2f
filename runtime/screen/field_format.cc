/*
 * Turns variables into fixed-width screen text and typed text back into variables. On the way out,
 * FormatField picks a route by field kind: FormatNumber lays digits over a mask, FormatPattern
 * puts them into the slots of a digit pattern. On the way in, StoreField takes the matching route
 * through ParseNumber or ParsePattern and writes the variable only once parsing succeeds.
 * RefusalText then explains a failed store and needs the same edit text again. No state is kept
 * between calls; masks are parsed afresh each time.
 */
#include "runtime/screen/field_format.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "runtime/record/field_types.h"
#include "runtime/record/pc_text.h"
#include "runtime/text/text_fit.h"

namespace dk {
namespace {

// The first year a date field holds.
constexpr int64_t kFirstDateYear = 1801;

// True for an empty string as well, so callers that need a digit must test for emptiness
// themselves.
bool AllDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Checks neither characters nor overflow, so callers run AllDigits and bound the length first. An
// empty string gives 0, which is how a blank area code or ZIP extension becomes zero.
int64_t Digits(std::string_view s) {
  int64_t v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

// The digit groups of a pattern text (runs of slots), trimmed of blanks;
// nullopt when a group holds a blank between digits or a non-digit.
std::optional<std::vector<std::string_view>> Groups(std::string_view pattern,
                                                    std::string_view text) {
  // Slots are found by position, so the text must be as long as the pattern. The literals in the
  // text are not compared with those of the pattern.
  if (text.size() != pattern.size()) return std::nullopt;
  std::vector<std::string_view> groups;
  size_t k = 0;
  while (k < pattern.size()) {
    if (pattern[k] != '9') {
      ++k;
      continue;
    }
    size_t start = k;
    while (k < pattern.size() && pattern[k] == '9') ++k;
    // Trimming lets a blank stand for a leading zero: " 4/15/2024" gives "4", "15" and "2024".
    std::string_view g = TrimBlanks(text.substr(start, k - start));
    if (!AllDigits(g)) return std::nullopt;
    groups.push_back(g);
  }
  return groups;
}

// Pads but never cuts: a value with more digits than `width` keeps them all, so callers check the
// range first.
std::string Padded(int64_t v, int width) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  return s;
}

// Fills the slots of `pattern` with `digits` in order.
std::string FillSlots(std::string_view pattern, std::string_view digits) {
  // Slots left over once the digits run out become blanks, and surplus digits are dropped.
  std::string out(pattern);
  size_t d = 0;
  for (char& c : out)
    if (c == '9') c = d < digits.size() ? digits[d++] : ' ';
  return out;
}

std::string Blanks(std::string_view pattern) { return FillSlots(pattern, ""); }

// Cuts as well as pads. A negative width is raised to 0 first, since the cast to size_t would turn
// it into a huge length.
std::string FitWidth(std::string s, int width) {
  if (width < 0) width = 0;
  s.resize(static_cast<size_t>(width), ' ');
  return s;
}

}  // namespace

// ---- Number masks ------------------------------------------------------------------

NumberMask NumberMask::Parse(std::string_view mask) {
  NumberMask m;
  // Only a view is kept, so the mask text must outlive the NumberMask.
  m.mask = mask;
  m.width = static_cast<int>(mask.size());
  for (size_t k = 0; k < mask.size(); ++k) {
    char c = mask[k];
    if (c == '-' && k == 0) {
      m.sign = true;
    } else if (c == '.') {
      m.has_point = true;
    } else if (c == '9' || c == 'z' || c == 'Z') {
      (m.has_point ? m.decimals : m.int_digits)++;
    }
  }
  return m;
}

// Gives 10^n - 1 for n digit positions: "zz9.99" has five, so 99999, which stands for 999.99. The
// result fits int64_t for up to 18 positions.
int64_t NumberMask::max_scaled() const {
  int64_t v = 1;
  for (int k = 0; k < int_digits + decimals; ++k) v *= 10;
  return v - 1;
}

// With mask "-zz9.99" and -1234, the digits are padded to "01234", the mask loop gives "  12.34",
// and the sign step then makes it " -12.34".
std::string FormatNumber(const NumberMask& m, int64_t scaled) {
  bool negative = scaled < 0;
  int64_t mag = negative ? -scaled : scaled;
  // Must come before the digits are laid out: a larger magnitude would give more digits than the
  // mask has positions, and the wrong ones would be shown.
  if (mag > m.max_scaled() || (negative && !m.sign))
    return std::string(static_cast<size_t>(m.width), '*');
  // The digits right-aligned over the mask's digit positions.
  std::string digits = Padded(mag, m.int_digits + m.decimals);
  std::string out(m.mask);
  int di = 0;
  bool seen_digit = false;  // a significant digit (or a 9) stands left of here
  for (size_t k = 0; k < out.size(); ++k) {
    char c = m.mask[k];
    if (c == '9' || c == 'z' || c == 'Z') {
      char d = digits[static_cast<size_t>(di++)];
      // `di` has already moved past this digit, so the first decimal is the one that makes it
      // int_digits + 1.
      bool in_decimals = di > m.int_digits;
      if (d != '0' || c == '9' || in_decimals) seen_digit = true;
      out[k] = seen_digit ? d : ' ';
    } else if (c == ',') {
      // A separator shows only after a digit: 42 under "zzz,zz9" is "     42", with no stray
      // comma.
      out[k] = seen_digit ? ',' : ' ';
    } else if (c == '.') {
      out[k] = '.';
      seen_digit = true;
    } else if (c == '-' && k == 0) {
      out[k] = ' ';
    }
  }
  if (negative) {
    // The sign goes just left of the first digit shown, inside the mask.
    size_t first = out.find_first_not_of(' ');
    if (first != std::string::npos && first > 0) {
      // A leading '-' in the mask was blanked above, which leaves room for the sign even when
      // every digit position is used: -123 under "-zz9" gives "-123".
      out[first - 1] = '-';
    } else {
      return std::string(static_cast<size_t>(m.width), '*');
    }
  }
  return out;
}

// Works on digit strings and converts only at the end. For "1,234.5" under "zzz,zz9.99" the parts
// are "1234" and "5", padded and joined to "123450", so the result is 123450.
std::optional<int64_t> ParseNumber(const NumberMask& m, std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != ',') s += c;
  bool negative = false;
  std::string_view v = s;
  if (!v.empty() && v.front() == '-') {
    if (!m.sign) return std::nullopt;
    negative = true;
    v.remove_prefix(1);
  }
  std::string_view int_part = v, dec_part;
  if (size_t p = v.find('.'); p != std::string_view::npos) {
    if (!m.has_point) return std::nullopt;
    int_part = v.substr(0, p);
    dec_part = v.substr(p + 1);
  }
  // A second point or a '-' after the first character is still in one of the parts and is refused
  // here.
  if (!AllDigits(int_part) || !AllDigits(dec_part)) return std::nullopt;
  while (int_part.size() > 1 && int_part.front() == '0') int_part.remove_prefix(1);
  // Leading zeros do not count against the mask, and a lone zero counts as no digit, so "0.5" fits
  // a mask without integer positions.
  if (int_part == "0") int_part = "";
  if (static_cast<int>(int_part.size()) > m.int_digits) return std::nullopt;
  if (static_cast<int>(dec_part.size()) > m.decimals) return std::nullopt;
  std::string all(int_part);
  all += dec_part;
  // The length check above keeps this unsigned subtraction from wrapping.
  all.append(static_cast<size_t>(m.decimals) - dec_part.size(), '0');
  int64_t value = Digits(all);
  return negative ? -value : value;
}

// ---- Patterns ------------------------------------------------------------------------

std::string_view PatternOf(FieldKind kind) {
  switch (kind) {
    case FieldKind::kDate:
      return kDatePattern;
    case FieldKind::kHeight:
      return kHeightPattern;
    case FieldKind::kZip:
      return kZipPattern;
    case FieldKind::kPhone:
      return kPhonePattern;
    default:
      return "";
  }
}

std::string FormatPattern(FieldKind kind, int64_t value) {
  std::string_view pattern = PatternOf(kind);
  // Zero means "no value" for every pattern kind, so it is handled before any kind splits it into
  // parts.
  if (value == 0) return Blanks(pattern);
  switch (kind) {
    case FieldKind::kDate: {
      // The bound is tested before the cast, so a value above INT32_MAX cannot turn into some
      // other day number.
      auto ymd = value > INT32_MAX ? std::nullopt : DateOf(static_cast<int32_t>(value));
      if (!ymd) return std::string(pattern.size(), '*');
      std::string digits = Padded(ymd->month, 2) + Padded(ymd->day, 2) + Padded(ymd->year, 4);
      std::string out = FillSlots(pattern, digits);
      // Only the month loses its zero: "04/05/2024" becomes " 4/05/2024". ParsePattern trims the
      // blank again.
      if (out[0] == '0') out[0] = ' ';
      return out;
    }
    case FieldKind::kHeight: {
      if (value < 0 || value % 100 > 99 || value / 100 > 9) return std::string(pattern.size(), '*');
      // A height is stored as feet * 100 + inches: 511 shows as 5'11" and 604 as 6'04".
      return FillSlots(pattern, std::to_string(value / 100) + Padded(value % 100, 2));
    }
    case FieldKind::kZip: {
      if (value < 0 || value > 999999999) return std::string(pattern.size(), '*');
      std::string digits = Padded(value / 10000, 5);
      // The last four decimal digits are the extension. 543210000 shows as "54321-    ", so an
      // extension of 0000 looks the same as none.
      if (value % 10000 != 0) digits += Padded(value % 10000, 4);
      return FillSlots(pattern, digits);
    }
    case FieldKind::kPhone: {
      if (value < 0 || value > 9999999999) return std::string(pattern.size(), '*');
      std::string rest = Padded(value % 10000000, 7);
      // Three blanks fill the area slots so that the local digits land in their own: 5550123 shows
      // as "(   ) 555-0123".
      std::string area = value >= 10000000 ? Padded(value / 10000000, 3) : "   ";
      return FillSlots(pattern, area + rest);
    }
    default:
      return "";
  }
}

std::optional<int64_t> ParsePattern(FieldKind kind, std::string_view text) {
  std::string_view pattern = PatternOf(kind);
  auto groups = Groups(pattern, text);
  if (!groups) return std::nullopt;
  const auto& g = *groups;
  // Also true for zero groups, so a kind without a pattern gives 0 for empty text.
  bool all_blank = std::all_of(g.begin(), g.end(), [](std::string_view s) { return s.empty(); });
  if (all_blank) return 0;
  switch (kind) {
    case FieldKind::kDate: {
      // Month and day may have one digit, but the year needs all four, so a half-typed year is not
      // taken for an early one.
      if (g[0].empty() || g[1].empty() || g[2].size() != 4) return std::nullopt;
      auto day = DayNumber(static_cast<int>(Digits(g[2])), static_cast<int>(Digits(g[0])),
                           static_cast<int>(Digits(g[1])));
      if (!day) return std::nullopt;
      return *day;
    }
    case FieldKind::kHeight: {
      // A blank group counts as 0, so feet alone are enough: 5 with blank inches gives 500.
      int64_t feet = Digits(g[0]);
      int64_t inches = Digits(g[1]);
      if (inches > 11) return std::nullopt;
      return feet * 100 + inches;
    }
    case FieldKind::kZip: {
      if (g[0].size() != 5) return std::nullopt;
      if (!g[1].empty() && g[1].size() != 4) return std::nullopt;
      return Digits(g[0]) * 10000 + Digits(g[1]);
    }
    case FieldKind::kPhone: {
      if (g[1].size() != 3 || g[2].size() != 4) return std::nullopt;
      if (!g[0].empty() && g[0].size() != 3) return std::nullopt;
      // The inverse of FormatPattern: a blank area adds 0, so "(   ) 555-0123" gives 5550123.
      return Digits(g[0]) * 10000000 + Digits(g[1]) * 10000 + Digits(g[2]);
    }
    default:
      return std::nullopt;
  }
}

// ---- Fields --------------------------------------------------------------------------

int FieldWidth(const FieldLayout& layout, const VarRef& var) {
  switch (layout.kind) {
    case FieldKind::kText:
      return layout.width > 0 ? layout.width : var.size();
    case FieldKind::kNumber:
      return NumberMask::Parse(layout.mask).width;
    case FieldKind::kDate:
    case FieldKind::kHeight:
    case FieldKind::kZip:
    case FieldKind::kPhone:
      return static_cast<int>(PatternOf(layout.kind).size());
    case FieldKind::kOption:
      return layout.width > 0 ? layout.width : (var.size() > 0 ? var.size() : 1);
    case FieldKind::kMemo:
      return layout.width;
    default:
      return 0;
  }
}

int EditWidth(const FieldLayout& layout, const VarRef& var) {
  const int shown = FieldWidth(layout, var);
  if (layout.kind == FieldKind::kText && var.is_text() && var.size() > shown) return var.size();
  return shown;
}

std::string EditText(const FieldLayout& layout, const VarRef& var) {
  const int width = EditWidth(layout, var);
  // EditWidth differs from FieldWidth only for a text variable longer than its field, so only that
  // case reads the whole text below.
  if (layout.kind != FieldKind::kText || width == FieldWidth(layout, var))
    return FormatField(layout, var);
  return FitWidth(var.text(), width);
}

std::string FormatField(const FieldLayout& layout, const VarRef& var) {
  int width = FieldWidth(layout, var);
  if (!var.bound()) return std::string(static_cast<size_t>(width), ' ');
  switch (layout.kind) {
    case FieldKind::kText:
    case FieldKind::kOption: {
      std::string t = var.is_text() ? var.text() : std::to_string(var.scaled(0));
      return FitWidth(std::move(t), width);
    }
    case FieldKind::kMemo: {
      std::string t = var.text();
      // A memo is returned as all its rows in one string, so it can be longer than FieldWidth,
      // which counts one row's columns.
      return FitWidth(std::move(t), layout.width * std::max(layout.rows, 1));
    }
    case FieldKind::kNumber: {
      NumberMask m = NumberMask::Parse(layout.mask);
      // The variable is asked for its value at the mask's own scale, the unit FormatNumber
      // expects.
      return FormatNumber(m, var.scaled(m.decimals));
    }
    case FieldKind::kDate:
    case FieldKind::kHeight:
    case FieldKind::kZip:
    case FieldKind::kPhone:
      return FormatPattern(layout.kind, var.scaled(0));
    default:
      return std::string(static_cast<size_t>(width), ' ');
  }
}

StoreResult StoreField(const FieldLayout& layout, VarRef& var, std::string_view edit) {
  switch (layout.kind) {
    case FieldKind::kText:
    case FieldKind::kMemo: {
      std::string t(edit);
      // Upper case and justification apply to the typed part only, before any hidden remainder is
      // joined on, so that remainder is neither changed nor shifted.
      if (layout.flags.has(FieldFlag::kUpper))
        for (char& c : t) c = UpperPc(c);
      if (layout.flags.has(FieldFlag::kLeftJustify)) {
        size_t first = t.find_first_not_of(' ');
        t.erase(0, first == std::string::npos ? t.size() : first);
      }
      if (!var.is_text()) return StoreResult::kDoesNotFit;
      // An edit of only the characters a narrower field shows leaves the
      // rest of the variable as it was.
      if (std::string old = var.text(); layout.kind == FieldKind::kText && layout.width > 0 &&
                                        edit.size() <= static_cast<size_t>(layout.width) &&
                                        old.size() > static_cast<size_t>(layout.width)) {
        // Padding first keeps the hidden part in its column: with width 5, "XY" typed over
        // "ABCDEFGH" stores "XY   FGH".
        t.resize(static_cast<size_t>(layout.width), ' ');
        t += old.substr(static_cast<size_t>(layout.width));
      }
      return var.set_text(t) ? StoreResult::kStored : StoreResult::kDoesNotFit;
    }
    case FieldKind::kNumber: {
      NumberMask m = NumberMask::Parse(layout.mask);
      auto v = ParseNumber(m, edit);
      if (!v) return StoreResult::kInvalid;
      return var.set_scaled(*v, m.decimals) ? StoreResult::kStored : StoreResult::kDoesNotFit;
    }
    case FieldKind::kDate:
    case FieldKind::kHeight:
    case FieldKind::kZip:
    case FieldKind::kPhone: {
      auto v = ParsePattern(layout.kind, edit);
      if (!v) return StoreResult::kInvalid;
      return var.set_scaled(*v, 0) ? StoreResult::kStored : StoreResult::kDoesNotFit;
    }
    default:
      return StoreResult::kInvalid;
  }
}

std::string_view RefusalText(const FieldLayout& layout, std::string_view edit, StoreResult result) {
  if (result == StoreResult::kStored) return {};
  switch (layout.kind) {
    case FieldKind::kNumber:
      // Too many digits for the mask already fail in ParseNumber and read as not a number;
      // kTooLarge is for a value the variable itself refused.
      return result == StoreResult::kDoesNotFit ? refusal::kTooLarge : refusal::kNotANumber;
    case FieldKind::kDate: {
      // A whole date of a year before the first one the field holds.
      auto groups = Groups(kDatePattern, edit);
      // The date pattern always yields three groups, so index 2 exists. Only the year is looked
      // at, so 02/30/1750 is also reported as too early.
      if (groups && (*groups)[2].size() == 4 && Digits((*groups)[2]) < kFirstDateYear)
        return refusal::kDateTooEarly;
      return refusal::kBadDate;
    }
    case FieldKind::kHeight:
      return refusal::kBadHeight;
    case FieldKind::kZip:
      return refusal::kBadZip;
    case FieldKind::kPhone:
      return refusal::kBadPhone;
    default:
      return refusal::kTextTooLong;
  }
}

std::string ExpandRuns(std::string_view bytes) {
  std::string out;
  for (size_t k = 0; k < bytes.size(); ++k) {
    // The bytes 41 FF 2D 03 42 give "A---B", and a count of 0 adds nothing. An FF with fewer than
    // two bytes after it is copied as it stands.
    if (static_cast<unsigned char>(bytes[k]) == 0xFF && k + 2 < bytes.size()) {
      out.append(static_cast<unsigned char>(bytes[k + 2]), bytes[k + 1]);
      k += 2;
    } else {
      out += bytes[k];
    }
  }
  return out;
}

}  // namespace dk
