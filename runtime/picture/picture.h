// A picture in memory: a grid of RGBA pixels, row by row from the top left.
// The programs that draw pictures on the terminal (the logos, the card
// photos) and the reports that print them share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dk::picture {

struct Rgba {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;
  bool operator==(const Rgba&) const = default;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;  // width * height entries

  Picture() = default;
  Picture(int w, int h, Rgba fill = {})
      : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
  // REQUIRES: 0 <= x < width, 0 <= y < height.
  Rgba& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  const Rgba& at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

}  // namespace dk::picture
