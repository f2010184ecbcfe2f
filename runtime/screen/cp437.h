// The PC character set (code page 437): the byte values that record texts and
// screen texts hold, and the Unicode characters a terminal shows for them.
#pragma once

#include <cstdint>
#include <string>

namespace dk {

// The Unicode character shown for a byte. The control bytes 1 to 31 and 127
// show their PC glyphs (smileys, arrows, the house); byte 0 shows as a blank.
char32_t Cp437ToUnicode(uint8_t byte);

// The byte whose glyph is `ch`, or -1 if the set has no such glyph. ASCII
// 32..126 maps to itself; byte 0 is never returned.
int UnicodeToCp437(char32_t ch);

// UTF-8 of one code point.
std::string Utf8(char32_t ch);

}  // namespace dk
