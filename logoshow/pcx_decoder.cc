#include "logoshow/pcx_decoder.h"

#include <array>
#include <vector>

#include "logoshow/pcx_format.h"
#include "runtime/text/regular_file.h"

namespace dk::logo {
namespace {

using Palette = std::array<Rgba, 256>;

PcxResult Fail(std::string why) { return PcxResult{std::nullopt, std::move(why)}; }

uint16_t Le16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// The fields of the 128-byte header that decoding needs.
// More padding at a line's end than any encoder writes.
constexpr size_t kMaxLinePadding = 16;

struct Header {
  int version = 0;
  int encoding = 0;
  int bits = 0;
  int planes = 0;
  int width = 0;
  int height = 0;
  size_t bytes_per_line = 0;
  std::array<Rgba, 16> colour_map{};
  bool colour_map_given = false;
};

Header ParseHeader(std::span<const uint8_t> f) {
  Header h;
  h.version = f[pcx::kVersion];
  h.encoding = f[pcx::kEncoding];
  h.bits = f[pcx::kBitsPerPixel];
  h.planes = f[pcx::kPlanes];
  h.width = Le16(f, pcx::kXMax) - Le16(f, pcx::kXMin) + 1;
  h.height = Le16(f, pcx::kYMax) - Le16(f, pcx::kYMin) + 1;
  h.bytes_per_line = Le16(f, pcx::kBytesPerLine);
  bool all_zero = true;
  for (size_t i = 0; i < 16; ++i) {
    const size_t at = pcx::kColourMap + 3 * i;
    h.colour_map[i] = {f[at], f[at + 1], f[at + 2], 255};
    all_zero = all_zero && f[at] == 0 && f[at + 1] == 0 && f[at + 2] == 0;
  }
  h.colour_map_given = h.version != 0 && h.version != 3 && !all_zero;
  return h;
}

bool KindSupported(const Header& h) {
  if (h.bits == 1) return h.planes >= 1 && h.planes <= 4;
  if (h.bits == 2 || h.bits == 4) return h.planes == 1;
  if (h.bits == 8) return h.planes == 1 || h.planes == 3 || h.planes == 4;
  return false;
}

Palette SmallPalette(const Header& h) {
  Palette p{};
  if (h.colour_map_given) {
    std::copy(h.colour_map.begin(), h.colour_map.end(), p.begin());
  } else if (h.bits == 1 && h.planes == 1) {
    p[0] = {0, 0, 0, 255};
    p[1] = {255, 255, 255, 255};
  } else if (h.bits == 2) {
    p[0] = {0, 0, 0, 255};
    p[1] = {0, 255, 255, 255};
    p[2] = {255, 0, 255, 255};
    p[3] = {255, 255, 255, 255};
  } else {
    std::copy(pcx::kStandardColours.begin(), pcx::kStandardColours.end(), p.begin());
  }
  return p;
}

// The 256-colour block: a 0x0C byte and 768 colour bytes ending the file.
// Some writers leave bytes between the image data and the block, so it is
// looked for only at the end.
Palette LargePalette(std::span<const uint8_t> f) {
  Palette p{};
  const size_t block = 1 + 3 * 256;
  if (f.size() >= pcx::kHeaderSize + block && f[f.size() - block] == pcx::kPaletteMarker) {
    const size_t start = f.size() - block + 1;
    for (size_t i = 0; i < 256; ++i)
      p[i] = {f[start + 3 * i], f[start + 3 * i + 1], f[start + 3 * i + 2], 255};
  } else {
    for (size_t i = 0; i < 256; ++i) {
      const auto v = static_cast<uint8_t>(i);
      p[i] = {v, v, v, 255};
    }
  }
  return p;
}

// Expands the image data into `out` (exactly out.size() bytes). Runs may
// cross line ends; a run reaching past the last line is cut. Returns false
// when the data ends before `out` is full.
bool Unpack(std::span<const uint8_t> data, bool run_length, std::vector<uint8_t>& out) {
  if (!run_length) {
    if (data.size() < out.size()) return false;
    std::copy(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(out.size()), out.begin());
    return true;
  }
  size_t in = 0;
  size_t filled = 0;
  while (filled < out.size()) {
    if (in >= data.size()) return false;
    const uint8_t b = data[in++];
    size_t count = 1;
    uint8_t value = b;
    if ((b & 0xC0) == 0xC0) {
      if (in >= data.size()) return false;
      count = b & 0x3F;
      value = data[in++];
    }
    count = std::min(count, out.size() - filled);
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(filled), count, value);
    filled += count;
  }
  return true;
}

// The colour of pixel x of one scan line (all planes of the line, each
// bytes_per_line long).
Rgba PixelOf(const Header& h, const Palette& pal, const uint8_t* line, int x) {
  const size_t bpl = h.bytes_per_line;
  const auto ux = static_cast<size_t>(x);
  switch (h.bits) {
    case 1: {
      unsigned index = 0;
      for (int p = 0; p < h.planes; ++p) {
        const unsigned bit = (line[size_t(p) * bpl + ux / 8] >> (7 - ux % 8)) & 1u;
        index |= bit << p;
      }
      return pal[index];
    }
    case 2:
      return pal[(line[ux / 4] >> (6 - 2 * (ux % 4))) & 3u];
    case 4:
      return pal[(line[ux / 2] >> (ux % 2 == 0 ? 4 : 0)) & 15u];
    default:
      if (h.planes == 1) return pal[line[ux]];
      return {line[ux], line[bpl + ux], line[2 * bpl + ux],
              h.planes == 4 ? line[3 * bpl + ux] : uint8_t{255}};
  }
}

}  // namespace

