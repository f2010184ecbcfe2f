#include "logoshow/picture_scale.h"

namespace dk::logo {
namespace {

// The shape a picture was shown in on the screen it was made for.
picture::Size ScreenShape(int width, int height) {
  if (width == 640 && (height == 200 || height == 350)) return {8, 5};
  return {width, height};
}

}  // namespace

Picture ScaleToScreen(const Picture& src, int max_width, int max_height) {
  const picture::Size shape = ScreenShape(src.width, src.height);
  const picture::Size size = picture::FitSize(shape.width, shape.height, max_width, max_height);
  return Resample(src, size.width, size.height);
}

}  // namespace dk::logo
