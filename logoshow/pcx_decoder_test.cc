/*
 * Feeds DecodePcx and ReadPcxFile with files whose pixels can be worked out by hand. Accepted
 * layouts are made from Header, Join and SetMapEntry plus a few data bytes, while Pattern supplies
 * pictures that go through EncodePcx and back. Refusals come from damaged headers, shortened files
 * and unreadable paths, and must carry an error text. A picture is looked at only after ok() has
 * been asserted, since a failed result has none to check.
 */
#include "logoshow/pcx_decoder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "logoshow/colour_tables.h"
#include "logoshow/pcx_encoder.h"
#include "logoshow/pcx_format.h"
#include "runtime/testing/scratch_dir.h"

namespace dk::logo {
namespace {

using Bytes = std::vector<uint8_t>;

// A header for a small hand-made file.
Bytes Header(int version, int encoding, int bits, int planes, int width, int height,
             int bytes_per_line) {
  // Fields not set below stay zero, so the picture starts at xmin = ymin = 0 and the colour map is
  // black until SetMapEntry fills it.
  Bytes h(pcx::kHeaderSize, 0);
  h[pcx::kManufacturer] = pcx::kManufacturerByte;
  h[pcx::kVersion] = static_cast<uint8_t>(version);
  h[pcx::kEncoding] = static_cast<uint8_t>(encoding);
  h[pcx::kBitsPerPixel] = static_cast<uint8_t>(bits);
  // The header keeps the last column and line rather than the size, low byte first: a width of
  // 5000 is stored as 4999 = 0x1387, so 0x87 then 0x13.
  h[pcx::kXMax] = static_cast<uint8_t>((width - 1) & 0xFF);
  h[pcx::kXMax + 1] = static_cast<uint8_t>((width - 1) >> 8);
  h[pcx::kYMax] = static_cast<uint8_t>((height - 1) & 0xFF);
  h[pcx::kYMax + 1] = static_cast<uint8_t>((height - 1) >> 8);
  h[pcx::kPlanes] = static_cast<uint8_t>(planes);
  h[pcx::kBytesPerLine] = static_cast<uint8_t>(bytes_per_line & 0xFF);
  h[pcx::kBytesPerLine + 1] = static_cast<uint8_t>(bytes_per_line >> 8);
  return h;
}

// The map has no room for alpha, and the index must be below 16. Entry 7 lands in bytes 37 to 39.
void SetMapEntry(Bytes& file, int index, Rgba c) {
  file[pcx::kColourMap + 3 * size_t(index)] = c.r;
  file[pcx::kColourMap + 3 * size_t(index) + 1] = c.g;
  file[pcx::kColourMap + 3 * size_t(index) + 2] = c.b;
}

Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A picture whose colours the kind keeps exactly: palette colours for the
// indexed kinds, anything for 24-bit. Odd width, so lines are padded.
Picture Pattern(PcxKind kind) {
  const auto palette = MakePalette256();
  Picture pic(37, 5);
  for (int y = 0; y < pic.height; ++y) {
    for (int x = 0; x < pic.width; ++x) {
      // i reaches 36 * 7 + 4 * 13 = 304, so the indexed kinds reduce it with % and the 24-bit
      // bytes wrap in the cast, where 304 becomes 48.
      const int i = x * 7 + y * 13;
      switch (kind) {
        case PcxKind::k16Colour:
          pic.at(x, y) = palette[size_t(i % 16)];
          break;
        case PcxKind::k256Colour:
          pic.at(x, y) = palette[size_t(i % 256)];
          break;
        case PcxKind::k24Bit:
          // Both blue values have their two top bits set, so the encoder can store them only
          // behind a count byte.
          pic.at(x, y) = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                          static_cast<uint8_t>(x < 20 ? 200 : 0xC3)};
          break;
      }
    }
  }
  // A long run of one colour, longer than one run can hold.
  for (int x = 0; x < pic.width; ++x) pic.at(x, 2) = palette[9];
  return pic;
}

TEST(PcxDecoder, ReadsBackWhatTheEncoderWrote) {
  for (PcxKind kind : {PcxKind::k16Colour, PcxKind::k256Colour, PcxKind::k24Bit}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const Picture pic = Pattern(kind);
    const PcxResult got = DecodePcx(EncodePcx(pic, kind));
    ASSERT_TRUE(got.ok()) << got.error;
    EXPECT_EQ(got.picture->width, pic.width);
    EXPECT_EQ(got.picture->height, pic.height);
    EXPECT_TRUE(got.picture->pixels == pic.pixels);
  }
}

TEST(PcxDecoder, ReadsEachKindOfPixelLayout) {
  const Rgba c0{10, 20, 30, 255}, c1{40, 50, 60, 255}, c2{70, 80, 90, 255}, c3{100, 110, 120, 255};
  struct Case {
    const char* what;
    Bytes file;
    std::vector<Rgba> want;  // first line, left to right
  };
  Bytes cga =
      Join(Header(5, 1, 2, 1, 5, 1, 2), {0x1B, 0xC1, 0xC0});  // 00 01 10 11 | 11 (a run of one)
  // The high half of a byte is the left pixel: 0x01 gives indexes 0 and 1, 0x20 gives 2 and a
  // spare half.
  Bytes packed = Join(Header(5, 1, 4, 1, 3, 1, 2), {0x01, 0x20});
  // Each plane is one data byte and one padding byte. Read from the top bit, 0xA0 is 101 and 0x60
  // is 011 for pixels 0 to 2.
  Bytes planar = Join(Header(5, 1, 1, 3, 3, 1, 2), {0xA0, 0x00, 0x60, 0x00, 0x60, 0x00});
  for (Bytes* f : {&cga, &packed, &planar}) {
    SetMapEntry(*f, 0, c0);
    SetMapEntry(*f, 1, c1);
    SetMapEntry(*f, 2, c2);
    SetMapEntry(*f, 3, c3);
  }
  // The three planes combine to the indexes 1, 6 and 7, so the last two pixels take their colours
  // from these entries.
  SetMapEntry(planar, 6, c2);
  SetMapEntry(planar, 7, c3);
  // In the plain 8-bit case the fourth byte, 9, is padding and must not become a pixel. With 4
  // planes a padding byte follows each of the values 1 to 4.
  const Case cases[] = {
      {"2 bits, four pixels a byte", cga, {c0, c1, c2, c3, c3}},
      {"4 bits, two pixels a byte", packed, {c0, c1, c2}},
      // bit planes: pixel 0 = 1 (plane 0), pixel 1 = 2 + 4, pixel 2 = 1 + 2 + 4
      {"1 bit x 3 planes", planar, {c1, c2, c3}},
      {"8 bits, stored plain, grey without a palette",
       Join(Header(5, 0, 8, 1, 3, 1, 4), {0, 128, 255, 9}),
       {{0, 0, 0, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}}},
      {"8 bits x 4 planes keeps alpha",
       Join(Header(5, 1, 8, 4, 1, 1, 2), {1, 0, 2, 0, 3, 0, 4, 0}),
       {{1, 2, 3, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PcxResult got = DecodePcx(c.file);
    ASSERT_TRUE(got.ok()) << got.error;
    // This has to stop the test, because at() does not check its range and the loop below trusts
    // the width.
    ASSERT_EQ(got.picture->width, static_cast<int>(c.want.size()));
    for (size_t x = 0; x < c.want.size(); ++x)
      EXPECT_EQ(got.picture->at(static_cast<int>(x), 0), c.want[x]) << x;
  }
}

TEST(PcxDecoder, RunsMayCrossLineEndsAndOverlongRunsAreCut) {
  // 2 x 3, 8 bits, 2 bytes a line: one run of 5 covers two and a half
  // lines, the last run of 3 is longer than the one byte left.
  Bytes file = Join(Header(5, 1, 8, 1, 2, 3, 2), {0xC5, 7, 0xC3, 9});
  const PcxResult got = DecodePcx(file);
  ASSERT_TRUE(got.ok()) << got.error;
  // Without a palette a byte is its own grey level, so red alone shows it. Five 7s leave room for
  // one of the three 9s in the 6 bytes.
  const std::vector<int> want = {7, 7, 7, 7, 7, 9};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(got.picture->pixels[size_t(i)].r, want[size_t(i)]) << i;
}

// In the first file 0x40 starts with the bits 01, a black and a white pixel. In the second the
// high half of 0xE0 is index 14, and 0xC1 makes it a run of one because its top bits are set.
TEST(PcxDecoder, FilesWithoutAColourMapGetTheStandardColours) {
  // Version 3 carries no colour map: monochrome is black and white.
  const PcxResult mono = DecodePcx(Join(Header(3, 1, 1, 1, 2, 1, 2), {0x40, 0}));
  ASSERT_TRUE(mono.ok()) << mono.error;
  EXPECT_EQ(mono.picture->at(0, 0), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(mono.picture->at(1, 0), (Rgba{255, 255, 255, 255}));
  // 16 colours in version 5 with an all-zero map: index 14 is yellow.
  const PcxResult ega = DecodePcx(Join(Header(5, 1, 4, 1, 1, 1, 2), {0xC1, 0xE0, 0}));
  ASSERT_TRUE(ega.ok()) << ega.error;
  EXPECT_EQ(ega.picture->at(0, 0), pcx::kStandardColours[14]);
}

TEST(PcxDecoder, EveryTruncationOfAFileIsAnError) {
  const Bytes whole = EncodePcx(Pattern(PcxKind::k24Bit), PcxKind::k24Bit);
  ASSERT_TRUE(DecodePcx(whole).ok());
  // A 24-bit file ends with its image data, so each cut loses header or line bytes. The longest
  // cut drops just the padding byte of the last blue plane, and that must fail too.
  for (size_t n = 0; n < whole.size(); ++n) {
    const PcxResult got = DecodePcx(std::span(whole.data(), n));
    EXPECT_FALSE(got.ok()) << "cut to " << n << " bytes";
    EXPECT_FALSE(got.error.empty());
  }
}

TEST(PcxDecoder, DamagedHeadersAreRefused) {
  struct Case {
    const char* what;
    Bytes file;
    const char* error_part;
  };
  Bytes not_pcx = Join(Header(5, 1, 8, 1, 2, 1, 2), {1, 2});
  not_pcx[0] = 0x0B;
  Bytes negative_width = Join(Header(5, 1, 8, 1, 2, 1, 2), {1, 2});
  // The width comes to 1 - 9 + 1 = -7.
  negative_width[pcx::kXMin] = 9;  // xmin 9 > xmax 1
  // The error part shows which check refused the file. The far too long line comes with enough
  // data: 4000 * 60000 / 63 * 2 + 2 = 7619048 bytes are 3809524 runs of 63, or 240000012 bytes
  // unpacked, so it cannot be refused as truncated instead.
  const Case cases[] = {
      {"wrong first byte", not_pcx, "not a PCX"},
      {"version 1", Join(Header(1, 1, 8, 1, 2, 1, 2), {1, 2}), "version"},
      {"encoding 2", Join(Header(5, 2, 8, 1, 2, 1, 2), {1, 2}), "encoding"},
      {"3 bits", Join(Header(5, 1, 3, 1, 2, 1, 2), {1, 2}), "unsupported"},
      {"4 bits x 2 planes", Join(Header(5, 1, 4, 2, 2, 1, 2), {1, 2}), "unsupported"},
      {"line shorter than the width", Join(Header(5, 1, 8, 1, 9, 1, 2), {1, 2}), "line length"},
      // A few thousand lines of 60000 bytes claimed for a picture 2 pixels
      // wide: refused before the image data is unpacked.
      {"line far longer than the width",
       Join(Header(5, 1, 8, 1, 2, 4000, 60000), Bytes(4000 * 60000 / 63 * 2 + 2, 0xFF)),
       "line length"},
      {"width below 1", negative_width, "size"},
      // 5000 x 5000 x 3 planes claimed by a few bytes: refused before any allocation.
      {"huge size in a tiny file", Join(Header(5, 1, 8, 3, 5000, 5000, 5000), {0xFF, 0}),
       "truncated"},
      {"too wide", Join(Header(5, 1, 8, 1, 20000, 1, 20000), {0xFF, 0}), "size"},
      {"too many pixels", Join(Header(5, 1, 8, 1, 8000, 8000, 8000), {0xFF, 0}), "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PcxResult got = DecodePcx(c.file);
    EXPECT_FALSE(got.ok());
    EXPECT_NE(got.error.find(c.error_part), std::string::npos) << got.error;
  }
}

TEST(PcxDecoder, FilesThatCannotBeReadAreErrorsNamingThem) {
  const PcxResult missing = ReadPcxFile("/nonexistent/XX9.PCX");
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.error, "/nonexistent/XX9.PCX: No such file or directory");
  // A folder can be opened for reading, so an open that succeeds is not enough to accept a path.
  const PcxResult folder = ReadPcxFile("/tmp");
  EXPECT_FALSE(folder.ok());
  EXPECT_EQ(folder.error, "/tmp: not a regular file");
  // A FIFO is refused at once, without waiting for a writer.
  dk::testing::ScratchDir scratch;
  const std::string fifo = scratch.path() + "/PV3.PCX";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const PcxResult pipe = ReadPcxFile(fifo);
  EXPECT_FALSE(pipe.ok());
  EXPECT_EQ(pipe.error, fifo + ": not a regular file");
}

}  // namespace
}  // namespace dk::logo
