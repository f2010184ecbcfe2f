/*
 * Turns JPEG bytes into RGBA pictures and back through the TurboJPEG library. Decoding reads the
 * header first, checks the size before any pixels are allocated, lets the decoder do the coarse
 * part of a reduction and leaves the rest to RowShrinker. Failures come back as text in the
 * result's error field.
 */
#include "runtime/picture/jpeg_codec.h"

#include <turbojpeg.h>

#include <memory>

#include "runtime/picture/picture_scale.h"
#include "runtime/picture/picture_shrink.h"

namespace dk::picture {
namespace {

// The pixel array is cast straight to bytes below, with a row pitch of 0 meaning tightly packed
// rows of width x 4 bytes.
static_assert(sizeof(Rgba) == 4, "pixels are handed to the codec as RGBA bytes");

// tjDestroy takes compressor and decompressor handles alike, so one closer serves both, on every
// early return too.
struct HandleCloser {
  void operator()(void* h) const { tjDestroy(h); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

DecodeResult Fail(std::string why) {
  DecodeResult r;
  r.error = std::move(why);
  return r;
}

// The size the decoder's scaling gives nearest to `want` from above (the
// smallest scaled picture still at least as large), never larger than the
// picture itself.
Size ScaledSize(int width, int height, Size want) {
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  Size best{width, height};
  for (int i = 0; i < count; ++i) {
    const tjscalingfactor f = factors[i];
    // Factors above 1 would enlarge the picture.
    if (f.num > f.denom) continue;
    const Size s{TJSCALED(width, f), TJSCALED(height, f)};
    // For 4000 x 3000 and a wanted 800 x 600, 1/4 gives 1000 x 750 and is taken; 1/8 gives 500 x
    // 375, which is too small. The areas are compared in 64 bits so that the products cannot
    // overflow.
    if (s.width >= want.width && s.height >= want.height &&
        int64_t{s.width} * s.height < int64_t{best.width} * best.height)
      best = s;
  }
  return best;
}

}  // namespace

DecodeResult DecodeJpeg(std::span<const uint8_t> bytes, int max_side) {
  Handle handle(tjInitDecompress());
  if (!handle) return Fail("the JPEG decoder could not start");
  int width = 0, height = 0, subsampling = 0, colours = 0;
  // The library takes an unsigned long length and non-const bytes.
  auto* data = const_cast<unsigned char*>(bytes.data());
  const auto size = static_cast<unsigned long>(bytes.size());
  if (tjDecompressHeader3(handle.get(), data, size, &width, &height, &subsampling, &colours) != 0)
    return Fail(std::string("damaged JPEG: ") + tjGetErrorStr2(handle.get()));
  if (width < 1 || height < 1) return Fail("damaged JPEG: it gives no picture size");
  // The header alone can claim a huge picture, so both the sides and the area are limited before
  // memory is taken for it.
  if (width > kMaxPictureSide || height > kMaxPictureSide ||
      int64_t{width} * height > kMaxPicturePixels)
    return Fail("a JPEG of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is larger than this program takes");
  const Size want = (width > max_side || height > max_side)
                        ? FitSize(width, height, max_side, max_side)
                        : Size{width, height};
  const Size scaled = ScaledSize(width, height, want);
  Picture pic(scaled.width, scaled.height);
  // Stopping on warnings makes damaged data an error instead of a partly filled picture, and the
  // scan limit keeps a progressive file with a great many scans from taking very long.
  if (tjDecompress2(handle.get(), data, size, reinterpret_cast<unsigned char*>(pic.pixels.data()),
                    scaled.width, 0, scaled.height, TJPF_RGBA,
                    TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
    return Fail(std::string("damaged JPEG: ") + tjGetErrorStr2(handle.get()));
  DecodeResult r;
  r.source_width = width;
  r.source_height = height;
  // When the decoder's scaling hits the wanted size exactly, as for a picture that already fits,
  // no second pass is needed.
  if (scaled.width == want.width && scaled.height == want.height) {
    r.picture = std::move(pic);
    return r;
  }
  RowShrinker shrink(scaled.width, scaled.height, want.width, want.height);
  for (int y = 0; y < scaled.height; ++y) shrink.add_row(&pic.at(0, y));
  r.picture = shrink.take();
  return r;
}

EncodeResult EncodeJpeg(const Picture& pic, int quality) {
  EncodeResult r;
  Handle handle(tjInitCompress());
  if (!handle) {
    r.error = "the JPEG encoder could not start";
    return r;
  }
  // With a null pointer the library allocates the output itself, so it has to be released with
  // tjFree, after the bytes are copied and also on failure.
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  const int st = tjCompress2(handle.get(), reinterpret_cast<const unsigned char*>(pic.pixels.data()),
                             pic.width, 0, pic.height, TJPF_RGBA, &out, &out_size, TJSAMP_420,
                             quality, 0);
  if (st != 0) {
    r.error = std::string("the JPEG copy could not be made: ") + tjGetErrorStr2(handle.get());
  } else {
    r.bytes.assign(out, out + out_size);
  }
  tjFree(out);
  return r;
}

}  // namespace dk::picture
