// Decoder for PCX raster files, versions 0 to 5.
//
// Reads 1 bit with 1 to 4 planes (monochrome, CGA high resolution, 8 and 16
// colours), 2 bits with 1 plane (CGA four colours), 4 bits with 1 plane
// (packed 16 colours), 8 bits with 1 plane (256 colours, palette at the end
// of the file), 8 bits with 3 planes (24-bit colour) and 8 bits with 4 planes
// (24-bit colour with alpha); run-length encoded or stored plain.
//
// Colours of the 1, 2 and 4 bit kinds come from the 16-colour map of the
// header, taken literally (CGA files included). Files that carry no colour
// map (versions 0 and 3, or a map that is all zeros) get the standard one:
// black and white for monochrome, the CGA colours black, cyan, magenta,
// white for four colours, and the 16 standard PC colours otherwise. An
// 8-bit file without the 256-colour block at its end is shown as grey levels.
//
// The decoder trusts nothing in the file: every size is checked against the
// bytes actually present before anything is allocated, so a damaged file
// gives an error, never a crash or a huge allocation.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "logoshow/picture.h"

namespace dk::logo {

struct PcxResult {
  std::optional<Picture> picture;  // set on success
  std::string error;               // on failure: what is wrong with the file
  bool ok() const { return picture.has_value(); }
};

// Largest width or height accepted; beyond it a file is refused as damaged.
inline constexpr int kMaxPcxSide = 16384;
// Largest picture accepted (128 MiB of pixels), whatever the file holds.
inline constexpr int64_t kMaxPcxPixels = int64_t{1} << 25;

// Decodes the bytes of a whole PCX file.
PcxResult DecodePcx(std::span<const uint8_t> file);

// Largest file ReadPcxFile reads.
inline constexpr uintmax_t kMaxPcxFileBytes = uintmax_t{64} << 20;

// Reads and decodes the PCX file at `path`. A missing or unreadable file, one
// that is not a regular file (a folder, a pipe) or one larger than
// kMaxPcxFileBytes gives an error naming it.
PcxResult ReadPcxFile(const std::string& path);

}  // namespace dk::logo
