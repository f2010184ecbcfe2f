// The JPEG half of picture_codec.h.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/picture/picture_codec.h"

namespace dk::picture {

// DecodePicture for bytes that begin as a JPEG file does.
DecodeResult DecodeJpeg(std::span<const uint8_t> bytes, int max_side);

}  // namespace dk::picture
