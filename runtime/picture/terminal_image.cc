/*
 * Turns a picture into the escape text that makes a terminal show it, as half-block characters, as
 * sixels or in the kitty graphics protocol. Half blocks can use 16, 256 or true colours, sixels
 * are matched to the cube and grey entries of the palette, and the kitty form keeps full colour.
 * Each form is built as one string and returned for the caller to print.
 */
#include "runtime/picture/terminal_image.h"

#include <array>
#include <vector>

#include "runtime/picture/terminal_colours.h"
#include "runtime/text/base64.h"

namespace dk::picture {
namespace {

// Standard PC colour number to ANSI colour number (PC: blue is 1, ANSI: red is 1).
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string SgrColour(Rgba c, CellColours colours, bool background) {
  switch (colours) {
    case CellColours::k16: {
      const int pc = NearestColour(kStandardColours.data(), 0, 15, c);
      // PC colour 9, bright blue, has low bits 1, which map to ANSI 4; as it is 8 or above the
      // base is 90, giving 94 for text and 104 for background.
      const int ansi = kPcToAnsi[pc & 7];
      const int base = (pc < 8 ? 30 : 90) + (background ? 10 : 0);
      return std::to_string(base + ansi);
    }
    case CellColours::k256:
      return (background ? "48;5;" : "38;5;") + std::to_string(NearestCubeOrGrey(c));
    case CellColours::kTrue:
      return (background ? "48;2;" : "38;2;") + std::to_string(c.r) + ";" + std::to_string(c.g) +
             ";" + std::to_string(c.b);
  }
  return {};
}

// One colour's sixels across a band, with repeats folded ("!12~").
void AppendSixelRow(const std::vector<uint8_t>& masks, std::string& out) {
  size_t x = 0;
  while (x < masks.size()) {
    size_t run = 1;
    while (x + run < masks.size() && masks[x + run] == masks[x]) ++run;
    // A mask holds six bits, so adding '?' (63) gives printable characters from '?' for no dots to
    // '~' for all six.
    const char ch = static_cast<char>('?' + masks[x]);
    // A folded run takes at least three characters, so folding saves nothing until the run reaches
    // four.
    if (run > 3) {
      out += '!' + std::to_string(run) + ch;
    } else {
      out.append(run, ch);
    }
    x += run;
  }
}

}  // namespace

std::string HalfBlockImage(const Picture& canvas, CellColours colours, int top, int left) {
  std::string out;
  // A cell shows two pixel rows, the upper in the text colour and the lower in the background, so
  // the canvas height must be even.
  for (int row = 0; row * 2 < canvas.height; ++row) {
    out += "\x1b[" + std::to_string(top + row) + ";" + std::to_string(left) + "H";
    // Empty at the start of each line, so the first cell always sends its colours; later cells
    // send them only on a change.
    std::string last_fg, last_bg;
    for (int x = 0; x < canvas.width; ++x) {
      const std::string fg = SgrColour(canvas.at(x, 2 * row), colours, false);
      const std::string bg = SgrColour(canvas.at(x, 2 * row + 1), colours, true);
      if (fg != last_fg || bg != last_bg) out += "\x1b[" + fg + ";" + bg + "m";
      last_fg = fg;
      last_bg = bg;
      out += "\xE2\x96\x80";  // U+2580 upper half block
    }
  }
  out += "\x1b[0m";
  return out;
}

std::string SixelImage(const Picture& pic) {
  const auto palette = MakePalette256();
  std::vector<uint8_t> index(pic.pixels.size());
  // Alpha plays no part in the match, unlike in KittyImage, which lays each pixel over black.
  for (size_t i = 0; i < pic.pixels.size(); ++i)
    index[i] = static_cast<uint8_t>(NearestCubeOrGrey(pic.pixels[i]));

  std::string out =
      "\x1bP0;1;0q\"1;1;" + std::to_string(pic.width) + ";" + std::to_string(pic.height);
  std::array<bool, 256> used{};
  for (uint8_t i : index) used[i] = true;
  for (int c = 0; c < 256; ++c) {
    if (!used[c]) continue;
    // Sixel colours are given in percent, so a channel of 170 is sent as 170 * 100 / 255 = 66.
    out += '#' + std::to_string(c) + ";2;" + std::to_string(palette[c].r * 100 / 255) + ";" +
           std::to_string(palette[c].g * 100 / 255) + ";" +
           std::to_string(palette[c].b * 100 / 255);
  }
  std::vector<uint8_t> masks(size_t(pic.width));
  // A sixel band is six rows high. The last may be shorter: at height 8 it holds rows 6 and 7 and
  // its other bits stay 0.
  for (int top = 0; top < pic.height; top += 6) {
    std::array<bool, 256> in_band{};
    for (int y = top; y < std::min(top + 6, pic.height); ++y) {
      for (int x = 0; x < pic.width; ++x)
        in_band[index[size_t(y) * size_t(pic.width) + size_t(x)]] = true;
    }
    bool first = true;
    for (int c = 0; c < 256; ++c) {
      if (!in_band[c]) continue;
      std::fill(masks.begin(), masks.end(), uint8_t{0});
      for (int y = top; y < std::min(top + 6, pic.height); ++y) {
        for (int x = 0; x < pic.width; ++x) {
          if (index[size_t(y) * size_t(pic.width) + size_t(x)] == c)
            masks[size_t(x)] |= uint8_t(1u << (y - top));
        }
      }
      // Returns to the left edge of the same band, so that the next colour is drawn over the dots
      // already there.
      if (!first) out += '$';
      first = false;
      out += '#' + std::to_string(c);
      AppendSixelRow(masks, out);
    }
    if (top + 6 < pic.height) out += '-';  // no new line after the last band: nothing scrolls
  }
  out += "\x1b\\";
  return out;
}

std::string KittyImage(const Picture& pic, int cols, int rows) {
  std::vector<uint8_t> rgb;
  rgb.reserve(pic.pixels.size() * 3);
  for (const Rgba& c : pic.pixels) {
    const Rgba o = OverBlack(c);
    rgb.insert(rgb.end(), {o.r, o.g, o.b});
  }
  const std::string data = Base64(rgb);
  constexpr size_t kChunk = 4096;
  std::string out;
  // The test for at == 0 sends one chunk even when there is no data. A picture of 100 x 40 has
  // 12000 colour bytes, 16000 in base64, sent as three chunks of 4096 and one of 3712.
  for (size_t at = 0; at < data.size() || at == 0; at += kChunk) {
    const bool more = at + kChunk < data.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=24,s=" + std::to_string(pic.width) + ",v=" + std::to_string(pic.height) +
             ",c=" + std::to_string(cols) + ",r=" + std::to_string(rows) + ",C=1,q=2,";
    }
    // Tells the terminal whether more chunks follow; it draws the picture once the chunk with m=0
    // arrives.
    out += more ? "m=1;" : "m=0;";
    out += data.substr(at, kChunk);
    out += "\x1b\\";
  }
  return out;
}

}  // namespace dk::picture
