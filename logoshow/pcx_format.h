// The layout of a PCX file, shared by the decoder and the encoder.
//
// A 128-byte header (little-endian 16-bit numbers), then the scan lines, each
// holding every plane in turn, bytes_per_line bytes per plane. Run-length
// encoding: a byte with its two top bits set is a count (low six bits) for
// the byte after it; any other byte stands for itself. 256-colour files end
// with a 0x0C byte and 768 palette bytes.
#pragma once

#include <cstddef>

#include "logoshow/picture.h"
#include "runtime/picture/terminal_colours.h"

namespace dk::logo::pcx {

inline constexpr size_t kHeaderSize = 128;
inline constexpr size_t kManufacturer = 0;
inline constexpr size_t kVersion = 1;
inline constexpr size_t kEncoding = 2;
inline constexpr size_t kBitsPerPixel = 3;
inline constexpr size_t kXMin = 4;
inline constexpr size_t kYMin = 6;
inline constexpr size_t kXMax = 8;
inline constexpr size_t kYMax = 10;
inline constexpr size_t kHDpi = 12;
inline constexpr size_t kVDpi = 14;
inline constexpr size_t kColourMap = 16;  // 16 entries of red, green, blue
inline constexpr size_t kPlanes = 65;
inline constexpr size_t kBytesPerLine = 66;
inline constexpr size_t kPaletteInfo = 68;  // 1 colour, 2 grey levels

inline constexpr unsigned char kManufacturerByte = 0x0A;
inline constexpr unsigned char kPaletteMarker = 0x0C;
inline constexpr int kRunMax = 63;

// The 16 standard PC colours, in the order of the text attributes.
using picture::kStandardColours;

}  // namespace dk::logo::pcx
