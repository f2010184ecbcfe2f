// Binary PPM (P6) output of a picture, for looking at what the decoder read.
#pragma once

#include <string>

#include "logoshow/picture.h"

namespace dk::logo {

// Writes `pic` to `path` as P6 with a maximum value of 255; alpha is left
// out. Returns an error text, or "" on success.
std::string WritePpm(const Picture& pic, const std::string& path);

}  // namespace dk::logo
