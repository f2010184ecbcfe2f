// The one place where a CP437 byte of a screen text becomes the code point
// a terminal cell shows.
#pragma once

#include "runtime/screen/cp437.h"

namespace dk {

inline char32_t Glyph(unsigned char byte) { return Cp437ToUnicode(byte); }

}  // namespace dk
