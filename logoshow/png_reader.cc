/*
 * Loads a PNG through libpng's simplified interface, which reports failure by its return value.
 */
#include "logoshow/png_reader.h"

#include <png.h>

#include <cstring>

namespace dk::logo {

std::optional<Picture> ReadPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  Picture pic(static_cast<int>(image.width), static_cast<int>(image.height));
  // libpng writes four bytes a pixel straight into the vector, with stride 0 meaning rows without
  // gaps.
  static_assert(sizeof(Rgba) == 4);
  if (!png_image_finish_read(&image, nullptr, pic.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return pic;
}

}  // namespace dk::logo
