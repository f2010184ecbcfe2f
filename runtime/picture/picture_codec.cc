/*
 * Tells a JPEG from a PNG by the leading bytes and hands the data to the matching decoder.
 * Anything else becomes an error, and a HEIF container is named as such so that the user knows to
 * convert it. Reading from a file loads the bytes first, goes through the same choice of decoder,
 * and puts the path before whatever error comes back.
 */
#include "runtime/picture/picture_codec.h"

#include <cstring>

#include "runtime/picture/jpeg_codec.h"
#include "runtime/picture/png_decode.h"
#include "runtime/text/regular_file.h"

namespace dk::picture {
namespace {

bool StartsWith(std::span<const uint8_t> bytes, std::string_view magic, size_t at = 0) {
  // The length is tested first, so memcmp never reads past the end of short or empty input.
  return bytes.size() >= at + magic.size() &&
         std::memcmp(bytes.data() + at, magic.data(), magic.size()) == 0;
}

// An ISO media file of the HEIF kind, as phones write them.
bool IsHeif(std::span<const uint8_t> bytes) {
  // The file opens with a four-byte box length that varies, so the type is looked for at offset 4
  // and the brand at offset 8.
  if (!StartsWith(bytes, "ftyp", 4)) return false;
  for (std::string_view brand : {"heic", "heix", "hevc", "mif1", "msf1", "avif"})
    if (StartsWith(bytes, brand, 8)) return true;
  return false;
}

}  // namespace

DecodeResult DecodePicture(std::span<const uint8_t> bytes, int max_side) {
  if (StartsWith(bytes, "\xFF\xD8\xFF")) return DecodeJpeg(bytes, max_side);
  if (StartsWith(bytes, "\x89PNG\r\n\x1A\n")) return DecodePng(bytes, max_side);
  DecodeResult r;
  r.error = IsHeif(bytes) ? "a HEIC picture, which this program does not read: save it from the "
                            "phone or its photo program as JPEG"
                          : "not a JPEG or PNG picture";
  return r;
}

DecodeResult ReadPictureFile(const std::string& path, int max_side) {
  std::string bytes, error;
  if (!ReadRegularFile(path, &bytes, &error, kMaxPictureFileBytes)) {
    DecodeResult r;
    r.error = path + ": " + error;
    return r;
  }
  DecodeResult r = DecodePicture(
      std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), max_side);
  if (!r.ok()) r.error = path + ": " + r.error;
  return r;
}

}  // namespace dk::picture