PcxResult DecodePcx(std::span<const uint8_t> file) {
  if (file.size() < pcx::kHeaderSize) return Fail("shorter than a PCX header");
  if (file[pcx::kManufacturer] != pcx::kManufacturerByte) return Fail("not a PCX file");
  const Header h = ParseHeader(file);
  if (h.version > 5 || h.version == 1)
    return Fail("unknown PCX version " + std::to_string(h.version));
  if (h.encoding > 1) return Fail("unknown PCX encoding " + std::to_string(h.encoding));
  if (!KindSupported(h)) {
    return Fail("unsupported kind: " + std::to_string(h.bits) + " bits x " +
                std::to_string(h.planes) + " planes");
  }
  if (h.width <= 0 || h.height <= 0 || h.width > kMaxPcxSide || h.height > kMaxPcxSide) {
    return Fail("damaged picture size");
  }
  if (int64_t{h.width} * h.height > kMaxPcxPixels) return Fail("picture too large");
  if (h.bytes_per_line * 8 < size_t(h.width) * size_t(h.bits)) return Fail("damaged line length");
  // Lines are padded to an even length at most; a line length far beyond
  // the width would make a small picture claim gigabytes of image data.
  const size_t shortest_line = (size_t(h.width) * size_t(h.bits) + 7) / 8;
  if (h.bytes_per_line > shortest_line + kMaxLinePadding) return Fail("damaged line length");

  const auto data = file.subspan(pcx::kHeaderSize);
  const size_t line_bytes = h.bytes_per_line * size_t(h.planes);
  const size_t needed = line_bytes * size_t(h.height);
  // One run of two bytes yields at most 63 bytes, so more than that cannot be
  // in the file: refuse before allocating.
  const size_t most = h.encoding == 1 ? data.size() / 2 * 63 + data.size() % 2 : data.size();
  if (needed > most) return Fail("truncated image data");
  std::vector<uint8_t> raw(needed);
  if (!Unpack(data, h.encoding == 1, raw)) return Fail("truncated image data");

  const Palette pal = (h.bits == 8 && h.planes == 1) ? LargePalette(file) : SmallPalette(h);
  Picture pic(h.width, h.height);
  for (int y = 0; y < h.height; ++y) {
    const uint8_t* line = raw.data() + size_t(y) * line_bytes;
    for (int x = 0; x < h.width; ++x) pic.at(x, y) = PixelOf(h, pal, line, x);
  }
  return PcxResult{std::move(pic), {}};
}

PcxResult ReadPcxFile(const std::string& path) {
  // One open that never waits, then the checks on what was opened: a FIFO
  // or a folder put at the name between a check and the open cannot hang.
  std::string bytes, error;
  if (!ReadRegularFile(path, &bytes, &error, kMaxPcxFileBytes)) return Fail(path + ": " + error);
  PcxResult r = DecodePcx(
      std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  if (!r.ok()) r.error = path + ": " + r.error;
  return r;
}

}  // namespace dk::logo
