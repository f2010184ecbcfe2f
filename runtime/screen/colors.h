// How PC text attributes appear on a terminal, and the colours that the
// runtime adds to screens by itself.
//
// A PC attribute holds the foreground in its low four bits (8..15 are the
// bright colours), the background in bits 4..6 and the blink bit in bit 7.
// A terminal shows it in the best way its colour support allows; the mapping
// is a pure function so that every depth can be tested without a terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "runtime/screen/terminal.h"

namespace dk {

// ---- Roles ---------------------------------------------------------------------
// Colours the runtime draws itself, as opposed to the colours each screen
// declares. Screen services take them from here and nowhere else.
enum class ColorRole {
  kHighlightBar,  // the bar over the current item of a menu or list box
  kHelpText,      // the body of a help window
  kHelpFrame,     // the frame and title of a help window
  kStopMessage,   // the window of the stop message
  kTooSmall,      // the notice shown while the terminal is smaller than 80x25
};

struct ColorRoleEntry {
  ColorRole role;
  std::string_view name;  // as written in documentation
  Attr attr;
};

inline constexpr std::array<ColorRoleEntry, 5> kColorRoles = {{
    {.role = ColorRole::kHighlightBar, .name = "highlight bar", .attr = 0x70},
    {.role = ColorRole::kHelpText, .name = "help window", .attr = 0x1F},
    {.role = ColorRole::kHelpFrame, .name = "help frame", .attr = 0x1E},
    {.role = ColorRole::kStopMessage, .name = "stop message", .attr = 0x4F},
    {.role = ColorRole::kTooSmall, .name = "too-small notice", .attr = 0x0F},
}};

constexpr Attr RoleAttr(ColorRole role) {
  for (const auto& entry : kColorRoles) {
    if (entry.role == role) return entry.attr;
  }
  return 0x07;
}

// ---- Terminal colour support ---------------------------------------------------
enum class ColorDepth {
  kMonochrome,  // no colours, or NO_COLOR is set: bold, reverse and blink only
  k8,           // eight colours: bright foregrounds become bold
  k16,          // sixteen colours: the terminal's own bright colours
  k256,         // the 256-colour palette: fixed entries 16..255 nearest the PC colours
  kDirect,      // direct colour: the PC colours' exact RGB values
};

// The depth to use for a terminal reporting `colors` colours (curses COLORS;
// 0 or less: none). `no_color` is true when NO_COLOR is set to a non-empty value.
ColorDepth DepthForTerminal(int colors, bool no_color);

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// The sixteen PC colours in attribute order (0 black, 1 blue, ... 6 brown,
// 7 light grey, 8 dark grey, ... 14 yellow, 15 white).
inline constexpr std::array<Rgb, 16> kPcPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The colour of entry `index` (16..255) of the standard 256-colour palette.
Rgb Palette256(int index);
// The entry of 16..255 closest to `rgb`.
int Nearest256(Rgb rgb);

// How one attribute is drawn. fg and bg are colour numbers of the terminal:
// curses colour numbers 0..7 (k8), 0..15 (k16), palette entries 16..255
// (k256) or 0xRRGGBB (kDirect); -1 in monochrome.
struct TerminalStyle {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const TerminalStyle&) const = default;
};

TerminalStyle StyleForAttr(Attr attr, ColorDepth depth);

}  // namespace dk
