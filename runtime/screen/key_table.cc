/*
 * Turns raw terminal bytes into the screens' key codes and gives those codes their names, both
 * from one constant table. DecodeKey() picks a path by the first byte: escape sequences and
 * control bytes are matched against the table, while other input is read as UTF-8 and mapped to
 * code page 437. Nothing is remembered between calls, so the caller owns the buffer: it drops
 * `length` bytes after a key or a skip, and after kNeedMore it calls again with more bytes or with
 * more_may_follow false.
 */
#include "runtime/screen/key_table.h"

#include "runtime/screen/cp437.h"
#include "runtime/screen/keys.h"

namespace dk {
namespace {

// Sequences: xterm and tmux first (normal and application cursor mode), then
// the Linux console and rxvt, then the modified-key reports (modifyOtherKeys
// "ESC [ 27 ; mod ; char ~" and "ESC [ char ; mod u"), then the alternates.
constexpr std::array<KeyBinding, 28> kBindings = {{
    {.code = key::kEsc, .name = "Esc", .sequences = {"\x1b", "\x1b[27u"}},
    {.code = key::kEnter, .name = "Enter", .sequences = {"\r", "\n", "\x1bOM", "\x1b[13u"}},
    {.code = key::kBackspace, .name = "Backspace", .sequences = {"\x7f", "\b", "\x1b[127u"}},
    {.code = key::kTab, .name = "Tab", .sequences = {"\t", "\x1b[9u"}},
    {.code = key::kShiftTab, .name = "Shift+Tab", .sequences = {"\x1b[Z", "\x1b[9;2u"}},
    {.code = key::kUp, .name = "Up", .sequences = {"\x1b[A", "\x1bOA"}},
    {.code = key::kDown, .name = "Down", .sequences = {"\x1b[B", "\x1bOB"}},
    {.code = key::kRight, .name = "Right", .sequences = {"\x1b[C", "\x1bOC"}},
    {.code = key::kLeft, .name = "Left", .sequences = {"\x1b[D", "\x1bOD"}},
    {.code = key::kHome, .name = "Home", .sequences = {"\x1b[H", "\x1bOH", "\x1b[1~", "\x1b[7~"}},
    {.code = key::kEnd, .name = "End", .sequences = {"\x1b[F", "\x1bOF", "\x1b[4~", "\x1b[8~"}},
    {.code = key::kIns, .name = "Ins", .sequences = {"\x1b[2~"}},
    {.code = key::kDel, .name = "Del", .sequences = {"\x1b[3~"}},
    {.code = key::kPgUp, .name = "PgUp", .sequences = {"\x1b[5~"}},
    {.code = key::kPgDn, .name = "PgDn", .sequences = {"\x1b[6~"}},
    {.code = key::kCtrlPgUp, .name = "Ctrl+PgUp", .sequences = {"\x1b[5;5~", "\x1b[5^"}},
    {.code = key::kCtrlPgDn, .name = "Ctrl+PgDn", .sequences = {"\x1b[6;5~", "\x1b[6^"}},
    {.code = key::F(1), .name = "F1", .sequences = {"\x1bOP", "\x1b[11~", "\x1b[[A"}},
    {.code = key::F(2), .name = "F2", .sequences = {"\x1bOQ", "\x1b[12~", "\x1b[[B"}},
    {.code = key::F(3),
     .name = "F3",
     .also = "Ctrl+F",
     .sequences = {"\x1bOR", "\x1b[13~", "\x1b[[C", "\x06", "\x1b[27;5;102~", "\x1b[102;5u"}},
    {.code = key::F(4), .name = "F4", .sequences = {"\x1bOS", "\x1b[14~", "\x1b[[D"}},
    {.code = key::F(5), .name = "F5", .sequences = {"\x1b[15~", "\x1b[[E"}},
    {.code = key::F(6), .name = "F6", .sequences = {"\x1b[17~"}},
    {.code = key::F(7), .name = "F7", .sequences = {"\x1b[18~"}},
    {.code = key::F(8), .name = "F8", .sequences = {"\x1b[19~"}},
    {.code = key::F(9), .name = "F9", .sequences = {"\x1b[20~"}},
    {.code = key::kAccept,
     .name = "Ctrl+Enter",
     .also = "Ctrl+S or F10",
     .sequences = {"\x1b[27;5;13~", "\x1b[13;5u", "\x13", "\x1b[27;5;115~", "\x1b[115;5u",
                   "\x1b[21~"}},
    {.code = key::kReject,
     .name = "Ctrl+Esc",
     .also = "Ctrl+C",
     .sequences = {"\x1b[27;5;27~", "\x1b[27;5u", "\x03", "\x1b[27;5;99~", "\x1b[99;5u"}},
}};

// These also stand in the kReject row of kBindings, where they share a code with Ctrl+Esc. The two
// lists must be kept in step, since the key code alone cannot tell the two keys apart.
constexpr std::string_view kCtrlCSequences[] = {"\x03", "\x1b[27;5;99~", "\x1b[99;5u"};

// Bounds the wait for a final byte: an unfinished sequence that has grown this long is thrown away
// even if more input may follow.
constexpr size_t kLongestSequence = 32;

// Matches whole sequences only. 0 can mean "not found" because no row of the table has that code.
int Lookup(std::string_view sequence) {
  for (const auto& binding : kBindings) {
    for (std::string_view s : binding.sequences) {
      if (!s.empty() && s == sequence) return binding.code;
    }
  }
  return 0;
}

// The length of the escape sequence at the start of `input` (which begins
// with ESC and has at least two bytes), or 0 if it is not finished yet.
size_t EscapeSequenceLength(std::string_view input) {
  char kind = input[1];
  // ESC O takes exactly one more byte, whatever it is.
  if (kind == 'O') return input.size() >= 3 ? 3 : 0;
  // CSI: parameter and intermediate bytes, then one final byte. The Linux
  // console's function keys are "ESC [ [ letter".
  size_t i = 2;
  // The second '[' is itself in the range of final bytes. Without this step "ESC [ [ A" would end
  // after three bytes and the A would arrive as a typed letter.
  if (input.size() > 2 && input[2] == '[') i = 3;
  for (; i < input.size(); ++i) {
    auto c = static_cast<unsigned char>(input[i]);
    if (c >= 0x40 && c <= 0x7E) return i + 1;
    // For "ESC [ 1 ESC [ A" this returns 3, so the broken part is skipped and the next call finds
    // Up. i is at least 2 here, so the result is not mistaken for the 0 of an unfinished sequence.
    if (c < 0x20 || c > 0x7E) return i;  // broken off: end before the stray byte
  }
  return 0;
}

DecodedKey DecodeEscape(std::string_view input, bool more_may_follow) {
  // A single ESC byte may be the Esc key or the start of a sequence; only the caller can tell, by
  // whether more input may come.
  if (input.size() == 1) {
    if (more_may_follow) return {.kind = DecodedKey::Kind::kNeedMore};
    return {.kind = DecodedKey::Kind::kKey, .code = key::kEsc, .length = 1};
  }
  if (input[1] != '[' && input[1] != 'O') {
    // Esc followed by something else (Esc typed, then a key; or Alt+key):
    // the Esc stands on its own.
    return {.kind = DecodedKey::Kind::kKey, .code = key::kEsc, .length = 1};
  }
  size_t length = EscapeSequenceLength(input);
  if (length == 0) {
    if (more_may_follow && input.size() < kLongestSequence) {
      return {.kind = DecodedKey::Kind::kNeedMore};
    }
    return {.kind = DecodedKey::Kind::kSkip, .length = input.size()};
  }
  int code = Lookup(input.substr(0, length));
  // An unknown but complete sequence is skipped whole, so that its tail does not turn into typed
  // characters: for "ESC [ 2 4 ~" all five bytes go.
  if (code == 0) return {.kind = DecodedKey::Kind::kSkip, .length = length};
  return {.kind = DecodedKey::Kind::kKey, .code = code, .length = length};
}

// A UTF-8 character; its key code is its code page 437 byte.
DecodedKey DecodeCharacter(std::string_view input, bool more_may_follow) {
  auto lead = static_cast<unsigned char>(input[0]);
  // The lead byte gives the length. 0x80 to 0xC1 get 0, being continuation bytes or leads of
  // overlong forms; leads above 0xF4 would pass the end of Unicode and are refused on the next
  // line.
  size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4) return {.kind = DecodedKey::Kind::kSkip, .length = 1};
  // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. For
  // C3 A9 that leaves 3, and the loop makes it (3 << 6) | 0x29 = 0xE9, which is é.
  char32_t ch = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if (i >= input.size()) {
      if (more_may_follow) return {.kind = DecodedKey::Kind::kNeedMore};
      return {.kind = DecodedKey::Kind::kSkip, .length = input.size()};
    }
    auto c = static_cast<unsigned char>(input[i]);
    // Skips only the bytes before the one that does not fit, as that one may begin a key: in C3
    // 'g' one byte is dropped and the g still arrives.
    if ((c & 0xC0) != 0x80) return {.kind = DecodedKey::Kind::kSkip, .length = i};
    ch = (ch << 6) | (c & 0x3F);
  }
  int byte = UnicodeToCp437(ch);
  // Characters without a usable key code, such as the euro sign, are dropped with their full
  // length, so no continuation byte is left to be decoded alone.
  if (!key::IsPrintable(byte)) return {.kind = DecodedKey::Kind::kSkip, .length = length};
  return {.kind = DecodedKey::Kind::kKey, .code = byte, .length = length};
}

}  // namespace

