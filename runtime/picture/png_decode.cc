/*
 * Decodes a PNG through libpng into opaque pixels no larger than asked for. The header is read and
 * its size checked before pixel memory is set aside, then rows are shrunk as they arrive, or held
 * whole when the file is interlaced or needs no shrinking. The library reports errors by a long
 * jump, so state that must survive one lives in a single heap object, which the callbacks also
 * reach through the pointer given to the library.
 */
#include "runtime/picture/png_decode.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <optional>

#include "runtime/picture/picture_scale.h"
#include "runtime/picture/picture_shrink.h"
#include "runtime/picture/terminal_colours.h"

namespace dk::picture {
namespace {

// Largest chunk the library may allocate for (text, colour profiles): the
// image rows themselves are read through a row buffer of our own.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t{8} << 20;

// Everything one decoding needs, made before the library may jump out of
// it, so that a jump skips no destructor.
struct PngRead {
  std::span<const uint8_t> bytes;
  size_t at = 0;
  std::string error;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<Rgba> row;
  std::optional<RowShrinker> shrinker;
  Picture whole;
  // The library does nothing when png is still null, so this also serves when starting the decoder
  // failed.
  ~PngRead() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
  // The message is copied before the jump, since it may lie in a stack frame that the jump
  // abandons.
  read->error = message;
  png_longjmp(png, 1);
}

// Given to the library so that its default handler does not print warnings to stderr.
void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
  // Subtracting cannot wrap, because at never passes the size; adding count to at could overflow
  // for a huge count.
  if (read->bytes.size() - read->at < count) png_error(png, "the file ends too early");
  std::memcpy(out, read->bytes.data() + read->at, count);
  read->at += count;
}

DecodeResult Fail(std::string why) {
  DecodeResult r;
  r.error = std::move(why);
  return r;
}

// Reads the rows into read->shrinker or read->whole; false when the
// library reported an error (in read->error).
bool ReadRows(PngRead& read, int width, int height, Size want) {
  // Sets the jump target anew, so that errors from here on land in this function and come back as
  // false.
  if (setjmp(png_jmpbuf(read.png))) return false;
  const int passes = png_set_interlace_handling(read.png);
  png_read_update_info(read.png, read.info);
  // Rows are written straight into Rgba memory, so a row of any other length than four bytes per
  // pixel must be stopped before the first read.
  if (png_get_rowbytes(read.png, read.info) != size_t(width) * sizeof(Rgba))
    png_error(read.png, "unexpected row layout");
  // An interlaced file reports several passes, and no row is complete until the last of them, so
  // it cannot feed the shrinker.
  if (passes == 1 && (want.width < width || want.height < height)) {
    read.shrinker.emplace(width, height, want.width, want.height);
    read.row.resize(size_t(width));
    for (int y = 0; y < height; ++y) {
      png_read_row(read.png, reinterpret_cast<png_bytep>(read.row.data()), nullptr);
      read.shrinker->add_row(read.row.data());
    }
    return true;
  }
  read.whole = Picture(width, height);
  // Each pass fills in just its own pixels of a row, so the same row memory must be handed over
  // again every time.
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < height; ++y)
      png_read_row(read.png, reinterpret_cast<png_bytep>(&read.whole.at(0, y)), nullptr);
  }
  return true;
}

}  // namespace

DecodeResult DecodePng(std::span<const uint8_t> bytes, int max_side) {
  auto read = std::make_unique<PngRead>();
  read->bytes = bytes;
  read->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, read.get(), OnError, OnWarning);
  if (read->png == nullptr) return Fail("the PNG decoder could not start");
  read->info = png_create_info_struct(read->png);
  if (read->info == nullptr) return Fail("the PNG decoder could not start");
  png_set_read_fn(read->png, read.get(), ReadBytes);
  // A side beyond the limit makes png_read_info fail, which is reported as a damaged PNG through
  // the jump below.
  png_set_user_limits(read->png, kMaxPictureSide, kMaxPictureSide);
  png_set_chunk_malloc_max(read->png, kMaxChunkBytes);

  png_uint_32 width = 0, height = 0;
  int interlace = 0;
  if (setjmp(png_jmpbuf(read->png))) return Fail("damaged PNG: " + read->error);
  png_read_info(read->png, read->info);
  int depth = 0, colour = 0;
  png_get_IHDR(read->png, read->info, &width, &height, &depth, &colour, &interlace, nullptr,
               nullptr);
  // These four steps bring palette, grey, 16-bit and alpha-less files to one layout, 8-bit red,
  // green, blue and alpha, which is the layout of Rgba. Files without alpha get 0xFF, fully
  // opaque.
  png_set_expand(read->png);
  png_set_strip_16(read->png);
  png_set_gray_to_rgb(read->png);
  png_set_add_alpha(read->png, 0xFF, PNG_FILLER_AFTER);

  const int w = static_cast<int>(width), h = static_cast<int>(height);
  const int64_t pixels = int64_t{w} * h;
  // The product is taken in 64 bits. A 5000 x 5000 picture, 25 million pixels, passes when its
  // rows come in order but is refused when interlaced, where the bound is 16777216.
  if (pixels > kMaxPicturePixels ||
      (interlace != PNG_INTERLACE_NONE && pixels > kMaxInterlacedPixels))
    return Fail("a" + std::string(interlace != PNG_INTERLACE_NONE ? "n interlaced" : "") +
                " PNG of " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels is larger than this program takes");
  const Size want = (w > max_side || h > max_side) ? FitSize(w, h, max_side, max_side)
                                                   : Size{w, h};
  if (!ReadRows(*read, w, h, want)) return Fail("damaged PNG: " + read->error);

  DecodeResult r;
  r.source_width = w;
  r.source_height = h;
  if (read->shrinker) {
    r.picture = read->shrinker->take();
  } else if (want.width < w || want.height < h) {
    r.picture = Resample(read->whole, want.width, want.height);
  } else {
    // The shrinker and Resample lay pixels over black themselves; at unchanged size nothing has
    // done so yet.
    for (Rgba& c : read->whole.pixels) c = OverBlack(c);
    r.picture = std::move(read->whole);
  }
  return r;
}

}  // namespace dk::picture
