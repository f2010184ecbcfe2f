/*
 * Makes gradient pictures in memory, writes a picture as PNG through libpng's simplified API, and
 * measures how far two pictures are apart.
 */
#include "runtime/picture/test_pictures.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>

namespace dk::picture::testing {

Picture Ramps(int width, int height) {
  Picture pic(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The divisor is at least 1, so a side of one pixel works; with width 5, x = 2 gives 2 * 255
      // / 4 = 127.
      pic.at(x, y) = {static_cast<uint8_t>(x * 255 / std::max(1, width - 1)),
                      static_cast<uint8_t>(y * 255 / std::max(1, height - 1)),
                      static_cast<uint8_t>(128), 255};
    }
  }
  return pic;
}

std::vector<uint8_t> PngBytes(const Picture& pic) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pic.width);
  image.height = static_cast<png_uint_32>(pic.height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng just sets `size` to the room needed.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pic.pixels.data(), 0, nullptr))
    return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pic.pixels.data(), 0, nullptr))
    return {};
  // The second call set `size` to the bytes it wrote.
  out.resize(size);
  return out;
}

int MostDifference(const Picture& a, const Picture& b) {
  int most = 0;
  // Alpha is not compared.
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    most = std::max({most, std::abs(a.pixels[i].r - b.pixels[i].r),
                     std::abs(a.pixels[i].g - b.pixels[i].g),
                     std::abs(a.pixels[i].b - b.pixels[i].b)});
  }
  return most;
}

}  // namespace dk::picture::testing
