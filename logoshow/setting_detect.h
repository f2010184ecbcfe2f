// How setdge finds the video setting a terminal can show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dk::logo {

// What is known about the terminal.
struct TerminalFacts {
  std::string term;               // $TERM
  std::string colorterm;          // $COLORTERM
  int terminfo_colours = -1;      // "colors" of the terminfo entry; -1 unknown
  std::string device_attributes;  // the answer to the device-attributes query; "" none
  bool kitty_graphics = false;    // the terminal answered the kitty graphics query with OK
};

// The best setting for those facts: 7 with kitty graphics, 6 when the device
// attributes list sixel (4), 5 with COLORTERM truecolor or 24bit, 4 with 256
// colours (terminfo or a TERM naming 256color), 3 with any other colour
// terminal; 0 when the terminal is dumb or unknown.
int DetectSetting(const TerminalFacts& facts);

// The "colors" number of the compiled terminfo entry `term`, looked for in
// `dirs` in order (each holding x/xterm or 78/xterm); 0 when the entry has
// no colours, -1 when there is no entry.
int TerminfoColours(const std::string& term, const std::vector<std::string>& dirs);

// The "colors" number of a compiled terminfo entry (both the 16-bit and the
// 32-bit number format); 0 when it has none, -1 when the bytes are not an
// entry.
int TerminfoColoursOf(std::string_view entry);

// The query setdge sends when the keyboard is a terminal: a kitty graphics
// query, then a device-attributes request that every terminal answers.
inline constexpr std::string_view kTerminalQuery =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c";

// Reads the answers to kTerminalQuery out of what the terminal sent: sets
// facts->device_attributes and facts->kitty_graphics. Returns true once the
// device-attributes answer is complete.
bool ParseQueryAnswers(std::string_view answers, TerminalFacts* facts);

}  // namespace dk::logo
