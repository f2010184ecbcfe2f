// VALHIST.DAT: the dated value points of the collection's cards and copies,
// one record per point. A copy's points tell what it was worth on any day
// before; a point with INVUNIQUE 0 speaks for every copy of the card.
#pragma once

#include "data/record_decl.h"

namespace dk {

struct ValhistRecord {
  Long NAMENUM;          // the player, so that deleting the player takes the points
  Long UNIQUENUM;        // the card (CAR:UNIQUENUM)
  Long INVUNIQUE;        // the copy (INV:INVUNIQUE); 0 for a point of the whole card
  Long DATE;             // day of the value
  Decimal<7, 2> AMOUNT;  // value of a mint copy, as MVA:CURVAL, or a sale's price per card
  String<1> BASIS;       // M a market value entered, S a sale of ours, I imported
  String<30> SOURCE;     // who says so: MVA:ACCORDINGTO, the buyer, an import's source
  Long QTY;              // copies the point was taken for

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(ValhistRecord) == 56);
static_assert(offsetof(ValhistRecord, NAMENUM) == 0);
static_assert(offsetof(ValhistRecord, UNIQUENUM) == 4);
static_assert(offsetof(ValhistRecord, INVUNIQUE) == 8);
static_assert(offsetof(ValhistRecord, DATE) == 12);
static_assert(offsetof(ValhistRecord, AMOUNT) == 16);
static_assert(offsetof(ValhistRecord, BASIS) == 21);
static_assert(offsetof(ValhistRecord, SOURCE) == 22);
static_assert(offsetof(ValhistRecord, QTY) == 52);

inline constexpr FieldDecl kValhistFields[] = {
    DK_FIELD(ValhistRecord, NAMENUM), DK_FIELD(ValhistRecord, UNIQUENUM),
    DK_FIELD(ValhistRecord, INVUNIQUE), DK_DATE(ValhistRecord, DATE),
    DK_FIELD(ValhistRecord, AMOUNT),  DK_FIELD(ValhistRecord, BASIS),
    DK_FIELD(ValhistRecord, SOURCE),  DK_FIELD(ValhistRecord, QTY),
};

// All four keys are kept current.
// clang-format off
inline constexpr KeyDecl kValhistKeys[] = {
    // The points of one copy in date order.
    {.name = "VAL_COPY", .kind = KeyKind::kKey, .unique = false,
     .components = {"INVUNIQUE", "DATE"}, .length = 8},
    // The points of one card, card-wide and of its copies, in date order.
    {.name = "VAL_CARD", .kind = KeyKind::kKey, .unique = false,
     .components = {"UNIQUENUM", "DATE"}, .length = 8},
    // Every point in date order.
    {.name = "VAL_DATE", .kind = KeyKind::kKey, .unique = false,
     .components = {"DATE"}, .length = 4},
    // The points of one player's cards.
    {.name = "VAL_NAME", .kind = KeyKind::kKey, .unique = false,
     .components = {"NAMENUM"}, .length = 4},
};
// clang-format on

inline constexpr FileDecl kValhistDecl{
    .file_name = "VALHIST.DAT",
    .prefix = "VAL",
    .label = "VALHIST: ",
    .record_size = 56,
    .fields = kValhistFields,
    .keys = kValhistKeys,
    .memo = {},
};
constexpr const FileDecl& ValhistRecord::decl() { return kValhistDecl; }

namespace VAL {
DK_KEY_REF(kValhistDecl, kValhistKeys, VAL_COPY);
DK_KEY_REF(kValhistDecl, kValhistKeys, VAL_CARD);
DK_KEY_REF(kValhistDecl, kValhistKeys, VAL_DATE);
DK_KEY_REF(kValhistDecl, kValhistKeys, VAL_NAME);
}  // namespace VAL

}  // namespace dk
