/*
 * Builds a whole PCX file in memory. EncodePcx fills in the header, then spreads each line of
 * pixels over its planes in a buffer and has PackPlane append them one after another. The
 * 256-colour kind ends with its palette, which has to come after all image data.
 */
#include "logoshow/pcx_encoder.h"

#include <array>

#include "logoshow/colour_tables.h"
#include "logoshow/pcx_format.h"

namespace dk::logo {
namespace {

// Overwrites two bytes that must already exist, low byte first.
void Put16(std::vector<uint8_t>& out, size_t at, int value) {
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Run-length encodes one plane of one line.
void PackPlane(const uint8_t* bytes, size_t count, std::vector<uint8_t>& out) {
  size_t i = 0;
  while (i < count) {
    size_t run = 1;
    while (i + run < count && run < pcx::kRunMax && bytes[i + run] == bytes[i]) ++run;
    // A lone byte below 0xC0 stands for itself, but 0xC3 must become 0xC1 0xC3 or it would read as
    // a count. Seventy zeros become 0xFF 0 and 0xC7 0, as a count has six bits.
    if (run > 1 || (bytes[i] & 0xC0) == 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
    out.push_back(bytes[i]);
    i += run;
  }
}

}  // namespace

std::vector<uint8_t> EncodePcx(const Picture& pic, PcxKind kind) {
  const int bits = kind == PcxKind::k16Colour ? 1 : 8;
  const int planes = kind == PcxKind::k256Colour ? 1 : (kind == PcxKind::k16Colour ? 4 : 3);
  // For 37 pixels this gives 5 bytes at 1 bit, padded to 6, and 37 at 8 bits, padded to 38.
  size_t bpl = (size_t(pic.width) * size_t(bits) + 7) / 8;
  bpl += bpl % 2;

  std::vector<uint8_t> out(pcx::kHeaderSize, 0);
  out[pcx::kManufacturer] = pcx::kManufacturerByte;
  out[pcx::kVersion] = 5;
  out[pcx::kEncoding] = 1;
  out[pcx::kBitsPerPixel] = static_cast<uint8_t>(bits);
  Put16(out, pcx::kXMax, pic.width - 1);
  Put16(out, pcx::kYMax, pic.height - 1);
  Put16(out, pcx::kHDpi, 72);
  Put16(out, pcx::kVDpi, 72);
  for (size_t i = 0; i < 16; ++i) {
    out[pcx::kColourMap + 3 * i] = pcx::kStandardColours[i].r;
    out[pcx::kColourMap + 3 * i + 1] = pcx::kStandardColours[i].g;
    out[pcx::kColourMap + 3 * i + 2] = pcx::kStandardColours[i].b;
  }
  out[pcx::kPlanes] = static_cast<uint8_t>(planes);
  Put16(out, pcx::kBytesPerLine, static_cast<int>(bpl));
  Put16(out, pcx::kPaletteInfo, 1);

  const std::array<Rgba, 256> palette = MakePalette256();
  std::vector<uint8_t> line(bpl * size_t(planes));
  for (int y = 0; y < pic.height; ++y) {
    // The 16-colour case only sets bits, so those of the line before must go; this also zeroes the
    // padding.
    std::fill(line.begin(), line.end(), uint8_t{0});
    for (int x = 0; x < pic.width; ++x) {
      const Rgba c = pic.at(x, y);
      const auto ux = size_t(x);
      switch (kind) {
        case PcxKind::k16Colour: {
          const int index = NearestColour(palette.data(), 0, 15, c);
          for (size_t p = 0; p < 4; ++p) {
            // Pixel 9 with index 14 (binary 1110) sets bit 0x40 of byte 1 in planes 1, 2 and 3.
            if (index & (1 << p)) line[p * bpl + ux / 8] |= static_cast<uint8_t>(0x80 >> (ux % 8));
          }
          break;
        }
        case PcxKind::k256Colour:
          line[ux] = static_cast<uint8_t>(NearestColour(palette.data(), 0, 255, c));
          break;
        case PcxKind::k24Bit:
          line[ux] = c.r;
          line[bpl + ux] = c.g;
          line[2 * bpl + ux] = c.b;
          break;
      }
    }
    for (size_t p = 0; p < size_t(planes); ++p) PackPlane(line.data() + p * bpl, bpl, out);
  }
  if (kind == PcxKind::k256Colour) {
    out.push_back(pcx::kPaletteMarker);
    for (const Rgba& c : palette) {
      out.push_back(c.r);
      out.push_back(c.g);
      out.push_back(c.b);
    }
  }
  return out;
}

}  // namespace dk::logo
