/*
 * Chooses the size at which a picture fits an area and computes the pixels for it. Each result
 * pixel is the rounded average of a box of source pixels, laid over black first, and the boxes
 * come from integer division so that neighbours meet without gaps when shrinking. RowShrinker has
 * to place its boxes and round in the same way, so a change to either belongs in both.
 */
#include "runtime/picture/picture_scale.h"

#include <algorithm>
#include <cstdint>

#include "runtime/picture/terminal_colours.h"

namespace dk::picture {

Size FitSize(int width, int height, int max_width, int max_height) {
  // Compare max_width / width with max_height / height without rounding.
  const int64_t by_width = int64_t{max_width} * height;
  const int64_t by_height = int64_t{max_height} * width;
  int w = max_width;
  int h = max_height;
  if (by_width < by_height) {
    // The width is the tighter limit here. For 4000 x 3000 into 1600 x 1600, by_width is 4800000
    // and by_height 6400000, so the height is 4800000 / 4000 = 1200. A 65500 x 1 strip would round
    // to 0, which the lower bound lifts to 1.
    h = static_cast<int>(std::max<int64_t>(1, (by_width + width / 2) / width));
  } else {
    w = static_cast<int>(std::max<int64_t>(1, (by_height + height / 2) / height));
  }
  return {std::min(w, max_width), std::min(h, max_height)};
}

Picture ScaleToFit(const Picture& src, int max_width, int max_height) {
  const Size size = FitSize(src.width, src.height, max_width, max_height);
  return Resample(src, size.width, size.height);
}

Picture Resample(const Picture& src, int w, int h) {
  Picture out(w, h);
  for (int dy = 0; dy < h; ++dy) {
    const int y0 = static_cast<int>(int64_t{dy} * src.height / h);
    // Shrinking 5 rows to 2 gives the boxes 0-1 and 2-4. Growing 2 rows to 4 would leave some
    // boxes empty; taking at least one row repeats the source as 0, 0, 1, 1 and keeps n below from
    // being zero.
    const int y1 = std::max(y0 + 1, static_cast<int>(int64_t{dy + 1} * src.height / h));
    for (int dx = 0; dx < w; ++dx) {
      const int x0 = static_cast<int>(int64_t{dx} * src.width / w);
      const int x1 = std::max(x0 + 1, static_cast<int>(int64_t{dx + 1} * src.width / w));
      uint64_t r = 0, g = 0, b = 0;
      for (int y = y0; y < y1; ++y) {
        const Rgba* row = &src.at(0, y);
        for (int x = x0; x < x1; ++x) {
          // Most pictures are opaque: the colour as it is, without the
          // arithmetic of laying it over black.
          const Rgba c = row[x].a == 255 ? row[x] : OverBlack(row[x]);
          r += c.r;
          g += c.g;
          b += c.b;
        }
      }
      const uint64_t n = uint64_t(x1 - x0) * uint64_t(y1 - y0);
      out.at(dx, dy) = {static_cast<uint8_t>((r + n / 2) / n),
                        static_cast<uint8_t>((g + n / 2) / n),
                        static_cast<uint8_t>((b + n / 2) / n), 255};
    }
  }
  return out;
}

Picture CentreOnBlack(const Picture& pic, int width, int height) {
  Picture out(width, height, Rgba{0, 0, 0, 255});
  // Negative when the picture is wider than the canvas: 10 columns on 4 give -3, and the loop then
  // copies source columns 3 to 6.
  const int left = (width - pic.width) / 2;
  const int top = (height - pic.height) / 2;
  for (int y = std::max(0, top); y < std::min(height, top + pic.height); ++y) {
    for (int x = std::max(0, left); x < std::min(width, left + pic.width); ++x) {
      out.at(x, y) = pic.at(x - left, y - top);
    }
  }
  return out;
}

}  // namespace dk::picture
