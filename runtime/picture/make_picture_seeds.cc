// Writes the seed pictures of the decoders' fuzz run into the folder named
// by its argument: a JPEG, a PNG, and a PNG larger than the fuzzer asks
// for, so that the shrinking path is reached too.
#include <cstdio>
#include <fstream>
#include <string>

#include "runtime/picture/picture_codec.h"
#include "runtime/picture/test_pictures.h"

namespace {

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return !bytes.empty() && out.good();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_picture_seeds FOLDER\n");
    return 2;
  }
  using namespace dk::picture;
  const std::string dir = argv[1];
  const bool ok = Write(dir + "/ramps.jpg", EncodeJpeg(testing::Ramps(48, 32), 75).bytes) &&
                  Write(dir + "/ramps.png", testing::PngBytes(testing::Ramps(24, 16))) &&
                  Write(dir + "/wide.png", testing::PngBytes(testing::Ramps(600, 3)));
  if (!ok) std::fprintf(stderr, "make_picture_seeds: cannot write the seeds into %s\n", argv[1]);
  return ok ? 0 : 1;
}
