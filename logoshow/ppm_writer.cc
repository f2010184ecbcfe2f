/*
 * Writes a short text header, then three raw bytes a pixel.
 */
#include "logoshow/ppm_writer.h"

#include <fstream>

namespace dk::logo {

std::string WritePpm(const Picture& pic, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return path + ": cannot create";
  out << "P6\n" << pic.width << ' ' << pic.height << "\n255\n";
  for (const Rgba& c : pic.pixels) {
    const char rgb[3] = {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
    out.write(rgb, 3);
  }
  // Closing flushes buffered bytes, so a full disk may show only now, before the check below.
  out.close();
  if (!out) return path + ": write error";
  return "";
}

}  // namespace dk::logo
