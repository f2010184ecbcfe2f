// The PNG half of picture_codec.h.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/picture/picture_codec.h"

namespace dk::picture {

// DecodePicture for bytes that begin with the PNG signature.
DecodeResult DecodePng(std::span<const uint8_t> bytes, int max_side);

}  // namespace dk::picture