// Takes the bytes of exactly one key; two Ctrl+C bytes together do not match.
bool IsCtrlC(std::string_view sequence) {
  for (std::string_view s : kCtrlCSequences) {
    if (s == sequence) return true;
  }
  return false;
}

std::span<const KeyBinding> KeyBindings() { return kBindings; }

std::string KeyName(int code) {
  if (key::IsPrintable(code)) {
    std::string name(1, '\'');
    name += Utf8(Cp437ToUnicode(static_cast<uint8_t>(code)));
    name += '\'';
    return name;
  }
  // F10 has no row of its own, because its sequence is listed under kAccept, so its name is given
  // here.
  if (code == key::kF10) return "F10";
  for (const auto& binding : kBindings) {
    if (binding.code == code) return std::string(binding.name);
  }
  return "";
}

DecodedKey DecodeKey(std::string_view input, bool more_may_follow) {
  auto first = static_cast<unsigned char>(input[0]);
  // Must come before the control byte test, which 0x1b would also pass; a sequence would then be
  // cut to its first byte and read as Esc.
  if (first == 0x1b) return DecodeEscape(input, more_may_follow);
  if (first < 0x20 || first == 0x7f) {
    int code = Lookup(input.substr(0, 1));
    if (code == 0) return {.kind = DecodedKey::Kind::kSkip, .length = 1};
    return {.kind = DecodedKey::Kind::kKey, .code = code, .length = 1};
  }
  return DecodeCharacter(input, more_may_follow);
}

}  // namespace dk
