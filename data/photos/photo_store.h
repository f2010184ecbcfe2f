// The pictures of cards and copies as the collection keeps them: attaching
// a picture file (two JPEG copies of it written to PHOTOS.DAT and
// PHOTOJPG.DAT), reading a copy back, and removing a picture. The original
// file is read and never changed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/collection_files.h"
#include "runtime/record/status.h"

namespace dk {

// The longest side of the display copy and of the thumbnail, in pixels.
inline constexpr int kPhotoDisplaySide = 1600;
inline constexpr int kPhotoThumbnailSide = 320;

// Whose picture it is: a card, or one copy (inventory item) of it.
struct PhotoOwner {
  int32_t player = 0;  // PLA:NAMENUM
  int32_t card = 0;    // CAR:UNIQUENUM
  int32_t copy = 0;    // INV:INVUNIQUE; 0 for the card itself
};

// PHO:SIDE values.
inline constexpr char kPhotoFront = 'F';
inline constexpr char kPhotoBack = 'B';
// PHJ:COPY values.
inline constexpr char kDisplayCopy = 'D';
inline constexpr char kThumbnailCopy = 'T';

// The two copies of a picture made from its original's bytes.
struct PhotoCopies {
  std::vector<uint8_t> display;    // JPEG, at most kPhotoDisplaySide on its long side
  std::vector<uint8_t> thumbnail;  // JPEG, at most kPhotoThumbnailSide
  int display_width = 0, display_height = 0;
  int thumbnail_width = 0, thumbnail_height = 0;
  int source_width = 0, source_height = 0;
};

// Decodes a JPEG or PNG original, shrunk while decoding, and makes both
// copies. "" or what is wrong with the bytes.
std::string MakePhotoCopies(std::span<const uint8_t> original, PhotoCopies* copies);

// The SHA-256 of `bytes` in lower-case hexadecimal.
std::string Sha256Hex(std::span<const uint8_t> bytes);

// Attaches the picture file at `path` to `side` of the owner, in place of
// the picture that side had, dated `today` (a day number). Sets *photonum
// to the picture's number. "" on success; otherwise what went wrong,
// naming the file, and the collection holds what it held (a replaced
// picture stays).
std::string AttachPhoto(CollectionFiles& files, const PhotoOwner& owner, char side,
                        const std::string& path, int32_t today, int32_t* photonum);

// Reads the picture of `side` of the owner into files.PHO's buffer: 35 when
// there is none.
Status FindPhoto(CollectionFiles& files, const PhotoOwner& owner, char side);

// The JPEG bytes of one copy (kDisplayCopy, kThumbnailCopy) of picture
// `photonum`, joined from its parts. 35 when it has no parts; 91 when the
// parts are no base64 or do not add up to the size PHOTOS.DAT gives.
Status ReadPhotoCopy(CollectionFiles& files, int32_t photonum, char copy,
                     std::vector<uint8_t>* jpeg);

// Removes picture `photonum` with its parts, the parts first, so that a
// failure leaves no part without its picture. 35 when there is none.
Status RemovePhoto(CollectionFiles& files, int32_t photonum);

}  // namespace dk
