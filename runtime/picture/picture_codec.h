// Reading pictures from outside (JPEG and PNG files, a phone's or a
// scanner's) and writing JPEG copies of them.
//
// The decoders trust nothing in the bytes: width, height and the number of
// pixels are checked against fixed bounds before anything is allocated, and
// a picture larger than asked for is shrunk while it is decoded (a JPEG by
// the decoder's own scaling, a PNG row by row), so a 50-megapixel picture
// is never held whole. What does not decode, a truncated file included,
// gives the reason and no picture.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/picture/picture.h"

namespace dk::picture {

// Largest width or height accepted.
inline constexpr int kMaxPictureSide = 65500;
// Largest picture accepted, in pixels (268 megapixels), however small it is
// decoded.
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 28;
// An interlaced PNG comes in passes over the whole picture, so it cannot be
// shrunk row by row; it is held whole, and accepted up to this size.
inline constexpr int64_t kMaxInterlacedPixels = int64_t{1} << 24;
// Largest picture file read.
inline constexpr uintmax_t kMaxPictureFileBytes = uintmax_t{256} << 20;

struct DecodeResult {
  std::optional<Picture> picture;  // set on success; opaque
  int source_width = 0;            // the picture's own size
  int source_height = 0;
  std::string error;  // on failure: what is wrong with the bytes
  bool ok() const { return picture.has_value(); }
};

// The picture in `bytes`, a JPEG or a PNG (told by its first bytes),
// shrunk keeping its proportions so that neither side is longer than
// `max_side`; a smaller picture keeps its size. Transparent pixels are laid
// over black. REQUIRES: max_side >= 1.
DecodeResult DecodePicture(std::span<const uint8_t> bytes, int max_side);

// Reads the picture file at `path` as DecodePicture does. A file that is
// missing, not a regular file or larger than kMaxPictureFileBytes is
// refused; every error begins with the path.
DecodeResult ReadPictureFile(const std::string& path, int max_side);

struct EncodeResult {
  std::vector<uint8_t> bytes;  // the JPEG file; empty on failure
  std::string error;
};

// `pic` as a baseline JPEG of `quality` (1 to 100), colours subsampled
// 4:2:0. REQUIRES: pic not empty.
EncodeResult EncodeJpeg(const Picture& pic, int quality);

}  // namespace dk::picture
