/*
 * Converts text between code page 437 and UTF-8, one character at a time with Unicode code points
 * in between. A single table serves both directions: it is indexed by byte to reach Unicode and
 * searched to come back. NextUtf8 and AppendUtf8 know only UTF-8, PcToUnicode and UnicodeToPc know
 * only the character set, and the text functions join the two. There is no changing state, and bad
 * input yields a substitute character instead of an error.
 */
#include "runtime/record/pc_text.h"

#include <array>

namespace dk {
namespace {

// Bytes 128 to 255, sixteen a row as the code page is laid out.
// clang-format off
constexpr std::array<char32_t, 128> kHigh = {
    // 80
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    // 90
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // A0
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // B0: shades, single and double lines
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    // C0
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    // D0: more lines, then the blocks
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // E0: Greek and mathematics
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    // F0
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};
// clang-format on

constexpr char32_t kReplacement = U'\uFFFD';

// The byte of a character of the upper half: a search over its 128
// entries, as texts are short.
int HighByte(char32_t ch) {
  // The position gives the byte: U+00E9 stands at index 2 and so is byte 130, or 0x82.
  for (int i = 0; i < 128; ++i)
    if (kHigh[i] == ch) return 128 + i;
  return -1;
}

// The lower-case letters of the set that have an upper-case letter in it.
struct CasePair {
  unsigned char lower, upper;
};
// Lower-case letters without a capital in the set, such as a grave (0x85), have no entry and
// UpperPc returns them unchanged.
constexpr CasePair kCasePairs[] = {
    {0x81, 0x9A},  // u umlaut
    {0x82, 0x90},  // e acute
    {0x84, 0x8E},  // a umlaut
    {0x86, 0x8F},  // a ring
    {0x87, 0x80},  // c cedilla
    {0x91, 0x92},  // ae
    {0x94, 0x99},  // o umlaut
    {0xA4, 0xA5},  // n tilde
};

}  // namespace

char32_t PcToUnicode(uint8_t byte) { return byte < 128 ? byte : kHigh[byte - 128]; }

int UnicodeToPc(char32_t ch) {
  if (ch < 128) return static_cast<int>(ch);
  return HighByte(ch);
}

// The lead byte tells the length and each later byte carries six bits. U+00E9 becomes C3 A9, and
// the line character U+2500 becomes E2 94 80.
void AppendUtf8(std::string& out, char32_t ch) {
  auto c = static_cast<uint32_t>(ch);
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// pos must be below text.size(), as the lead byte is read without a check. Every path moves pos
// forward by at least one, so a caller's loop ends.
char32_t NextUtf8(std::string_view text, size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int extra = 0;
  char32_t ch = 0;
  char32_t least = 0;  // the smallest value of this length: longer forms are invalid
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, ch = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, ch = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, ch = lead & 0x07, least = 0x10000;
  } else {
    // A continuation byte standing alone, or a lead byte from 0xF8 up.
    ++pos;
    return kReplacement;
  }
  // The last byte of the sequence would lie beyond the end of the text. A lone C3 at the end needs
  // one more byte and is invalid.
  if (pos + extra >= text.size()) {
    ++pos;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(text[pos + k]);
    if ((b & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is read again on its
      // own: C3 41 gives U+FFFD and then "A".
      ++pos;
      return kReplacement;
    }
    ch = (ch << 6) | (b & 0x3F);
  }
  // C0 80 decodes to 0, which is below 0x80 and so an overlong form. Values above 0x10FFFF and the
  // surrogates are not characters either.
  if (ch < least || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += extra + 1;
  return ch;
}

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::string PcToUtf8(std::string_view pc) {
  std::string out;
  // A starting guess only: ASCII stays one byte while upper-half characters take two or three, and
  // the string grows when needed.
  out.reserve(pc.size() + pc.size() / 2);
  for (char c : pc) AppendUtf8(out, PcToUnicode(static_cast<uint8_t>(c)));
  return out;
}

char32_t AppendUtf8AsPc(std::string& out, std::string_view utf8) {
  // 0 can mean "none" because U+0000 is itself in the set and so is never reported.
  char32_t first_unheld = 0;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t ch = NextUtf8(utf8, pos);
    // U+FFFD counts as unheld whether it came from a bad sequence or was really in the text.
    const int byte = ch == kReplacement ? -1 : UnicodeToPc(ch);
    if (byte < 0) {
      if (first_unheld == 0) first_unheld = ch;
      out += kUnheldCharacter;
    } else {
      out += static_cast<char>(byte);
    }
  }
  return first_unheld;
}

char UpperPc(char byte) {
  const auto b = static_cast<unsigned char>(byte);
  // ASCII is handled by arithmetic, so the table needs only the accented letters.
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 'a' + 'A');
  for (const CasePair& p : kCasePairs)
    if (p.lower == b) return static_cast<char>(p.upper);
  return byte;
}

}  // namespace dk
