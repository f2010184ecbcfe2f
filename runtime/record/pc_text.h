// The PC character set (code page 437) that record buffers hold, and its
// conversion to and from UTF-8, the encoding of every text a data file
// stores.
//
// Bytes 0 to 127 are ASCII and stand for themselves (the glyphs a screen
// shows for the control bytes are the screen's business, not the text's);
// bytes 128 to 255 are the accented letters, symbols and line characters of
// the set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dk {

// The character that stands in for one the set cannot hold, or for a byte
// sequence that is not UTF-8, when a text is read.
inline constexpr char kUnheldCharacter = '?';

// The Unicode character of a byte.
char32_t PcToUnicode(uint8_t byte);
// The byte of a Unicode character; -1 when the set has none.
int UnicodeToPc(char32_t ch);

// UTF-8 of one code point.
void AppendUtf8(std::string& out, char32_t ch);

// Decodes the UTF-8 character at `text[pos]` and moves `pos` past it. An
// invalid sequence gives U+FFFD and moves one byte on.
char32_t NextUtf8(std::string_view text, size_t& pos);

// UTF-8 of a text in the set.
std::string PcToUtf8(std::string_view pc);
// True when `text` holds only ASCII bytes, which both encodings share.
bool IsAscii(std::string_view text);

// The text in the set of a UTF-8 text, appended to `out`. A character the
// set cannot hold, or a sequence that is not UTF-8, is appended as
// kUnheldCharacter; the first such character is returned (0 when there is
// none).
char32_t AppendUtf8AsPc(std::string& out, std::string_view utf8);

// Upper case within the set: ASCII letters and the accented letters that
// have an upper-case form in it (n tilde to N tilde, e acute to E acute...).
char UpperPc(char byte);

}  // namespace dk
