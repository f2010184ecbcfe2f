/*
 * Checks decoding, shrinking and refusal by building pictures in memory, encoding them and
 * comparing what comes back with the source or with a plain resample of it. Damaged input is made
 * from good files by cutting them short or by rewriting the size in their headers, so each case is
 * wrong in one known way. The row-by-row shrinker is also tested alone against the whole-picture
 * average, which it must equal exactly.
 */
#include "runtime/picture/picture_codec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <random>

#include "runtime/picture/picture_scale.h"
#include "runtime/picture/picture_shrink.h"
#include "runtime/picture/test_pictures.h"
#include "runtime/testing/scratch_dir.h"

namespace dk::picture {
namespace {

using testing::MostDifference;
using testing::PngBytes;
using testing::Ramps;

std::vector<uint8_t> JpegBytes(const Picture& pic, int quality = 90) {
  EncodeResult r = EncodeJpeg(pic, quality);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
  // function that has a result.
  EXPECT_EQ(r.error, "");
  return r.bytes;
}

TEST(PictureCodec, JpegAndPngComeBackAsTheyWereWritten) {
  const Picture pic = Ramps(64, 48);
  const DecodeResult jpeg = DecodePicture(JpegBytes(pic), 1600);
  ASSERT_TRUE(jpeg.ok()) << jpeg.error;
  EXPECT_EQ(jpeg.picture->width, 64);
  EXPECT_EQ(jpeg.picture->height, 48);
  EXPECT_LE(MostDifference(*jpeg.picture, pic), 12);  // JPEG loses a little

  const DecodeResult png = DecodePicture(PngBytes(pic), 1600);
  ASSERT_TRUE(png.ok()) << png.error;
  EXPECT_EQ(png.picture->pixels, pic.pixels);  // PNG loses nothing
}

TEST(PictureCodec, LargerPicturesAreShrunkToTheLongSideKeepingTheirShape) {
  const Picture pic = Ramps(4000, 3000);
  struct Case {
    const char* kind;
    std::vector<uint8_t> bytes;
  };
  // Both files are encoded once, outside the loop over sizes, since the source has 12 million
  // pixels.
  const Case cases[] = {{"JPEG", JpegBytes(pic)}, {"PNG", PngBytes(pic)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    for (int side : {1600, 320, 1000}) {
      const DecodeResult r = DecodePicture(c.bytes, side);
      ASSERT_TRUE(r.ok()) << r.error;
      EXPECT_EQ(r.source_width, 4000);
      EXPECT_EQ(r.source_height, 3000);
      EXPECT_EQ(r.picture->width, side);
      EXPECT_EQ(r.picture->height, side * 3 / 4);
      // The tolerance is needed for the JPEG, which loses detail in encoding and is partly shrunk
      // by its own decoder. For side 1600 the expected height is 1600 * 3 / 4 = 1200.
      EXPECT_LE(MostDifference(*r.picture, Resample(pic, side, side * 3 / 4)), 12) << side;
    }
  }
  // A picture already small enough keeps its size, portrait as landscape.
  const DecodeResult tall = DecodePicture(JpegBytes(Ramps(300, 500)), 1600);
  ASSERT_TRUE(tall.ok());
  EXPECT_EQ(tall.picture->width, 300);
  EXPECT_EQ(tall.picture->height, 500);
}

// Shrinking row by row gives what shrinking the whole picture gives.
TEST(RowShrinker, GivesWhatResampleGives) {
  std::mt19937 random(27);
  Picture src(97, 61);
  // Alpha is random too, so both ways of averaging must lay pixels over black alike.
  for (Rgba& c : src.pixels)
    c = {uint8_t(random()), uint8_t(random()), uint8_t(random()), uint8_t(random())};
  // The sizes cover no shrinking at all, uneven boxes, one pixel that averages everything, and 97
  // columns into 96, where just the last result column takes two.
  for (auto [w, h] : {std::pair{97, 61}, {40, 30}, {1, 1}, {96, 2}, {13, 60}}) {
    RowShrinker shrink(src.width, src.height, w, h);
    for (int y = 0; y < src.height; ++y) shrink.add_row(&src.at(0, y));
    EXPECT_EQ(shrink.take().pixels, Resample(src, w, h).pixels) << w << "x" << h;
  }
}

TEST(PictureCodec, TransparentPixelsAreLaidOverBlack) {
  Picture pic(2, 1, Rgba{255, 255, 255, 255});
  // White with alpha 0: if alpha were dropped instead of applied, this pixel would come back
  // white. The picture is below the limit, so the path that keeps the size is the one tested.
  pic.at(1, 0) = {255, 255, 255, 0};
  const DecodeResult r = DecodePicture(PngBytes(pic), 1600);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.picture->at(0, 0), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(r.picture->at(1, 0), (Rgba{0, 0, 0, 255}));
}

// The bytes of `jpeg` with the frame's size set to width x height.
std::vector<uint8_t> WithJpegSize(std::vector<uint8_t> jpeg, int width, int height) {
  // Starts after the two-byte start marker; the bound keeps the last byte written, i + 8, inside
  // the file.
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      // After the marker come two length bytes and one precision byte, so the height is at offset
      // 5 and the width at 7, high byte first.
      jpeg[i + 5] = uint8_t(height >> 8);
      jpeg[i + 6] = uint8_t(height);
      jpeg[i + 7] = uint8_t(width >> 8);
      jpeg[i + 8] = uint8_t(width);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

// The bytes of `png` with the header's size set to width x height, its
// checksum made right again so that only the size is wrong.
std::vector<uint8_t> WithPngSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
  // Eight signature bytes and four length bytes put the chunk type at 12, the width at 16 and the
  // height at 20.
  const size_t ihdr = 12;  // after the signature and the chunk length
  for (int i = 0; i < 4; ++i) {
    png[ihdr + 4 + size_t(i)] = uint8_t(width >> (24 - 8 * i));
    png[ihdr + 8 + size_t(i)] = uint8_t(height >> (24 - 8 * i));
  }
  // The checksum covers the four type bytes and the 13 data bytes, 17 in all, and is stored right
  // after them. Left stale, it would get the file refused for the checksum and not for its size.
  const uLong crc = crc32(0, png.data() + ihdr, 17);
  for (int i = 0; i < 4; ++i) png[ihdr + 17 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
  return png;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t keep) {
  bytes.resize(keep);
  return bytes;
}

std::vector<uint8_t> Text(std::string_view text) { return {text.begin(), text.end()}; }

TEST(PictureCodec, DamagedAndHostileBytesAreRefusedSayingWhy) {
  const std::vector<uint8_t> jpeg = JpegBytes(Ramps(320, 240));
  const std::vector<uint8_t> png = PngBytes(Ramps(320, 240));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string_view error;
  };
  // The sizes fall on different limits: 65535 is over the side limit of 65500, while 30000 x 30000
  // has sides in range but 900 million pixels. A PNG side of 100000 is refused inside the library,
  // hence "damaged PNG". The HEIC text passes its length of 12 because its leading zero bytes
  // would otherwise end the string.
  const Case cases[] = {
      {"truncated JPEG", Cut(jpeg, jpeg.size() * 3 / 5), "damaged JPEG"},
      {"JPEG header only", Cut(jpeg, 200), "damaged JPEG"},
      {"JPEG of 0 x 0", WithJpegSize(jpeg, 0, 0), "damaged JPEG"},
      {"JPEG of 65535 x 65535", WithJpegSize(jpeg, 65535, 65535), "65500 pixels"},
      {"JPEG of 30000 x 30000", WithJpegSize(jpeg, 30000, 30000), "larger than this program takes"},
      {"truncated PNG", Cut(png, png.size() / 2), "damaged PNG: the file ends too early"},
      {"PNG of 100000 x 10", WithPngSize(png, 100000, 10), "damaged PNG"},
      {"PNG of 20000 x 20000", WithPngSize(png, 20000, 20000), "larger than this program takes"},
      {"text", Text("1993 TOPPS #179"), "not a JPEG or PNG picture"},
      {"nothing", {}, "not a JPEG or PNG picture"},
      {"phone HEIC", Text(std::string("\0\0\0\x18" "ftypheic", 12)), "a HEIC picture"},
  };
  for (const Case& c : cases) {
    const DecodeResult r = DecodePicture(c.bytes, 1600);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
  }
}

TEST(PictureCodec, FileErrorsNameTheFile) {
  dk::testing::ScratchDir dir;
  const std::string path = dir.file("1993-T-179-front.jpg");
  {
    const std::vector<uint8_t> jpeg = JpegBytes(Ramps(320, 240));
    // The stream is a temporary, closed at the end of this statement, so the half file is written
    // before it is read back.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size() / 2));
  }
  const DecodeResult cut = ReadPictureFile(path, 1600);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(cut.error.rfind(path + ": damaged JPEG", 0), 0u) << cut.error;
  const DecodeResult missing = ReadPictureFile(dir.file("none.jpg"), 1600);
  EXPECT_EQ(missing.error.rfind(dir.file("none.jpg") + ": ", 0), 0u) << missing.error;
  const DecodeResult folder = ReadPictureFile(dir.path(), 1600);
  EXPECT_FALSE(folder.ok());
}

}  // namespace
}  // namespace dk::picture
