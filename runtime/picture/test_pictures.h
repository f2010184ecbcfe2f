// Pictures made for tests: no image tool is needed to make the files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/picture/picture.h"

namespace dk::picture::testing {

// A picture of smooth colour ramps, left to right and top to bottom, so
// that a JPEG copy of it stays near it everywhere.
Picture Ramps(int width, int height);

// `pic` as a PNG file (8-bit RGBA, not interlaced); empty on failure.
std::vector<uint8_t> PngBytes(const Picture& pic);

// The largest difference of one colour channel between two pictures of
// one size.
int MostDifference(const Picture& a, const Picture& b);

}  // namespace dk::picture::testing
