// PHOTOS.DAT and PHOTOJPG.DAT: the pictures of the cards and copies.
//
// PHOTOS.DAT holds one record per picture: the card or copy, the side, the
// original's name, size and SHA-256, and the sizes of the two copies kept
// of it, a display copy (at most 1600 pixels on its long side) and a
// thumbnail (at most 320), both JPEG. The JPEG bytes themselves are kept in
// PHOTOJPG.DAT as parts of at most kPhotoPartChars characters of base64
// text, so that the copies go wherever records go (exports, imports,
// backups, a database server) as any other text field does.
#pragma once

#include "data/record_decl.h"

namespace dk {

struct PhotosRecord {
  Long PHOTONUM;       // picture number, unique
  Long NAMENUM;        // the player (PLA:NAMENUM), so that deleting the player takes it
  Long UNIQUENUM;      // the card (CAR:UNIQUENUM)
  Long INVUNIQUE;      // the copy (INV:INVUNIQUE); 0 for a picture of the card
  String<1> SIDE;      // F front, B back
  String<60> ORGNAME;  // the original file's name, without its folder
  Long ORGBYTES;       // the original file's size in bytes
  Long ORGWIDTH;       // and in pixels
  Long ORGHEIGHT;
  String<64> SHA256;  // of the original file, in hexadecimal
  Short WIDTH;        // the display copy's size in pixels
  Short HEIGHT;
  Long DISPBYTES;  // and in bytes
  Short THUMBWIDTH;
  Short THUMBHEIGHT;
  Long THUMBBYTES;
  Long ADDED;  // day the picture was attached

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(PhotosRecord) == 173);
static_assert(offsetof(PhotosRecord, NAMENUM) == 4);
static_assert(offsetof(PhotosRecord, UNIQUENUM) == 8);
static_assert(offsetof(PhotosRecord, INVUNIQUE) == 12);
static_assert(offsetof(PhotosRecord, SIDE) == 16);
static_assert(offsetof(PhotosRecord, ORGNAME) == 17);
static_assert(offsetof(PhotosRecord, ORGBYTES) == 77);
static_assert(offsetof(PhotosRecord, ORGWIDTH) == 81);
static_assert(offsetof(PhotosRecord, ORGHEIGHT) == 85);
static_assert(offsetof(PhotosRecord, SHA256) == 89);
static_assert(offsetof(PhotosRecord, WIDTH) == 153);
static_assert(offsetof(PhotosRecord, HEIGHT) == 155);
static_assert(offsetof(PhotosRecord, DISPBYTES) == 157);
static_assert(offsetof(PhotosRecord, THUMBWIDTH) == 161);
static_assert(offsetof(PhotosRecord, THUMBHEIGHT) == 163);
static_assert(offsetof(PhotosRecord, THUMBBYTES) == 165);
static_assert(offsetof(PhotosRecord, ADDED) == 169);

inline constexpr FieldDecl kPhotosFields[] = {
    DK_FIELD(PhotosRecord, PHOTONUM),   DK_FIELD(PhotosRecord, NAMENUM),
    DK_FIELD(PhotosRecord, UNIQUENUM),  DK_FIELD(PhotosRecord, INVUNIQUE),
    DK_FIELD(PhotosRecord, SIDE),       DK_FIELD(PhotosRecord, ORGNAME),
    DK_FIELD(PhotosRecord, ORGBYTES),   DK_FIELD(PhotosRecord, ORGWIDTH),
    DK_FIELD(PhotosRecord, ORGHEIGHT),  DK_FIELD(PhotosRecord, SHA256),
    DK_FIELD(PhotosRecord, WIDTH),      DK_FIELD(PhotosRecord, HEIGHT),
    DK_FIELD(PhotosRecord, DISPBYTES),  DK_FIELD(PhotosRecord, THUMBWIDTH),
    DK_FIELD(PhotosRecord, THUMBHEIGHT), DK_FIELD(PhotosRecord, THUMBBYTES),
    DK_DATE(PhotosRecord, ADDED),
};

// All keys are kept current.
// clang-format off
inline constexpr KeyDecl kPhotosKeys[] = {
    // Numbering, and the parts of one picture.
    {.name = "PHO_NUM", .kind = KeyKind::kKey, .unique = true,
     .components = {"PHOTONUM"}, .length = 4},
    // One side of a card (copy 0) or of a copy: at most one picture each.
    {.name = "PHO_SIDE", .kind = KeyKind::kKey, .unique = true,
     .components = {"UNIQUENUM", "INVUNIQUE", "SIDE"}, .length = 9},
    // The pictures of a player's cards, of a card with its copies, of a copy.
    {.name = "PHO_NAME", .kind = KeyKind::kKey, .unique = false,
     .components = {"NAMENUM"}, .length = 4},
    {.name = "PHO_CARD", .kind = KeyKind::kKey, .unique = false,
     .components = {"UNIQUENUM"}, .length = 4},
    {.name = "PHO_COPY", .kind = KeyKind::kKey, .unique = false,
     .components = {"INVUNIQUE"}, .length = 4},
};
// clang-format on

inline constexpr FileDecl kPhotosDecl{
    .file_name = "PHOTOS.DAT",
    .prefix = "PHO",
    .label = "PHOTOS: ",
    .record_size = 173,
    .fields = kPhotosFields,
    .keys = kPhotosKeys,
    .memo = {},
};
constexpr const FileDecl& PhotosRecord::decl() { return kPhotosDecl; }

namespace PHO {
DK_KEY_REF(kPhotosDecl, kPhotosKeys, PHO_NUM);
DK_KEY_REF(kPhotosDecl, kPhotosKeys, PHO_SIDE);
DK_KEY_REF(kPhotosDecl, kPhotosKeys, PHO_NAME);
DK_KEY_REF(kPhotosDecl, kPhotosKeys, PHO_CARD);
DK_KEY_REF(kPhotosDecl, kPhotosKeys, PHO_COPY);
}  // namespace PHO

// Characters of base64 text in one part of PHOTOJPG.DAT.
inline constexpr int kPhotoPartChars = 48000;

struct PhotojpgRecord {
  Long PHOTONUM;   // the picture (PHO:PHOTONUM)
  Long NAMENUM;    // its player, card and copy, as PHOTOS.DAT holds them, so
  Long UNIQUENUM;  // that the cascading delete reaches the parts as it
  Long INVUNIQUE;  // reaches the pictures
  String<1> COPY;  // D the display copy, T the thumbnail
  Short PART;      // 1, 2, ... in the order the parts are joined
  String<kPhotoPartChars> DATA;  // base64 of the JPEG bytes

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(PhotojpgRecord) == 48019);
static_assert(offsetof(PhotojpgRecord, NAMENUM) == 4);
static_assert(offsetof(PhotojpgRecord, UNIQUENUM) == 8);
static_assert(offsetof(PhotojpgRecord, INVUNIQUE) == 12);
static_assert(offsetof(PhotojpgRecord, COPY) == 16);
static_assert(offsetof(PhotojpgRecord, PART) == 17);
static_assert(offsetof(PhotojpgRecord, DATA) == 19);

inline constexpr FieldDecl kPhotojpgFields[] = {
    DK_FIELD(PhotojpgRecord, PHOTONUM),  DK_FIELD(PhotojpgRecord, NAMENUM),
    DK_FIELD(PhotojpgRecord, UNIQUENUM), DK_FIELD(PhotojpgRecord, INVUNIQUE),
    DK_FIELD(PhotojpgRecord, COPY),      DK_FIELD(PhotojpgRecord, PART),
    DK_FIELD(PhotojpgRecord, DATA),
};

// clang-format off
inline constexpr KeyDecl kPhotojpgKeys[] = {
    // The parts of one copy of one picture, in order.
    {.name = "PHJ_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"PHOTONUM", "COPY", "PART"}, .length = 7},
    {.name = "PHJ_NAME", .kind = KeyKind::kKey, .unique = false,
     .components = {"NAMENUM"}, .length = 4},
    {.name = "PHJ_CARD", .kind = KeyKind::kKey, .unique = false,
     .components = {"UNIQUENUM"}, .length = 4},
    {.name = "PHJ_COPY", .kind = KeyKind::kKey, .unique = false,
     .components = {"INVUNIQUE"}, .length = 4},
};
// clang-format on

inline constexpr FileDecl kPhotojpgDecl{
    .file_name = "PHOTOJPG.DAT",
    .prefix = "PHJ",
    .label = "PHOTOJPG: ",
    .record_size = 48019,
    .fields = kPhotojpgFields,
    .keys = kPhotojpgKeys,
    .memo = {},
};
constexpr const FileDecl& PhotojpgRecord::decl() { return kPhotojpgDecl; }

namespace PHJ {
DK_KEY_REF(kPhotojpgDecl, kPhotojpgKeys, PHJ_KEY);
DK_KEY_REF(kPhotojpgDecl, kPhotojpgKeys, PHJ_NAME);
DK_KEY_REF(kPhotojpgDecl, kPhotojpgKeys, PHJ_CARD);
DK_KEY_REF(kPhotojpgDecl, kPhotojpgKeys, PHJ_COPY);
}  // namespace PHJ

}  // namespace dk
