#include "logoshow/picture_scale.h"

#include <gtest/gtest.h>

namespace dk::logo {
namespace {

TEST(PictureScale, FitsKeepingTheShape) {
  struct Case {
    int w, h, max_w, max_h, want_w, want_h;
  };
  const Case cases[] = {
      {320, 200, 80, 50, 80, 50},    // same shape
      {100, 100, 80, 50, 50, 50},    // limited by the height
      {10, 1, 80, 50, 80, 8},        // limited by the width
      {32, 32, 800, 480, 480, 480},  // grown
      {5000, 1, 80, 50, 80, 1},      // never below one pixel
  };
  for (const Case& c : cases) {
    const Picture out = ScaleToFit(Picture(c.w, c.h), c.max_w, c.max_h);
    EXPECT_EQ(out.width, c.want_w) << c.w << "x" << c.h;
    EXPECT_EQ(out.height, c.want_h) << c.w << "x" << c.h;
  }
}

// Pictures of the PC screen modes with tall pixels fill the screen as they
// did on it; every other picture keeps its shape.
TEST(PictureScale, ScreenModePicturesWithTallPixelsFillTheScreen) {
  struct Case {
    int w, h, max_w, max_h, want_w, want_h;
  };
  const Case cases[] = {
      {640, 200, 80, 50, 80, 50},      // CGA high resolution, not 80 x 25
      {640, 350, 80, 50, 80, 50},      // EGA, not 80 x 44
      {640, 200, 800, 480, 768, 480},  // at the shape 8:5 in a sixel area
      {320, 200, 80, 50, 80, 50},      // already that shape
      {640, 480, 80, 50, 67, 50},      // square pixels: its own shape
      {639, 200, 80, 50, 80, 25},      // not a screen mode
      {100, 100, 80, 50, 50, 50},      // nor this
  };
  for (const Case& c : cases) {
    const Picture out = ScaleToScreen(Picture(c.w, c.h), c.max_w, c.max_h);
    EXPECT_EQ(out.width, c.want_w) << c.w << "x" << c.h << " in " << c.max_w << "x" << c.max_h;
    EXPECT_EQ(out.height, c.want_h) << c.w << "x" << c.h << " in " << c.max_w << "x" << c.max_h;
  }
  // Stretched, not cut: the top half of a CGA picture is the top half shown.
  Picture cga(640, 200);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 640; ++x) cga.at(x, y) = {255, 255, 255, 255};
  const Picture out = ScaleToScreen(cga, 80, 50);
  EXPECT_EQ(out.at(40, 24), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(out.at(40, 25), (Rgba{0, 0, 0, 255}));
}

TEST(PictureScale, ShrinkingAveragesAndAlphaGoesOverBlack) {
  Picture src(4, 2);
  src.at(0, 0) = src.at(1, 1) = {255, 255, 255, 255};
  src.at(1, 0) = src.at(0, 1) = {0, 0, 0, 255};
  for (int y = 0; y < 2; ++y) src.at(2, y) = src.at(3, y) = {200, 100, 50, 0};  // transparent
  const Picture out = ScaleToFit(src, 2, 1);
  ASSERT_EQ(out.width, 2);
  EXPECT_EQ(out.at(0, 0), (Rgba{128, 128, 128, 255}));
  EXPECT_EQ(out.at(1, 0), (Rgba{0, 0, 0, 255}));
}

TEST(PictureScale, GrowingRepeatsPixels) {
  Picture src(2, 1);
  src.at(0, 0) = {1, 2, 3, 255};
  src.at(1, 0) = {4, 5, 6, 255};
  const Picture out = ScaleToFit(src, 4, 2);
  ASSERT_EQ(out.width, 4);
  ASSERT_EQ(out.height, 2);
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(out.at(0, y), src.at(0, 0));
    EXPECT_EQ(out.at(1, y), src.at(0, 0));
    EXPECT_EQ(out.at(2, y), src.at(1, 0));
    EXPECT_EQ(out.at(3, y), src.at(1, 0));
  }
}

TEST(PictureScale, CentresOnBlack) {
  const Rgba white{255, 255, 255, 255};
  const Picture out = CentreOnBlack(Picture(2, 1, white), 4, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool inside = y == 1 && (x == 1 || x == 2);
      EXPECT_EQ(out.at(x, y), (inside ? white : Rgba{0, 0, 0, 255})) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace dk::logo
