#include "runtime/screen/key_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "runtime/screen/keys.h"

namespace dk {
namespace {

using Kind = DecodedKey::Kind;

}  // namespace

void PrintTo(const DecodedKey& d, std::ostream* os) {
  static constexpr const char* kKinds[] = {"key", "need more", "skip"};
  *os << "{" << kKinds[static_cast<int>(d.kind)] << " code " << d.code << " length " << d.length
      << "}";
}

namespace {

// Decodes all of `input` the way the terminal does once input has stopped.
std::vector<int> DecodeAll(std::string_view input) {
  std::vector<int> codes;
  while (!input.empty()) {
    DecodedKey d = DecodeKey(input, false);
    EXPECT_NE(d.kind, Kind::kNeedMore);
    EXPECT_GT(d.length, 0u);
    if (d.kind == Kind::kKey) codes.push_back(d.code);
    input.remove_prefix(std::min(d.length, input.size()));
  }
  return codes;
}

TEST(KeyTable, SequencesOfTmuxAndXtermGiveTheirCodes) {
  // What tmux 3.3a writes to a pane for each key name of send-keys.
  struct Case {
    std::string_view bytes;
    int code;
  };
  const Case cases[] = {
      {"\x1b", key::kEsc},
      {"\r", key::kEnter},
      {"\x7f", key::kBackspace},
      {"\t", key::kTab},
      {"\x1b[Z", key::kShiftTab},
      {"\x1b[A", key::kUp},
      {"\x1bOA", key::kUp},
      {"\x1b[B", key::kDown},
      {"\x1b[D", key::kLeft},
      {"\x1b[C", key::kRight},
      {"\x1b[5~", key::kPgUp},
      {"\x1b[6~", key::kPgDn},
      {"\x1b[5;5~", key::kCtrlPgUp},
      {"\x1b[6;5~", key::kCtrlPgDn},
      {"\x1b[2~", key::kIns},
      {"\x1b[3~", key::kDel},
      {"\x1b[1~", key::kHome},
      {"\x1b[H", key::kHome},
      {"\x1b[4~", key::kEnd},
      {"\x1bOF", key::kEnd},
      {"\x1bOP", key::F(1)},
      {"\x1bOQ", key::F(2)},
      {"\x1bOR", key::F(3)},
      {"\x1bOS", key::F(4)},
      {"\x1b[15~", key::F(5)},
      {"\x1b[17~", key::F(6)},
      {"\x1b[18~", key::F(7)},
      {"\x1b[19~", key::F(8)},
      {"\x1b[20~", key::F(9)},
      {"\x1b[[A", key::F(1)},
      {"a", 'a'},
      {" ", ' '},
      {"~", '~'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeKey(c.bytes, false),
              (DecodedKey{.kind = Kind::kKey, .code = c.code, .length = c.bytes.size()}))
        << KeyName(c.code);
  }
}

TEST(KeyTable, AcceptAndRejectArriveFromModifiedKeysAndAlternates) {
  struct Case {
    std::string_view bytes;
    int code;
  };
  const Case cases[] = {
      {"\x1b[27;5;13~", key::kAccept},   // Ctrl+Enter, modifyOtherKeys
      {"\x1b[13;5u", key::kAccept},      // Ctrl+Enter, CSI u
      {"\x13", key::kAccept},            // Ctrl+S
      {"\x1b[21~", key::kAccept},        // F10
      {"\x1b[27;5;115~", key::kAccept},  // Ctrl+S, modifyOtherKeys level 2
      {"\x1b[27;5;27~", key::kReject},   // Ctrl+Esc, modifyOtherKeys
      {"\x1b[27;5u", key::kReject},      // Ctrl+Esc, CSI u
      {"\x03", key::kReject},            // Ctrl+C
      {"\x1b[99;5u", key::kReject},      // Ctrl+C, CSI u
      {"\x1b[27u", key::kEsc},           // Esc, CSI u
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeKey(c.bytes, true),
              (DecodedKey{.kind = Kind::kKey, .code = c.code, .length = c.bytes.size()}))
        << KeyName(c.code);
  }
}

// Of the reject key's sequences only Ctrl+C's ask to leave the program.
TEST(KeyTable, CtrlCIsToldApartFromCtrlEsc) {
  for (std::string_view ctrl_c : {"\x03", "\x1b[27;5;99~", "\x1b[99;5u"}) {
    EXPECT_TRUE(IsCtrlC(ctrl_c)) << ctrl_c.substr(1);
    EXPECT_EQ(DecodeKey(ctrl_c, true).code, key::kReject);
  }
  for (std::string_view other : {"\x1b[27;5;27~", "\x1b[27;5u", "\x13", "c", "\x03\x03"})
    EXPECT_FALSE(IsCtrlC(other)) << other.substr(1);
}

TEST(KeyTable, UnfinishedSequencesWaitUnlessInputHasStopped) {
  for (std::string_view start :
       {"\x1b", "\x1b[", "\x1b[6;", "\x1bO", "\x1b[[", "\xC3", "\xE2\x96"}) {
    EXPECT_EQ(DecodeKey(start, true).kind, Kind::kNeedMore) << start;
  }
  // Once nothing more comes, a lone Esc byte is the Esc key and a broken
  // sequence is thrown away whole.
  EXPECT_EQ(DecodeKey("\x1b", false),
            (DecodedKey{.kind = Kind::kKey, .code = key::kEsc, .length = 1}));
  EXPECT_EQ(DecodeKey("\x1b[6;", false), (DecodedKey{.kind = Kind::kSkip, .length = 4}));
  EXPECT_EQ(DecodeKey("\xE2\x96", false), (DecodedKey{.kind = Kind::kSkip, .length = 2}));
}

TEST(KeyTable, KeysTypedTogetherComeApartInOrder) {
  EXPECT_EQ(DecodeAll("ab\r"), (std::vector<int>{'a', 'b', key::kEnter}));
  EXPECT_EQ(DecodeAll("\x1b[A\x1b[B\x1bOP"), (std::vector<int>{key::kUp, key::kDown, key::F(1)}));
  // Esc followed at once by a character (or Alt+x) is Esc, then the character.
  EXPECT_EQ(DecodeAll("\x1bx"), (std::vector<int>{key::kEsc, 'x'}));
  EXPECT_EQ(DecodeAll("\x1b\x1b"), (std::vector<int>{key::kEsc, key::kEsc}));
  EXPECT_EQ(DecodeAll("\x1b\x1b[A"), (std::vector<int>{key::kEsc, key::kUp}));
}

TEST(KeyTable, UnknownInputIsSkippedWithoutLosingWhatFollows) {
  // F12, Ctrl+Up, a mouse report, focus-in, a stray control byte, invalid
  // UTF-8: none is a key of ours, the key after each still arrives.
  EXPECT_EQ(DecodeAll("\x1b[24~a"), (std::vector<int>{'a'}));
  EXPECT_EQ(DecodeAll("\x1b[1;5Ab"), (std::vector<int>{'b'}));
  EXPECT_EQ(DecodeAll("\x1b[<0;10;5Mc"), (std::vector<int>{'c'}));
  EXPECT_EQ(DecodeAll("\x1b[Id"), (std::vector<int>{'d'}));
  EXPECT_EQ(DecodeAll("\x01"
                      "e"),
            (std::vector<int>{'e'}));
  EXPECT_EQ(DecodeAll("\xFF"
                      "f"),
            (std::vector<int>{'f'}));
  EXPECT_EQ(DecodeAll("\xC3g"), (std::vector<int>{'g'}));
  // A sequence broken off by a new one.
  EXPECT_EQ(DecodeAll("\x1b[1\x1b[A"), (std::vector<int>{key::kUp}));
}

TEST(KeyTable, TypedCharactersBecomeTheirPcBytes) {
  EXPECT_EQ(DecodeAll("\xC3\xA9"), (std::vector<int>{0x82}));      // é
  EXPECT_EQ(DecodeAll("\xC3\x91"), (std::vector<int>{0xA5}));      // Ñ
  EXPECT_EQ(DecodeAll("\xC2\xBD"), (std::vector<int>{0xAB}));      // ½
  EXPECT_EQ(DecodeAll("\xE2\x96\x93"), (std::vector<int>{0xB2}));  // shade
  EXPECT_EQ(DecodeAll("\xE2\x82\xAC"), (std::vector<int>{}));      // euro: no PC byte
  EXPECT_EQ(DecodeAll("\xC2\xA0"), (std::vector<int>{}));          // 255 is no key
  EXPECT_EQ(DecodeAll("\xE2\x98\xBA"), (std::vector<int>{}));      // byte 1 is no key
}

TEST(KeyTable, EverySequenceIsUniqueAndDecodesToItsOwnCode) {
  std::map<std::string_view, int> owner;
  std::set<int> codes;
  for (const KeyBinding& binding : KeyBindings()) {
    EXPECT_TRUE(codes.insert(binding.code).second) << binding.name << " has two rows";
    EXPECT_FALSE(binding.name.empty());
    EXPECT_EQ(KeyName(binding.code), binding.name);
    for (std::string_view s : binding.sequences) {
      if (s.empty()) continue;
      auto [it, inserted] = owner.emplace(s, binding.code);
      EXPECT_TRUE(inserted) << binding.name << " shares a sequence with " << KeyName(it->second);
      EXPECT_EQ(DecodeKey(s, false),
                (DecodedKey{.kind = Kind::kKey, .code = binding.code, .length = s.size()}))
          << binding.name;
    }
  }
  // Every non-printable code the screens test has a row (F10 is the accept key).
  for (int code :
       {key::kEsc, key::kEnter, key::kBackspace, key::kTab, key::kShiftTab, key::kHome, key::kUp,
        key::kPgUp, key::kLeft, key::kRight, key::kEnd, key::kDown, key::kPgDn, key::kIns,
        key::kDel, key::kReject, key::kAccept, key::kCtrlPgUp, key::kCtrlPgDn}) {
    EXPECT_TRUE(codes.count(code)) << code;
  }
  for (int n = 1; n <= 9; ++n) EXPECT_TRUE(codes.count(key::F(n))) << "F" << n;
}

TEST(KeyTable, NamesOfPrintableKeysShowTheGlyph) {
  EXPECT_EQ(KeyName('a'), "'a'");
  EXPECT_EQ(KeyName(0x82), "'\xC3\xA9'");
  EXPECT_EQ(KeyName(key::kF10), "F10");
  EXPECT_EQ(KeyName(12345), "");
}

}  // namespace
}  // namespace dk
