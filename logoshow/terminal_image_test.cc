/*
 * Checks the three picture encoders and the palette search they rely on. Half-block output is
 * compared as exact text, since its form is simple. Sixel and kitty output is decoded again by the
 * small readers here, ReadSixel and FromBase64, and compared pixel by pixel with what the colour
 * functions give for the source. A change in how runs or passes are written can therefore pass, as
 * long as the picture survives and the few direct text checks hold.
 */
#include "logoshow/terminal_image.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "logoshow/colour_tables.h"

namespace dk::logo {
namespace {

const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kGrey{128, 128, 128, 255};

TEST(HalfBlockImage, UpperPixelIsForegroundLowerIsBackground) {
  // Two pixel rows make one text row, so a single cursor move is expected.
  Picture canvas(3, 2);
  canvas.at(0, 0) = canvas.at(1, 0) = kRed;
  canvas.at(0, 1) = canvas.at(1, 1) = kBlue;
  canvas.at(2, 0) = kGrey;
  canvas.at(2, 1) = kRed;
  // Colours are repeated only when they change.
  EXPECT_EQ(HalfBlockImage(canvas, CellColours::kTrue),
            "\x1b[1;1H\x1b[38;2;255;0;0;48;2;0;0;255m\u2580\u2580"
            "\x1b[38;2;128;128;128;48;2;255;0;0m\u2580\x1b[0m");
  // Pure red is nearest to PC colour 4 (ANSI 1), pure blue to PC 1 (ANSI 4),
  // mid grey to PC 7.
  EXPECT_EQ(HalfBlockImage(canvas, CellColours::k16),
            "\x1b[1;1H\x1b[31;44m\u2580\u2580\x1b[37;41m\u2580\x1b[0m");
  // Red is 16 + 36 * 5 = 196 and blue 16 + 5 = 21 in the colour cube. Grey 128 is step 12 of the
  // ramp, 8 + 12 * 10, hence 232 + 12 = 244.
  EXPECT_EQ(HalfBlockImage(canvas, CellColours::k256),
            "\x1b[1;1H\x1b[38;5;196;48;5;21m\u2580\u2580\x1b[38;5;244;48;5;196m\u2580\x1b[0m");
}

TEST(HalfBlockImage, EveryRowIsPositionedOnItsOwn) {
  const std::string out = HalfBlockImage(Picture(80, 50), CellColours::k16);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_NE(out.find("\x1b[" + std::to_string(row) + ";1H"), std::string::npos) << row;
  }
  // Fifty pixel rows fill 25 text rows, so a 26th must not appear.
  EXPECT_EQ(out.find("\x1b[26;1H"), std::string::npos);
}

// Compares 16 * 18 * 52 = 14976 colours. The indexes themselves must agree, so a tie between two
// equally near colours has to be settled the same way in both searches.
TEST(ColourTables, DirectNearestColourAgreesWithTheFullSearch) {
  const auto palette = MakePalette256();
  for (int r = 0; r < 256; r += 17) {
    for (int g = 0; g < 256; g += 15) {
      for (int b = 0; b < 256; b += 5) {
        const Rgba c{uint8_t(r), uint8_t(g), uint8_t(b), 255};
        ASSERT_EQ(NearestCubeOrGrey(c), NearestColour(palette.data(), 16, 255, c))
            << r << "," << g << "," << b;
      }
    }
  }
}

// Reads a sixel image back into palette indexes (-1 where nothing was drawn).
struct SixelImageRead {
  int width = 0, height = 0;
  std::vector<int> index;
  std::map<int, std::string> colours;  // "r;g;b" in percent
};

SixelImageRead ReadSixel(const std::string& s) {
  SixelImageRead img;
  // The first 'q' ends the introducer; parsing starts just after it.
  size_t i = s.find('q');
  EXPECT_EQ(s.rfind("\x1bP", 0), 0u);
  EXPECT_EQ(s.substr(s.size() - 2), "\x1b\\");
  ++i;
  // Reads digits and leaves i on the first character that is not one, so callers step over the
  // separators themselves.
  auto number = [&] {
    int n = 0;
    while (i < s.size() && isdigit(static_cast<unsigned char>(s[i]))) n = n * 10 + (s[i++] - '0');
    return n;
  };
  int x = 0, band = 0, colour = 0;
  // Stops before the two-byte terminator checked above.
  while (i < s.size() - 2) {
    const char c = s[i];
    if (c == '"') {
      ++i;
      // The first two numbers are the pixel aspect ratio and are skipped.
      number(), ++i, number(), ++i;
      img.width = number(), ++i;
      img.height = number();
      img.index.assign(size_t(img.width) * size_t(img.height), -1);
    } else if (c == '#') {
      ++i;
      colour = number();
      // "#196;2;100;0;0" defines a colour, while a plain "#196" only selects it.
      if (s[i] == ';') {
        ++i;
        number(), ++i;
        const size_t start = i;
        number(), ++i, number(), ++i, number();
        img.colours[colour] = s.substr(start, i - start);
      }
    } else if (c == '$') {
      x = 0, ++i;
    } else if (c == '-') {
      x = 0, ++band, ++i;
    } else {
      int repeat = 1;
      if (c == '!') ++i, repeat = number();
      // Undoes the '?' offset, leaving one bit for each of the six pixel rows.
      const int bits = s[i++] - '?';
      for (int k = 0; k < repeat; ++k, ++x) {
        for (int b = 0; b < 6; ++b) {
          const int y = band * 6 + b;
          // Clear bits leave the pixel alone, so colours drawn in earlier passes over the band are
          // kept.
          if ((bits >> b) & 1) img.index[size_t(y) * size_t(img.width) + size_t(x)] = colour;
        }
      }
    }
  }
  return img;
}

TEST(SixelImage, DecodesBackToTheNearestPaletteColours) {
  Picture pic(9, 8);  // two bands, the second one short
  for (int y = 0; y < pic.height; ++y) {
    // Grey and blue alternate by row in the same columns, so both bands need overlaid passes. The
    // red part is five wide, long enough to be folded into a repeat.
    for (int x = 0; x < pic.width; ++x) pic.at(x, y) = x < 5 ? kRed : (y % 2 ? kBlue : kGrey);
  }
  const std::string out = SixelImage(pic);
  const SixelImageRead img = ReadSixel(out);
  ASSERT_EQ(img.width, 9);
  ASSERT_EQ(img.height, 8);
  for (int y = 0; y < pic.height; ++y) {
    for (int x = 0; x < pic.width; ++x) {
      EXPECT_EQ(img.index[size_t(y) * 9 + size_t(x)], NearestCubeOrGrey(pic.at(x, y)))
          << x << "," << y;
    }
  }
  // Only the three colours used are defined, as percentages.
  ASSERT_EQ(img.colours.size(), 3u);
  EXPECT_EQ(img.colours.at(196), "100;0;0");
  EXPECT_NE(out.find("!5"), std::string::npos) << "repeats folded";
  // The last two bytes are the terminator, so the one before them ends the last band.
  EXPECT_NE(out.substr(out.size() - 3, 1), "-") << "no new line after the last band";
}

// Collects six bits per character and emits a byte whenever eight are there: two characters hold
// 12 bits, giving one byte and leaving 4 for the next. Padding ends the loop, and the leftover
// bits are dropped.
std::vector<uint8_t> FromBase64(const std::string& text) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<uint8_t> out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    acc = (acc << 6) | static_cast<uint32_t>(alphabet.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
    }
  }
  return out;
}

