/*
 * Turns a picture file into two JPEG copies and keeps them as base64 text, cut into numbered parts
 * in files.PHJ, under one describing record in files.PHO. Attaching decodes and encodes before it
 * touches either file. A taken side then keeps its number and has its parts replaced before its
 * record; a free side gets its record first, because the parts need the number add_numbered gives.
 * The functions that take a CollectionFiles share its buffers and positions, so a call overwrites
 * what an earlier one left there. Batches cover PHJ alone, and PHO is written outside them.
 */
#include "data/photos/photo_store.h"

#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>

#include "runtime/picture/picture_codec.h"
#include "runtime/picture/picture_scale.h"
#include "runtime/text/base64.h"
#include "runtime/text/regular_file.h"

namespace dk {
namespace {

constexpr int kDisplayQuality = 85;
constexpr int kThumbnailQuality = 80;

// The parts of one copy: its base64 text cut into kPhotoPartChars pieces.
std::vector<std::string_view> PartsOf(const std::string& text) {
  // The pieces are views into `text`, which must outlive them. A text of 2 * kPhotoPartChars + 1
  // characters gives three pieces, the last of one character; an empty text gives none.
  std::vector<std::string_view> parts;
  for (size_t at = 0; at < text.size(); at += kPhotoPartChars)
    parts.push_back(std::string_view(text).substr(at, kPhotoPartChars));
  return parts;
}

// Positions files.PHJ before the first part of `copy` of picture `photonum`.
Status SetToParts(CollectionFiles& files, int32_t photonum, char copy) {
  files.PHJ.clear();
  files.PHJ->PHOTONUM = photonum;
  files.PHJ->COPY = std::string_view(&copy, 1);
  // WriteParts numbers parts from 1, so 0 sorts before the first one and the next() that follows
  // lands on part 1.
  files.PHJ->PART = 0;
  return files.PHJ.set_from_buffer(PHJ::PHJ_KEY);
}

bool IsPartOf(CollectionFiles& files, int32_t photonum, std::string_view copy) {
  // An empty `copy` accepts either copy of the picture; ErasePartsOf asks that way.
  return files.PHJ->PHOTONUM.get() == photonum && (copy.empty() || files.PHJ->COPY == copy);
}

// Erases every part of picture `photonum`; inside the caller's batch.
Status ErasePartsOf(CollectionFiles& files, int32_t photonum) {
  // Each round looks for the picture's first remaining part afresh instead of reading on from an
  // erased record. The loop ends well when next() runs off the file or reaches another picture, so
  // a picture without parts is no error.
  for (;;) {
    // kDisplayCopy - 1 is 'C', which sorts before both 'D' and 'T', so the position is ahead of
    // the parts of both copies.
    Status st = SetToParts(files, photonum, kDisplayCopy - 1);
    if (st.ok()) st = files.PHJ.next();
    if (st.is(ErrorCode::kNotAvailable) || (st.ok() && !IsPartOf(files, photonum, "")))
      return Status::Ok();
    if (st.ok()) st = files.PHJ.erase();
    if (!st.ok()) return st;
  }
}

// Writes both copies of picture `photonum` in place of the parts it had,
// in one transaction.
Status WriteParts(CollectionFiles& files, int32_t photonum, const PhotoOwner& owner,
                  const PhotoCopies& copies) {
  Status st = files.PHJ.begin_batch();
  if (st.ok()) st = ErasePartsOf(files, photonum);
  // After a failure `st` stays set, and the remaining pieces of both copies are skipped.
  for (auto [copy, jpeg] : {std::pair{kDisplayCopy, &copies.display},
                            std::pair{kThumbnailCopy, &copies.thumbnail}}) {
    // The text needs a name of its own: the pieces below point into it until the last one is
    // added.
    const std::string text = Base64(*jpeg);
    // Numbering restarts for each copy, so the display copy and the thumbnail both begin at part
    // 1, as ReadPhotoCopy expects.
    int16_t part = 0;
    for (std::string_view piece : PartsOf(text)) {
      if (!st.ok()) break;
      files.PHJ.clear();
      files.PHJ->PHOTONUM = photonum;
      files.PHJ->NAMENUM = owner.player;
      files.PHJ->UNIQUENUM = owner.card;
      files.PHJ->INVUNIQUE = owner.copy;
      files.PHJ->COPY = std::string_view(&copy, 1);
      files.PHJ->PART = ++part;
      files.PHJ->DATA = piece;
      st = files.PHJ.add();
    }
  }
  if (!st.ok()) {
    files.PHJ.close();  // rolls the batch back
    return st;
  }
  return files.PHJ.end_batch();
}

// PHOTONUM is left alone here: a replaced record keeps the number it was found with, and a new one
// gets its number from add_numbered.
void FillRecord(PhotosRecord& r, const PhotoOwner& owner, char side, const std::string& path,
                std::span<const uint8_t> original, const PhotoCopies& copies, int32_t today) {
  r.NAMENUM = owner.player;
  r.UNIQUENUM = owner.card;
  r.INVUNIQUE = owner.copy;
  r.SIDE = std::string_view(&side, 1);
  r.ORGNAME = std::filesystem::path(path).filename().string();
  r.ORGBYTES = static_cast<int32_t>(original.size());
  r.ORGWIDTH = copies.source_width;
  r.ORGHEIGHT = copies.source_height;
  r.SHA256 = Sha256Hex(original);
  // The display sides are at most 1600 and the thumbnail's at most 320, so the narrowing to 16
  // bits loses nothing.
  r.WIDTH = static_cast<int16_t>(copies.display_width);
  r.HEIGHT = static_cast<int16_t>(copies.display_height);
  r.DISPBYTES = static_cast<int32_t>(copies.display.size());
  r.THUMBWIDTH = static_cast<int16_t>(copies.thumbnail_width);
  r.THUMBHEIGHT = static_cast<int16_t>(copies.thumbnail_height);
  r.THUMBBYTES = static_cast<int32_t>(copies.thumbnail.size());
  r.ADDED = today;
}

}  // namespace

std::string MakePhotoCopies(std::span<const uint8_t> original, PhotoCopies* copies) {
  picture::DecodeResult decoded = picture::DecodePicture(original, kPhotoDisplaySide);
  if (!decoded.ok()) return decoded.error;
  const picture::Picture& display = *decoded.picture;
  // The thumbnail is scaled from the display picture, not from the original: 3000 by 2000 becomes
  // 1600 by 1067, and that becomes 320 by 213. A picture of 60 by 40 is within both limits and
  // keeps its size in both copies.
  const picture::Picture thumbnail =
      (display.width > kPhotoThumbnailSide || display.height > kPhotoThumbnailSide)
          ? picture::ScaleToFit(display, kPhotoThumbnailSide, kPhotoThumbnailSide)
          : display;
  picture::EncodeResult display_jpeg = picture::EncodeJpeg(display, kDisplayQuality);
  if (!display_jpeg.error.empty()) return display_jpeg.error;
  picture::EncodeResult thumbnail_jpeg = picture::EncodeJpeg(thumbnail, kThumbnailQuality);
  if (!thumbnail_jpeg.error.empty()) return thumbnail_jpeg.error;
  // *copies is filled only after both encodings succeeded, so on an error the caller's value is
  // unchanged.
  copies->display = std::move(display_jpeg.bytes);
  copies->thumbnail = std::move(thumbnail_jpeg.bytes);
  copies->display_width = display.width;
  copies->display_height = display.height;
  copies->thumbnail_width = thumbnail.width;
  copies->thumbnail_height = thumbnail.height;
  copies->source_width = decoded.source_width;
  copies->source_height = decoded.source_height;
  return "";
}

std::string Sha256Hex(std::span<const uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    return "";
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High four bits first: the byte 0xBA gives 11 and 10, written "ba". The 32 bytes of a SHA-256
    // make 64 characters.
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

// The card, the copy and the side are set for the lookup; owner.player is not. Copy number 0 keeps
// the card's own pictures apart from those of its copies.
Status FindPhoto(CollectionFiles& files, const PhotoOwner& owner, char side) {
  files.PHO.clear();
  files.PHO->UNIQUENUM = owner.card;
  files.PHO->INVUNIQUE = owner.copy;
  files.PHO->SIDE = std::string_view(&side, 1);
  return files.PHO.get(PHO::PHO_SIDE);
}

std::string AttachPhoto(CollectionFiles& files, const PhotoOwner& owner, char side,
                        const std::string& path, int32_t today, int32_t* photonum) {
  std::string bytes, error;
  if (!ReadRegularFile(path, &bytes, &error, picture::kMaxPictureFileBytes))
    return path + ": " + error;
  const std::span<const uint8_t> original(reinterpret_cast<const uint8_t*>(bytes.data()),
                                          bytes.size());
  PhotoCopies copies;
  if (std::string e = MakePhotoCopies(original, &copies); !e.empty()) return path + ": " + e;

  auto failed = [&](const Status& st) {
    return path + ": the picture could not be stored: " + std::string(st.text());
  };
  Status found = FindPhoto(files, owner, side);
  // kNotFound only means that the side is free; any other failure ends the call before anything is
  // written.
  if (!found.ok() && !found.is(ErrorCode::kNotFound)) return failed(found);
  if (found.ok()) {
    // The side has a picture: its parts are replaced in one transaction,
    // then its record.
    const int32_t number = files.PHO->PHOTONUM.get();
    if (Status st = WriteParts(files, number, owner, copies); !st.ok()) return failed(st);
    // WriteParts worked on PHJ alone, so the PHO buffer still holds the record FindPhoto read,
    // with its number, and put() writes that one back.
    FillRecord(files.PHO.rec(), owner, side, path, original, copies, today);
    if (Status st = files.PHO.put(); !st.ok()) return failed(st);
    *photonum = number;
    return "";
  }
  files.PHO.clear();
  FillRecord(files.PHO.rec(), owner, side, path, original, copies, today);
  if (Status st = files.PHO.add_numbered(PHO::PHO_NUM); !st.ok()) return failed(st);
  const int32_t number = files.PHO->PHOTONUM.get();
  if (Status st = WriteParts(files, number, owner, copies); !st.ok()) {
    // No picture without its parts: the record goes again.
    if (files.PHO.get(PHO::PHO_NUM).ok()) (void)files.PHO.erase();
    // The caller gets the error of WriteParts, whether or not taking the record back worked.
    return failed(st);
  }
  *photonum = number;
  return "";
}

Status ReadPhotoCopy(CollectionFiles& files, int32_t photonum, char copy,
                     std::vector<uint8_t>* jpeg) {
  files.PHO.clear();
  files.PHO->PHOTONUM = photonum;
  if (Status st = files.PHO.get(PHO::PHO_NUM); !st.ok()) return st;
  const int32_t expected = copy == kDisplayCopy ? files.PHO->DISPBYTES.get()
                                                : files.PHO->THUMBBYTES.get();
  std::string text;
  Status st = SetToParts(files, photonum, copy);
  int16_t part = 0;
  while (st.ok() && (st = files.PHJ.next()).ok() &&
         IsPartOf(files, photonum, std::string_view(&copy, 1))) {
    // Parts must come as 1, 2, 3 without a gap: when 1 is followed by 3, the error names part 2.
    if (files.PHJ->PART.get() != ++part)
      return Status::Error(ErrorCode::kOtherLayout, "part " + std::to_string(part) +
                                                        " of picture " + std::to_string(photonum) +
                                                        " is missing");
    text += files.PHJ->DATA.text();
  }
  // kNotAvailable is the normal end when the wanted parts are the last in the file.
  if (!st.ok() && !st.is(ErrorCode::kNotAvailable)) return st;
  if (part == 0) return Status::Error(ErrorCode::kNotFound);
  std::optional<std::vector<uint8_t>> bytes = FromBase64(text);
  if (!bytes)
    return Status::Error(ErrorCode::kOtherLayout,
                         "the parts of picture " + std::to_string(photonum) + " are no base64");
  // The numbering cannot show that parts are missing at the end, such as the third of three; the
  // size in the record can.
  if (static_cast<int64_t>(bytes->size()) != expected)
    return Status::Error(ErrorCode::kOtherLayout,
                         "picture " + std::to_string(photonum) + " holds " +
                             std::to_string(bytes->size()) + " bytes, PHOTOS.DAT says " +
                             std::to_string(expected));
  *jpeg = std::move(*bytes);
  return Status::Ok();
}

Status RemovePhoto(CollectionFiles& files, int32_t photonum) {
  files.PHO.clear();
  files.PHO->PHOTONUM = photonum;
  if (Status st = files.PHO.get(PHO::PHO_NUM); !st.ok()) return st;
  Status st = files.PHJ.begin_batch();
  if (st.ok()) st = ErasePartsOf(files, photonum);
  if (!st.ok()) {
    files.PHJ.close();
    return st;
  }
  // The parts are gone for good before the record is touched. If erasing the record then fails,
  // the call can be repeated: it finds the record, no parts, and erases it.
  if (st = files.PHJ.end_batch(); !st.ok()) return st;
  if (st = files.PHO.get(PHO::PHO_NUM); !st.ok()) return st;
  return files.PHO.erase();
}

}  // namespace dk
