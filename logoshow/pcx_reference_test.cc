#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "logoshow/pcx_decoder.h"
#include "logoshow/png_reader.h"

namespace dk::logo {
namespace {

namespace fs = std::filesystem;

// The folder of PCX files written by other programs, with their reference
// renderings in reference/; empty when the shared data is not there.
fs::path SharedPcxDir() {
  const char* root = std::getenv("DK_SHARED_DATA");
  if (root == nullptr) return {};
  fs::path dir = fs::path(root) / "pcx";
  return fs::is_directory(dir) ? dir : fs::path{};
}

struct ReferenceCase {
  const char* pcx;
  const char* png;
  bool compare_alpha;
};

// Every picture of the shared folder with its reference. For the 1-bit files
// and the CGA files the reference colours pixels from the header colour map
// as it stands (or black and white when there is none).
constexpr ReferenceCase kReferences[] = {
    {"pil184.pcx", "pil184.png", false},
    {"no-palette-monochrome.pcx", "no-palette-monochrome.png", false},
    {"CGA_BW.PCX", "CGA_BW.png", false},
    {"CGA_FSD.PCX", "CGA_FSD.png", false},
    {"CGA_TST1.PCX", "CGA_TST1.png", false},
    {"rose.pcx", "rose.png", false},
    {"16color.pcx", "16color.png", false},
    {"indexed4.pcx", "indexed4.png", false},
    {"ICONDOC.pcx", "ICONDOC.png", false},
    {"odd_stride.pcx", "odd_stride.png", false},
    {"ccbug_463951.pcx", "ccbug_463951.png", false},
    {"rgb-gimp-2.8.10.pcx", "rgb-gimp-2.8.10.png", false},
    {"input.pcx", "input.png", false},
    {"dice_rgba.pcx", "dice_rgba.png", true},
};

TEST(PcxDecoder, MatchesReferenceRenderingsPixelForPixel) {
  const fs::path dir = SharedPcxDir();
  if (dir.empty()) GTEST_SKIP() << "shared PCX samples not found (DK_SHARED_DATA/pcx)";
  for (const ReferenceCase& c : kReferences) {
    SCOPED_TRACE(c.pcx);
    const PcxResult got = ReadPcxFile((dir / c.pcx).string());
    ASSERT_TRUE(got.ok()) << got.error;
    const std::optional<Picture> want = ReadPng((dir / "reference" / c.png).string());
    ASSERT_TRUE(want.has_value()) << "cannot read the reference " << c.png;
    ASSERT_EQ(got.picture->width, want->width);
    ASSERT_EQ(got.picture->height, want->height);
    int differing = 0;
    std::string first;
    for (int y = 0; y < want->height; ++y) {
      for (int x = 0; x < want->width; ++x) {
        Rgba g = got.picture->at(x, y);
        Rgba w = want->at(x, y);
        if (!c.compare_alpha) g.a = w.a = 255;
        if (g == w) continue;
        if (differing++ == 0) {
          first = "at " + std::to_string(x) + "," + std::to_string(y) + " got " +
                  std::to_string(g.r) + "/" + std::to_string(g.g) + "/" + std::to_string(g.b) +
                  "/" + std::to_string(g.a) + " want " + std::to_string(w.r) + "/" +
                  std::to_string(w.g) + "/" + std::to_string(w.b) + "/" + std::to_string(w.a);
        }
      }
    }
    EXPECT_EQ(differing, 0) << "first difference " << first;
  }
}

TEST(PcxDecoder, RejectsTheMalformedFuzzerSample) {
  const fs::path dir = SharedPcxDir();
  if (dir.empty()) GTEST_SKIP() << "shared PCX samples not found (DK_SHARED_DATA/pcx)";
  const PcxResult got = ReadPcxFile((dir / "ossfuzz-4836216264589312.pcx").string());
  EXPECT_FALSE(got.ok());
  EXPECT_NE(got.error.find("encoding"), std::string::npos) << got.error;
}

}  // namespace
}  // namespace dk::logo
