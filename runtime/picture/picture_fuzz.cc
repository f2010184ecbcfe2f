// Fuzz target for the picture decoders: any bytes must give a picture no
// larger than asked for, or an error, never a crash, a hang or a huge
// allocation. Built with clang's libFuzzer (see CMakeLists.txt).
#include <cstddef>
#include <cstdint>

#include "runtime/picture/picture_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const dk::picture::DecodeResult result = dk::picture::DecodePicture({data, size}, 400);
  if (result.ok()) {
    const dk::picture::Picture& pic = *result.picture;
    if (pic.width < 1 || pic.height < 1 || pic.width > 400 || pic.height > 400 ||
        pic.pixels.size() != static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height))
      __builtin_trap();
  } else if (result.error.empty()) {
    __builtin_trap();  // a failure must say why
  }
  return 0;
}
