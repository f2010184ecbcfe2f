// Fitting a picture into the area of the screen.
#pragma once

#include "logoshow/picture.h"

namespace dk::logo {

// `src` scaled by one factor for both directions so that it is as large as
// fits into max_width x max_height, laid over black (the result is opaque).
// Shrinking averages the source pixels under each result pixel; growing
// repeats them. REQUIRES: src not empty, max_width and max_height >= 1.
Picture ScaleToFit(const Picture& src, int max_width, int max_height);

// Like ScaleToFit, but in the shape the picture had on the PC screen it was
// made for. The 640 x 200 (CGA high resolution) and 640 x 350 (EGA) modes
// have tall pixels: such a picture filled the whole screen, as 320 x 200 and
// the 80 x 25 text screen did, so it is shown at their shape, 8:5, instead
// of squashed. Every other picture keeps its own shape.
Picture ScaleToScreen(const Picture& src, int max_width, int max_height);

// `src` resampled to exactly width x height, over black, as ScaleToFit
// does. REQUIRES: src not empty, width and height >= 1.
Picture Resample(const Picture& src, int width, int height);

// `pic` placed in the middle of a black canvas of width x height (cut where
// it is larger).
Picture CentreOnBlack(const Picture& pic, int width, int height);

}  // namespace dk::logo
