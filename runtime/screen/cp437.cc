/*
 * Converts between PC bytes and the Unicode characters shown for them. Bytes from 128 up are left
 * to pc_text.h, while the glyphs of the control bytes and 127 are held here and used in both
 * directions.
 */
#include "runtime/screen/cp437.h"

#include <array>

#include "runtime/record/pc_text.h"

namespace dk {
namespace {

// The glyphs of bytes 0..31 and 127; 32..126 are ASCII, 128..255 the
// text's own characters (pc_text.h).
constexpr std::array<char32_t, 32> kLow = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

constexpr char32_t kHouse = U'\u2302';

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) {
  if (byte < 32) return kLow[byte];
  if (byte < 127) return byte;
  if (byte == 127) return kHouse;
  return PcToUnicode(byte);
}

int UnicodeToCp437(char32_t ch) {
  if (ch >= 32 && ch < 127) return static_cast<int>(ch);
  if (ch == kHouse) return 127;
  // A negative result falls through to the search below, since the glyphs in kLow are also above
  // 127.
  if (ch >= 128)
    if (int byte = UnicodeToPc(ch); byte >= 0) return byte;
  // Starts at 1 because entry 0 is a blank, which has already been returned as byte 32.
  for (int i = 1; i < 32; ++i) {
    if (kLow[i] == ch) return i;
  }
  return -1;
}

std::string Utf8(char32_t ch) {
  std::string out;
  AppendUtf8(out, ch);
  return out;
}

}  // namespace dk
