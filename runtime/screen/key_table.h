// The keys of the screens: each key code with its name and the byte
// sequences that terminals send for it, in one table, and the decoder that
// turns terminal input into key codes.
//
// The accept key (Ctrl+Enter) and the reject key (Ctrl+Esc) reach a program
// only from terminals that report modified keys (xterm's modifyOtherKeys, or
// the CSI u form). Each has alternates that every terminal sends: accept is
// also Ctrl+S and F10, reject is also Ctrl+C. F10 therefore never arrives as
// its own code.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace dk {

struct KeyBinding {
  int code;                                   // the key code the screen procedures see
  std::string_view name;                      // the key's name in help texts and documentation
  std::string_view also = "";                 // alternates that work on every terminal ("" if none)
  std::array<std::string_view, 8> sequences;  // what terminals send; unused entries empty
};

// Every key code with its sequences. Printable characters are not listed:
// a typed character is its code page 437 byte (see cp437.h).
std::span<const KeyBinding> KeyBindings();

// "Up", "F1", "Accept (Ctrl+Enter)", "'a'" for a printable code; "" if unknown.
std::string KeyName(int code);

// One step of decoding terminal input.
struct DecodedKey {
  enum class Kind {
    kKey,       // `code` is a key; it used `length` bytes
    kNeedMore,  // the input is the start of a sequence; read more (or call
                // again with more_may_follow = false)
    kSkip,      // `length` bytes are not a key of ours (mouse report, F12,
                // stray control byte, invalid UTF-8): throw them away
  };
  Kind kind = Kind::kNeedMore;
  int code = 0;
  size_t length = 0;
  bool operator==(const DecodedKey&) const = default;
};

// Decodes the first key in `input` (UTF-8 terminal input). When
// `more_may_follow` is false, the input is taken as complete: a lone Esc
// byte is the Esc key and an unfinished sequence is skipped.
// REQUIRES: input is not empty.
DecodedKey DecodeKey(std::string_view input, bool more_may_follow);

// Whether `sequence` (the bytes of one decoded key) is Ctrl+C, one of the
// reject key's sequences that also asks to leave the program.
bool IsCtrlC(std::string_view sequence);

}  // namespace dk
