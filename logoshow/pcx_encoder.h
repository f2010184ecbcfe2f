// Writes pictures as PCX files (version 5, run-length encoded), in the three
// kinds the logo pictures use.
#pragma once

#include <cstdint>
#include <vector>

#include "logoshow/picture.h"

namespace dk::logo {

enum class PcxKind {
  k16Colour,   // 1 bit x 4 planes; each pixel becomes the nearest standard PC colour
  k256Colour,  // 8 bits x 1 plane; nearest colour of MakePalette256(), palette at the end
  k24Bit,      // 8 bits x 3 planes; alpha is dropped
};

// The bytes of a PCX file holding `pic`. Lines are padded to an even length;
// runs never cross a line. REQUIRES: 1 <= width, height <= 65535.
std::vector<uint8_t> EncodePcx(const Picture& pic, PcxKind kind);

}  // namespace dk::logo
