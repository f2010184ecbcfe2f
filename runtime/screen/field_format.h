// How field values look on screen and how typed text becomes a value again:
// number masks, dates and the digit patterns (height, ZIP, phone). Pure
// functions on strings, used by the field editor and by the displays.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/screen/screen_layout.h"
#include "runtime/screen/var_ref.h"

namespace dk {

// A number mask taken apart ("zzz,zz9.99": 7 integer digits, 2 decimals,
// thousands separators, no sign).
struct NumberMask {
  int int_digits = 0;
  int decimals = 0;
  bool sign = false;  // leading minus
  bool has_point = false;
  int width = 0;  // characters on screen
  std::string_view mask;

  static NumberMask Parse(std::string_view mask);
  // Largest magnitude, scaled by 10^decimals.
  int64_t max_scaled() const;
};

// `scaled` (value * 10^decimals) through the mask, `width` characters;
// a value the mask cannot show comes out as a row of '*'.
std::string FormatNumber(const NumberMask& m, int64_t scaled);
// Typed text back to a scaled value: blanks and commas are ignored, an
// optional leading '-' (masks with a sign only), digits, an optional point
// and decimals. "" and "-" are 0. nullopt when the mask cannot hold it
// (too many integer digits or decimals, a stray character).
std::optional<int64_t> ParseNumber(const NumberMask& m, std::string_view text);

// Digit patterns: '9' is a digit slot, anything else a literal.
inline constexpr std::string_view kDatePattern = "99/99/9999";
inline constexpr std::string_view kHeightPattern = "9'99\"";
inline constexpr std::string_view kZipPattern = "99999-9999";
inline constexpr std::string_view kPhonePattern = "(999) 999-9999";
// The pattern of a pattern kind (kDate, kHeight, kZip, kPhone); "" otherwise.
std::string_view PatternOf(FieldKind kind);

// A value shown in its pattern (0 shows the literals only: no date, no
// height, no ZIP, no phone). Dates: the month's leading zero blank.
std::string FormatPattern(FieldKind kind, int64_t value);
// A pattern text (its slots digits or blanks) back to a value; all slots
// blank is 0. nullopt when it is no value: an impossible date or a partly
// typed one, inches above 11, a ZIP or phone group partly filled.
std::optional<int64_t> ParsePattern(FieldKind kind, std::string_view text);

// Characters the field takes on its row (a memo: its columns; an option:
// the stored value's width; a menu or list box: 0).
int FieldWidth(const FieldLayout& layout, const VarRef& var);

// The field's value as shown (FieldWidth bytes; text fields blank padded,
// option fields the stored text). Unbound variables show blank.
std::string FormatField(const FieldLayout& layout, const VarRef& var);

// Characters an entry field edits: for a text field narrower than its
// variable, all the variable holds (the field scrolls sideways to show the
// part being typed); else FieldWidth.
int EditWidth(const FieldLayout& layout, const VarRef& var);

// The field's value as it is edited: FormatField, but EditWidth bytes.
std::string EditText(const FieldLayout& layout, const VarRef& var);

// The result of taking typed text into a variable.
enum class StoreResult { kStored, kInvalid, kDoesNotFit };

// Stores the edit text of an entry field (kText, kNumber, kDate, kHeight,
// kZip, kPhone, kMemo) into its variable, applying upper case and left
// justification. An edit of a text field narrower than its variable that
// holds only the field's width keeps the variable's characters beyond it.
// Leaves the variable unchanged unless kStored.
StoreResult StoreField(const FieldLayout& layout, VarRef& var, std::string_view edit);

// Why a value or a key was refused, in words for the message line.
namespace refusal {
inline constexpr std::string_view kNumbersOnly = "NUMBERS ONLY";
inline constexpr std::string_view kNoMinus = "NO MINUS SIGN HERE";
inline constexpr std::string_view kTooManyDigits = "TOO MANY DIGITS";
inline constexpr std::string_view kNotANumber = "NOT A VALID NUMBER";
inline constexpr std::string_view kTooLarge = "NUMBER TOO LARGE";
inline constexpr std::string_view kBadDate = "NOT A VALID DATE";
inline constexpr std::string_view kDateTooEarly = "FIRST DATE IS 01/01/1801";
inline constexpr std::string_view kBadHeight = "INCHES GO FROM 0 TO 11";
inline constexpr std::string_view kBadZip = "ZIP: 5 OR 9 DIGITS";
inline constexpr std::string_view kBadPhone = "PHONE: 7 OR 10 DIGITS";
inline constexpr std::string_view kRequired = "ENTRY REQUIRED";
inline constexpr std::string_view kTextTooLong = "TEXT TOO LONG";
inline constexpr std::string_view kChooseOption = "SPACE OR A FIRST LETTER CHOOSES";
}  // namespace refusal

// The text that says why StoreField refused `edit` with `result` (one of
// the refusal texts above); "" for kStored.
std::string_view RefusalText(const FieldLayout& layout, std::string_view edit, StoreResult result);

// Text with FF runs (FF, character, count) expanded.
std::string ExpandRuns(std::string_view bytes);

}  // namespace dk
