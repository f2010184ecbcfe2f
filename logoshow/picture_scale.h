// Fitting a picture into the area of the screen.
#pragma once

#include "logoshow/picture.h"

namespace dk::logo {

// `src` scaled by one factor for both directions so that it is as large as
// fits into max_width x max_height, laid over black (the result is opaque).
// Shrinking averages the source pixels under each result pixel; growing
// repeats them. REQUIRES: src not empty, max_width and max_height >= 1.
Picture ScaleToFit(const Picture& src, int max_width, int max_height);

// `pic` placed in the middle of a black canvas of width x height (cut where
// it is larger).
Picture CentreOnBlack(const Picture& pic, int width, int height);

}  // namespace dk::logo
