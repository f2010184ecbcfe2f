// Fitting a logo into the area of the screen.
#pragma once

#include "logoshow/picture.h"
#include "runtime/picture/picture_scale.h"

namespace dk::logo {

using picture::CentreOnBlack;
using picture::Resample;
using picture::ScaleToFit;

// Like ScaleToFit, but in the shape the picture had on the PC screen it was
// made for. The 640 x 200 (CGA high resolution) and 640 x 350 (EGA) modes
// have tall pixels: such a picture filled the whole screen, as 320 x 200 and
// the 80 x 25 text screen did, so it is shown at their shape, 8:5, instead
// of squashed. Every other picture keeps its own shape.
Picture ScaleToScreen(const Picture& src, int max_width, int max_height);

}  // namespace dk::logo
