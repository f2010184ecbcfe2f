#include "runtime/screen/colors.h"

namespace dk {
namespace {

// Curses numbers its eight colours in RGB bit order (1 red, 4 blue); the PC
// in BGR order (1 blue, 4 red).
constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<uint8_t, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int DistanceSquared(Rgb a, Rgb b) {
  int dr = a.r - b.r;
  int dg = a.g - b.g;
  int db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// Perceived brightness, used to tell a dark-on-light bar from light-on-dark text.
int Luma(int pc_color) {
  Rgb c = kPcPalette[pc_color];
  return 299 * c.r + 587 * c.g + 114 * c.b;
}

}  // namespace

ColorDepth DepthForTerminal(int colors, bool no_color) {
  if (no_color || colors < 8) return ColorDepth::kMonochrome;
  if (colors >= 0x1000000) return ColorDepth::kDirect;
  if (colors >= 256) return ColorDepth::k256;
  if (colors >= 16) return ColorDepth::k16;
  return ColorDepth::k8;
}

Rgb Palette256(int index) {
  if (index >= 232) {
    auto level = static_cast<uint8_t>(8 + 10 * (index - 232));
    return {level, level, level};
  }
  int cube = index - 16;
  return {kCubeLevels[cube / 36], kCubeLevels[(cube / 6) % 6], kCubeLevels[cube % 6]};
}

int Nearest256(Rgb rgb) {
  int best = 16;
  int best_distance = DistanceSquared(rgb, Palette256(16));
  for (int i = 17; i < 256; ++i) {
    int d = DistanceSquared(rgb, Palette256(i));
    if (d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

TerminalStyle StyleForAttr(Attr attr, ColorDepth depth) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  TerminalStyle style;
  style.blink = (attr & 0x80) != 0;
  switch (depth) {
    case ColorDepth::kMonochrome:
      // Bright text stands out by weight; dark text on a lighter background
      // (a highlight bar) is turned round so that it still shows as a bar.
      style.bold = fg >= 8;
      style.reverse = bg != 0 && Luma(bg) > Luma(fg);
      break;
    case ColorDepth::k8:
      style.fg = kPcToAnsi[fg & 0x07];
      style.bg = kPcToAnsi[bg];
      style.bold = fg >= 8;
      break;
    case ColorDepth::k16:
      style.fg = kPcToAnsi[fg & 0x07] + (fg >= 8 ? 8 : 0);
      style.bg = kPcToAnsi[bg];
      break;
    case ColorDepth::k256:
      style.fg = Nearest256(kPcPalette[fg]);
      style.bg = Nearest256(kPcPalette[bg]);
      break;
    case ColorDepth::kDirect: {
      auto pack = [](Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; };
      style.fg = pack(kPcPalette[fg]);
      style.bg = pack(kPcPalette[bg]);
      break;
    }
  }
  return style;
}

}  // namespace dk
