// Field values of record buffers as the texts of exported files, and back.
//
// The texts: integers in decimal; dates (LONG fields declared as dates) as
// YYYY-MM-DD, "" for no date; amounts (DECIMAL) with all their decimals
// ("12.50", "-0.05"); REAL in the shortest form that reads back to the same
// number; strings and the memo in UTF-8 without their trailing blanks, each
// byte of the PC character set as the character it stands for (bytes
// below 128 are ASCII, control characters such as the line end included).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/record/decl.h"

namespace dk::housekeeping {

// The text of field `field` of `record`. A date field holding a day number
// that is no date gives the number itself.
// REQUIRES: field is not a GROUP; record holds the field.
std::string FieldValueText(const FieldDecl& field, std::span<const std::byte> record);

// Stores `text` into field `field` of `record` after checking it as the
// field holds values (an empty text is 0 in a number field, no date in a
// date field): a whole number in the type's range, a real date, an
// amount within the field's digits and decimals, a finite number, a text of
// characters of the PC character set that fits the field. Returns "" when
// stored, or what is wrong ("not a date (YYYY-MM-DD)"), leaving the field
// unchanged.
std::string SetFieldFromText(const FieldDecl& field, std::string_view text,
                             std::span<std::byte> record);

// The memo as text (UTF-8, trailing blanks dropped), and back: "" or what is
// wrong, as for a string field of memo.size characters.
std::string MemoText(std::span<const char> memo);
std::string SetMemoFromText(std::string_view text, std::span<char> memo);

// A day number as YYYY-MM-DD ("" for 0; the number itself when it is no
// date); a scaled amount with its decimals (1250 with 2 is "12.50").
std::string DateValueText(int32_t day_number);
std::string DecimalText(int64_t scaled, int decimals);
// The other way: the day number of YYYY-MM-DD (0 for ""), and the scaled
// value of an amount with at most `digits` integer and `decimals` decimal
// digits ("12.5" with 2 decimals is 1250); nothing for a text that is not
// one.
std::optional<int32_t> ParseIsoDate(std::string_view text);
std::optional<int64_t> ParseDecimal(std::string_view text, int digits, int decimals);

// PC character set bytes as UTF-8; UTF-8 as PC character set bytes. The
// second returns "" and sets *error when the text is no UTF-8 or holds a
// character that the set lacks ("'€' is not in the PC character set").
std::string Cp437ToUtf8(std::string_view bytes);
std::string Utf8ToCp437(std::string_view text, std::string* error);

}  // namespace dk::housekeeping
