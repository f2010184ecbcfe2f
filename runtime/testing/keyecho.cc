// keyecho: a small screen on the curses terminal that shows the code and the
// name of each key pressed, drawn with a double box, the shade and block
// characters, a highlight bar and a blinking text, so that the end-to-end
// tests can check keys, colours and characters on a real terminal.
//
//   keyecho [--child COMMAND] [--exit STATUS] [--raw] [--peek]
//
// Typing the letters "quit" one after the other ends it with STATUS (0 by
// default); typing "exit" calls exit(4) without closing the terminal (as a
// program that stops from deep inside does). With --child, F2 hands the
// terminal to COMMAND (run by the shell) and takes it back when COMMAND
// ends. With --raw, F4 clears the real screen behind the terminal's back
// (raw output) and refreshes. With --peek, F5 waits (up to two seconds)
// until a key is waiting, shows its code on row 19 without reading it, and
// throws the typed keys away. Without options every key is only echoed.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

#include "runtime/screen/colors.h"
#include "runtime/screen/cp437.h"
#include "runtime/screen/curses_terminal.h"
#include "runtime/screen/key_table.h"
#include "runtime/screen/keys.h"

namespace dk {
namespace {

constexpr Attr kBase = 0x07;
constexpr Attr kBox = 0x1E;     // yellow on blue
constexpr Attr kInside = 0x1F;  // white on blue
constexpr Attr kShade = 0x08;
constexpr Attr kBlink = 0xCF;  // blinking bright white on red

struct EchoState {
  std::string child_command;
  int exit_status = 0;
  bool raw_on_f4 = false;
  bool peek_on_f5 = false;
  int keys_seen = 0;
  std::deque<int> history;  // the last few codes, newest first
  std::string typed;        // the last printable keys, to spot "quit"
};

// Text given in PC bytes, as records and screens hold it.
void PutBytes(Terminal& t, int row, int col, std::string_view bytes, Attr attr) {
  for (char b : bytes) t.put(row, col++, Cp437ToUnicode(static_cast<uint8_t>(b)), attr);
}

void Fill(Terminal& t, int row, int col, int width, uint8_t byte, Attr attr) {
  for (int c = col; c < col + width; ++c) t.put(row, c, Cp437ToUnicode(byte), attr);
}

void DrawFrame(Terminal& t) {
  for (int r = 1; r <= kScreenRows; ++r) Fill(t, r, 1, kScreenCols, ' ', kBase);
  Fill(t, 1, 1, kScreenCols, 0xB2, kShade);
  Fill(t, kScreenRows, 1, kScreenCols, 0xB2, kShade);
  // Double box, rows 3..10, columns 11..70.
  Fill(t, 3, 12, 58, 0xCD, kBox);
  Fill(t, 10, 12, 58, 0xCD, kBox);
  for (int r = 4; r <= 9; ++r) {
    t.put(r, 11, Cp437ToUnicode(0xBA), kBox);
    Fill(t, r, 12, 58, ' ', kInside);
    t.put(r, 70, Cp437ToUnicode(0xBA), kBox);
  }
  t.put(3, 11, Cp437ToUnicode(0xC9), kBox);
  t.put(3, 70, Cp437ToUnicode(0xBB), kBox);
  t.put(10, 11, Cp437ToUnicode(0xC8), kBox);
  t.put(10, 70, Cp437ToUnicode(0xBC), kBox);
  PutBytes(t, 3, 35, " KEY ECHO ", kBox);
  // Single-line tee row and the blocks.
  t.put(12, 11, Cp437ToUnicode(0xC3), kBase);
  Fill(t, 12, 12, 58, 0xC4, kBase);
  t.put(12, 70, Cp437ToUnicode(0xB4), kBase);
  PutBytes(t, 13, 11, "\xB0\xB1\xB2\xDB\xDC\xDF\xDD\xDE", kBase);
  PutBytes(t, 15, 31, " HIGHLIGHT BAR ", RoleAttr(ColorRole::kHighlightBar));
  PutBytes(t, 17, 31, "WARNING", kBlink);
  PutBytes(t, 23, 11, "Type quit to end; F2 runs the child program.", kBase);
}

void DrawKeys(Terminal& t, const EchoState& state) {
  Fill(t, 5, 12, 58, ' ', kInside);
  Fill(t, 7, 12, 58, ' ', kInside);
  Fill(t, 8, 12, 58, ' ', kInside);
  if (state.history.empty()) {
    PutBytes(t, 5, 13, "Press a key.", kInside);
  } else {
    int code = state.history.front();
    std::string number = std::to_string(code);
    PutBytes(t, 5, 13, "Key " + number, kInside);
    int col = 13 + 5 + static_cast<int>(number.size());
    if (key::IsPrintable(code)) {
      t.put(5, col, U'\'', kInside);
      t.put(5, col + 1, Cp437ToUnicode(static_cast<uint8_t>(code)), kInside);
      t.put(5, col + 2, U'\'', kInside);
    } else {
      PutBytes(t, 5, col, KeyName(code), kInside);
    }
  }
  PutBytes(t, 7, 13, "Keys: " + std::to_string(state.keys_seen), kInside);
  std::string codes = "Last:";
  for (int code : state.history) {
    codes += ' ';
    codes += std::to_string(code);
  }
  PutBytes(t, 8, 13, codes.substr(0, 56), kInside);
  t.set_cursor(5, 13);
}

// True when the key ends the program.
bool TakeKey(Terminal& t, EchoState& state, int code) {
  ++state.keys_seen;
  state.history.push_front(code);
  if (state.history.size() > 8) state.history.pop_back();
  state.typed += key::IsPrintable(code) ? static_cast<char>(code) : '\0';
  if (state.typed.size() > 4) state.typed.erase(0, state.typed.size() - 4);
  DrawKeys(t, state);
  t.refresh();
  if (code == key::F(2) && !state.child_command.empty()) {
    t.suspend();
    [[maybe_unused]] int rc = std::system(state.child_command.c_str());
    t.resume();
  }
  if (code == key::F(4) && state.raw_on_f4) {
    t.write_raw("\x1b[H\x1b[2J");
    t.refresh();
  }
  if (code == key::F(5) && state.peek_on_f5) {
    int64_t give_up = t.monotonic_ms() + 2000;
    while (t.key_waiting() == key::kNone && t.monotonic_ms() < give_up) {
    }
    PutBytes(t, 19, 11, "Waiting: " + std::to_string(t.key_waiting()) + "   ", kBase);
    t.clear_keys();
    t.refresh();
  }
  if (state.typed == "exit") std::exit(4);
  return state.typed == "quit";
}

int Run(int argc, char** argv) {
  EchoState state;
  for (int i = 1; i < argc; ++i) {
    std::string_view option = argv[i];
    bool has_value = i + 1 < argc;
    if (option == "--child" && has_value) state.child_command = argv[++i];
    if (option == "--exit" && has_value) state.exit_status = std::atoi(argv[++i]);
    if (option == "--raw") state.raw_on_f4 = true;
    if (option == "--peek") state.peek_on_f5 = true;
  }
  std::string error;
  auto terminal = OpenCursesTerminal({}, &error);
  if (terminal == nullptr) {
    std::fprintf(stderr, "keyecho: %s\n", error.c_str());
    return 2;
  }
  DrawFrame(*terminal);
  DrawKeys(*terminal, state);
  terminal->refresh();
  while (!TakeKey(*terminal, state, terminal->read_key())) {
  }
  return state.exit_status;
}

}  // namespace
}  // namespace dk

int main(int argc, char** argv) { return dk::Run(argc, argv); }
