/*
 * Checks the PC character table against chosen glyphs, then as a round trip over the bytes, and
 * finally the UTF-8 encoder.
 */
#include "runtime/screen/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace dk {
namespace {

TEST(Cp437, ScreenGlyphsMapToTheirUnicodeCharacters) {
  struct Case {
    uint8_t byte;
    char32_t ch;
  };
  const Case cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x41, U'A'},      {0x7F, U'\u2302'}, {0x82, U'\u00E9'},
      {0x9B, U'\u00A2'}, {0xB0, U'\u2591'}, {0xB1, U'\u2592'}, {0xB2, U'\u2593'}, {0xB3, U'\u2502'},
      {0xBA, U'\u2551'}, {0xBB, U'\u2557'}, {0xC3, U'\u251C'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'},
      {0xCD, U'\u2550'}, {0xDA, U'\u250C'}, {0xDB, U'\u2588'}, {0xDC, U'\u2584'}, {0xDF, U'\u2580'},
      {0xE1, U'\u00DF'}, {0xF8, U'\u00B0'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.ch) << "byte " << int(c.byte);
  }
}

// The loop starts at 1 because byte 0 shows the same blank as byte 32: it would repeat a glyph and
// map back to 32.
TEST(Cp437, EveryByteHasItsOwnGlyphAndMapsBack) {
  std::set<char32_t> seen;
  for (int byte = 1; byte < 256; ++byte) {
    char32_t ch = Cp437ToUnicode(static_cast<uint8_t>(byte));
    EXPECT_TRUE(seen.insert(ch).second) << "byte " << byte << " repeats a glyph";
    EXPECT_EQ(UnicodeToCp437(ch), byte);
  }
}

TEST(Cp437, CharactersOutsideTheSetHaveNoByte) {
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);  // euro sign
  EXPECT_EQ(UnicodeToCp437(U'\u4E2D'), -1);
  // Byte 9 shows the glyph U+25CB, so the tab character itself matches no entry.
  EXPECT_EQ(UnicodeToCp437(U'\t'), -1);
}

// One character for each UTF-8 length, from one byte to four.
TEST(Cp437, Utf8EncodesEachLength) {
  EXPECT_EQ(Utf8(U'A'), "A");
  EXPECT_EQ(Utf8(U'\u00E9'), "\xC3\xA9");
  EXPECT_EQ(Utf8(U'\u2593'), "\xE2\x96\x93");
  EXPECT_EQ(Utf8(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace dk
