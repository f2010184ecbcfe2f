// Fuzz target for the PCX decoder: any bytes must give a picture or an
// error, never a crash, a hang or a huge allocation. Built with clang's
// libFuzzer (see CMakeLists.txt).
#include <cstddef>
#include <cstdint>

#include "logoshow/pcx_decoder.h"
#include "logoshow/picture_scale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const dk::logo::PcxResult result = dk::logo::DecodePcx({data, size});
  if (result.ok()) {
    const dk::logo::Picture& pic = *result.picture;
    if (pic.pixels.size() != static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height))
      __builtin_trap();
    // What PICREAD does next with a decoded picture.
    (void)dk::logo::ScaleToScreen(pic, 80, 50);
  } else if (result.error.empty()) {
    __builtin_trap();  // a failure must say why
  }
  return 0;
}
