// Fitting a picture into an area: of the screen, of a page, of a stored copy.
#pragma once

#include "runtime/picture/picture.h"

namespace dk::picture {

struct Size {
  int width;
  int height;
};

// The largest size of the shape width x height that fits into
// max_width x max_height, never below one pixel either way.
// REQUIRES: all four >= 1.
Size FitSize(int width, int height, int max_width, int max_height);

// `src` scaled by one factor for both directions so that it is as large as
// fits into max_width x max_height, laid over black (the result is opaque).
// Shrinking averages the source pixels under each result pixel; growing
// repeats them. REQUIRES: src not empty, max_width and max_height >= 1.
Picture ScaleToFit(const Picture& src, int max_width, int max_height);

// `src` resampled to exactly width x height, over black, as ScaleToFit
// does. REQUIRES: src not empty, width and height >= 1.
Picture Resample(const Picture& src, int width, int height);

// `pic` placed in the middle of a black canvas of width x height (cut where
// it is larger).
Picture CentreOnBlack(const Picture& pic, int width, int height);

}  // namespace dk::picture
