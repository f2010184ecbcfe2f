// Makes the fifteen logo pictures: for each logo and each video setting the
// file the logo display reads (PV3.PCX ... MT7.PCX).
//
//   make_logos FOLDER
//
// Settings 3 to 5 draw with character cells (80 x 50 pixels), so their
// pictures are 320 x 200; settings 6 and 7 show real pixels and get
// 640 x 400. Setting 3 gets 16 colours in 4 planes, 4 gets 256 colours, the
// others 24-bit colour.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "logoshow/logo_art.h"
#include "logoshow/logo_names.h"
#include "logoshow/pcx_encoder.h"
#include "logoshow/video_setting.h"

namespace {

dk::logo::PcxKind KindFor(int setting) {
  if (setting == 3) return dk::logo::PcxKind::k16Colour;
  if (setting == 4) return dk::logo::PcxKind::k256Colour;
  return dk::logo::PcxKind::k24Bit;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_logos FOLDER\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const dk::logo::LogoMember& logo : dk::logo::kLogos) {
    for (int setting = dk::logo::kFirstVideoSetting; setting <= dk::logo::kLastVideoSetting;
         ++setting) {
      const int width = setting <= 5 ? 320 : 640;
      const dk::logo::Picture pic = dk::logo::DrawLogo(logo.letters, width, width * 5 / 8);
      const std::vector<uint8_t> bytes = dk::logo::EncodePcx(pic, KindFor(setting));
      const std::filesystem::path path =
          dir / dk::logo::LogoFileName(logo, std::to_string(setting));
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
      out.close();
      if (!out) {
        std::fprintf(stderr, "make_logos: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  return 0;
}