TEST(KittyImage, SendsTheRgbBytesInChunksWithThePlacementFirst) {
  Picture pic(50, 40);  // 6000 bytes: 8000 base64 characters, two chunks
  for (size_t i = 0; i < pic.pixels.size(); ++i) {
    // Every third pixel has alpha 0, so the test also covers the blending done before packing.
    pic.pixels[i] = {uint8_t(i), uint8_t(i / 7), uint8_t(i / 13), uint8_t(i % 3 ? 255 : 0)};
  }
  const std::string out = KittyImage(pic, 5, 2);
  std::vector<std::string> chunks;
  for (size_t at = 0; (at = out.find("\x1b_G", at)) != std::string::npos;) {
    const size_t end = out.find("\x1b\\", at);
    ASSERT_NE(end, std::string::npos);
    chunks.push_back(out.substr(at + 3, end - at - 3));
    // Resumes at the terminator, so the next search finds the following chunk.
    at = end;
  }
  ASSERT_EQ(chunks.size(), 2u);
  // rfind with position 0 can match only at the start, which makes it a prefix test.
  EXPECT_EQ(chunks[0].rfind("a=T,f=24,s=50,v=40,c=5,r=2,C=1,q=2,m=1;", 0), 0u)
      << chunks[0].substr(0, 60);
  EXPECT_EQ(chunks[1].rfind("m=0;", 0), 0u);
  std::string data;
  // The first ';' ends the keys, and base64 text contains none. Of the 8000 characters, 4096 come
  // from the first chunk and 3904 from the second.
  for (const std::string& c : chunks) data += c.substr(c.find(';') + 1);
  EXPECT_LE(chunks[0].size() - chunks[0].find(';') - 1, 4096u);
  const std::vector<uint8_t> rgb = FromBase64(data);
  ASSERT_EQ(rgb.size(), pic.pixels.size() * 3);
  for (size_t i = 0; i < pic.pixels.size(); ++i) {
    const Rgba want = OverBlack(pic.pixels[i]);
    ASSERT_EQ(rgb[3 * i], want.r) << i;
    ASSERT_EQ(rgb[3 * i + 1], want.g) << i;
    ASSERT_EQ(rgb[3 * i + 2], want.b) << i;
  }
}

}  // namespace
}  // namespace dk::logo
