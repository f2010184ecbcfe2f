// Money and sentiment attached to inventory items: MVALUE.DAT (purchase and
// market value), PERVAL.DAT (personal value) and CARDSOLD.DAT (sales of
// copies). Each record points to its player, card and item and repeats a few
// of their fields, copied when the record is written.
#pragma once

#include "data/record_decl.h"

namespace dk {

// ---- MVALUE.DAT ----------------------------------------------------------------
// Purchase and market value of an inventory item. The gains are computed
// by the form when it writes the record (P is CON:PERCENT / 100 of the item's
// condition) and never recomputed.

struct MvalueRecord {
  Long NAMENUM;            // the player
  Long UNIQUENUM;          // the card (CAR:UNIQUENUM)
  Long INVUNIQUE;          // the item (INV:INVUNIQUE)
  Long PURDATE;            // purchase date
  Long PURYR;              // year of PURDATE, computed when written
  Long GUIDEDT;            // kept at 0, used by no program
  Decimal<7, 2> CURVAL;    // current value of a mint copy
  Decimal<7, 2> PURPRICE;  // price paid per card
  String<30> ACCORDINGTO;  // source of the current value
  Long ASOF;               // date of the current value
  String<30> PLACE;        // where bought: the dealer
  String<30> HOW;          // how bought
  Decimal<7, 2> ORGVAL;    // value of a mint copy when bought
  String<20> LASTNAME;     // copied from PLA:LAST
  Long CARDYR;             // copied from CAR:YEAR
  String<5> INVLABEL;      // copied from INV:LABEL
  Decimal<5, 2> GAIN1;     // P * ORGVAL - PURPRICE
  Decimal<5, 2> GAIN2;     // P * CURVAL - PURPRICE
  Decimal<5, 2> GAIN3;     // (CURVAL - ORGVAL) * P

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(MvalueRecord) == 174);
static_assert(offsetof(MvalueRecord, NAMENUM) == 0);
static_assert(offsetof(MvalueRecord, UNIQUENUM) == 4);
static_assert(offsetof(MvalueRecord, INVUNIQUE) == 8);
static_assert(offsetof(MvalueRecord, PURDATE) == 12);
static_assert(offsetof(MvalueRecord, PURYR) == 16);
static_assert(offsetof(MvalueRecord, GUIDEDT) == 20);
static_assert(offsetof(MvalueRecord, CURVAL) == 24);
static_assert(offsetof(MvalueRecord, PURPRICE) == 29);
static_assert(offsetof(MvalueRecord, ACCORDINGTO) == 34);
static_assert(offsetof(MvalueRecord, ASOF) == 64);
static_assert(offsetof(MvalueRecord, PLACE) == 68);
static_assert(offsetof(MvalueRecord, HOW) == 98);
static_assert(offsetof(MvalueRecord, ORGVAL) == 128);
static_assert(offsetof(MvalueRecord, LASTNAME) == 133);
static_assert(offsetof(MvalueRecord, CARDYR) == 153);
static_assert(offsetof(MvalueRecord, INVLABEL) == 157);
static_assert(offsetof(MvalueRecord, GAIN1) == 162);
static_assert(offsetof(MvalueRecord, GAIN2) == 166);
static_assert(offsetof(MvalueRecord, GAIN3) == 170);

inline constexpr FieldDecl kMvalueFields[] = {
    DK_FIELD(MvalueRecord, NAMENUM),     DK_FIELD(MvalueRecord, UNIQUENUM),
    DK_FIELD(MvalueRecord, INVUNIQUE),   DK_DATE(MvalueRecord, PURDATE),
    DK_FIELD(MvalueRecord, PURYR),       DK_DATE(MvalueRecord, GUIDEDT),
    DK_FIELD(MvalueRecord, CURVAL),      DK_FIELD(MvalueRecord, PURPRICE),
    DK_FIELD(MvalueRecord, ACCORDINGTO), DK_DATE(MvalueRecord, ASOF),
    DK_FIELD(MvalueRecord, PLACE),       DK_FIELD(MvalueRecord, HOW),
    DK_FIELD(MvalueRecord, ORGVAL),      DK_FIELD(MvalueRecord, LASTNAME),
    DK_FIELD(MvalueRecord, CARDYR),      DK_FIELD(MvalueRecord, INVLABEL),
    DK_FIELD(MvalueRecord, GAIN1),       DK_FIELD(MvalueRecord, GAIN2),
    DK_FIELD(MvalueRecord, GAIN3),
};

// Six keys are kept current (MVAL_KEY2 to MVAL_KEY6 and INV_KEY: lists and
// reports read them without a build); the five *_IDX are indexes, built by
// whoever reads in their order.
// clang-format off
inline constexpr KeyDecl kMvalueKeys[] = {
    // Order of the market value list and reports.
    {.name = "MVAL_KEY2", .kind = KeyKind::kKey, .unique = false,
     .components = {"PURDATE", "PURPRICE", "CURVAL"}, .length = 14},
    {.name = "MVAL_KEY3", .kind = KeyKind::kKey, .unique = false,
     .components = {"NAMENUM"}, .length = 4},
    {.name = "MVAL_KEY4", .kind = KeyKind::kKey, .unique = false,
     .components = {"UNIQUENUM"}, .length = 4},
    {.name = "INV_KEY", .kind = KeyKind::kKey, .unique = false,
     .components = {"INVUNIQUE"}, .length = 4},
    {.name = "GAIN1_IDX", .kind = KeyKind::kIndex, .unique = false,
     .components = {"GAIN1"}, .length = 4},
    {.name = "GAIN2_IDX", .kind = KeyKind::kIndex, .unique = false,
     .components = {"GAIN2"}, .length = 4},
    {.name = "GAIN3_IDX", .kind = KeyKind::kIndex, .unique = false,
     .components = {"GAIN3"}, .length = 4},
    {.name = "MVAL_KEY5", .kind = KeyKind::kKey, .unique = false,
     .components = {"PURDATE", "PLACE"}, .length = 34},
    {.name = "CURV_IDX", .kind = KeyKind::kIndex, .unique = false,
     .components = {"CURVAL"}, .length = 5},
    {.name = "PURP_IDX", .kind = KeyKind::kIndex, .unique = false,
     .components = {"PURPRICE"}, .length = 5},
    // Dealer selection of the reports.
    {.name = "MVAL_KEY6", .kind = KeyKind::kKey, .unique = false,
     .components = {"PLACE"}, .length = 30},
};
// clang-format on

inline constexpr FileDecl kMvalueDecl{
    .file_name = "MVALUE.DAT",
    .prefix = "MVA",
    .label = "MVALUE: ",
    .record_size = 174,
    .fields = kMvalueFields,
    .keys = kMvalueKeys,
    .memo = {},
};
constexpr const FileDecl& MvalueRecord::decl() { return kMvalueDecl; }

namespace MVA {
DK_KEY_REF(kMvalueDecl, kMvalueKeys, MVAL_KEY2);
DK_KEY_REF(kMvalueDecl, kMvalueKeys, MVAL_KEY3);
DK_KEY_REF(kMvalueDecl, kMvalueKeys, MVAL_KEY4);
DK_KEY_REF(kMvalueDecl, kMvalueKeys, INV_KEY);
DK_KEY_REF(kMvalueDecl, kMvalueKeys, GAIN1_IDX);
DK_KEY_REF(kMvalueDecl, kMvalueKeys, GAIN2_IDX);
DK_KEY_REF(kMvalueDecl, kMvalueKeys, GAIN3_IDX);
DK_KEY_REF(kMvalueDecl, kMvalueKeys, MVAL_KEY5);
DK_KEY_REF(kMvalueDecl, kMvalueKeys, CURV_IDX);
DK_KEY_REF(kMvalueDecl, kMvalueKeys, PURP_IDX);
DK_KEY_REF(kMvalueDecl, kMvalueKeys, MVAL_KEY6);
}  // namespace MVA

// ---- PERVAL.DAT ----------------------------------------------------------------
// Personal value of an inventory item. The memo WORTHTOME holds 90 characters (3 lines of 30).

struct PervalRecord {
  Long NAMENUM;         // the player
  Long UNIQUENUM;       // the card
  Long INVUNIQUE;       // the item
  String<30> WHERE;     // where received
  String<30> HOW;       // how received
  String<30> VALUE;     // sentimental value, free text
  String<20> LASTNAME;  // copied from PLA:LAST
  Long CARDYR;          // copied from CAR:YEAR
  String<5> INVLABEL;   // copied from INV:LABEL

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(PervalRecord) == 131);
static_assert(offsetof(PervalRecord, NAMENUM) == 0);
static_assert(offsetof(PervalRecord, UNIQUENUM) == 4);
static_assert(offsetof(PervalRecord, INVUNIQUE) == 8);
static_assert(offsetof(PervalRecord, WHERE) == 12);
static_assert(offsetof(PervalRecord, HOW) == 42);
static_assert(offsetof(PervalRecord, VALUE) == 72);
static_assert(offsetof(PervalRecord, LASTNAME) == 102);
static_assert(offsetof(PervalRecord, CARDYR) == 122);
static_assert(offsetof(PervalRecord, INVLABEL) == 126);

inline constexpr FieldDecl kPervalFields[] = {
    DK_FIELD(PervalRecord, NAMENUM),   DK_FIELD(PervalRecord, UNIQUENUM),
    DK_FIELD(PervalRecord, INVUNIQUE), DK_FIELD(PervalRecord, WHERE),
    DK_FIELD(PervalRecord, HOW),       DK_FIELD(PervalRecord, VALUE),
    DK_FIELD(PervalRecord, LASTNAME),  DK_FIELD(PervalRecord, CARDYR),
    DK_FIELD(PervalRecord, INVLABEL),
};

// clang-format off
inline constexpr KeyDecl kPervalKeys[] = {
    // Order of the personal value list and report.
    {.name = "PER_KEY2", .kind = KeyKind::kKey, .unique = false,
     .components = {"VALUE"}, .length = 30},
    {.name = "PER_KEY3", .kind = KeyKind::kKey, .unique = false,
     .components = {"NAMENUM"}, .length = 4},
    {.name = "PER_KEY4", .kind = KeyKind::kKey, .unique = false,
     .components = {"UNIQUENUM"}, .length = 4},
    {.name = "PER_KEY5", .kind = KeyKind::kKey, .unique = false,
     .components = {"INVUNIQUE"}, .length = 4},
};
// clang-format on

inline constexpr FileDecl kPervalDecl{
    .file_name = "PERVAL.DAT",
    .prefix = "PER",
    .label = "PERVAL: ",
    .record_size = 131,
    .fields = kPervalFields,
    .keys = kPervalKeys,
    .memo = {.name = "WORTHTOME", .size = 90},
};
constexpr const FileDecl& PervalRecord::decl() { return kPervalDecl; }

namespace PER {
DK_KEY_REF(kPervalDecl, kPervalKeys, PER_KEY2);
DK_KEY_REF(kPervalDecl, kPervalKeys, PER_KEY3);
DK_KEY_REF(kPervalDecl, kPervalKeys, PER_KEY4);
DK_KEY_REF(kPervalDecl, kPervalKeys, PER_KEY5);
}  // namespace PER

// ---- CARDSOLD.DAT --------------------------------------------------------------
// One record per sale of copies of one inventory item. The gains are
// computed by the sold-card form (P as for MVALUE.DAT, of CDS:COND) and are
// amounts for all copies sold.

struct CardsoldRecord {
  String<15> LASTNAME;      // first 15 characters of PLA:LAST
  String<15> FIRSTNAME;     // first 15 characters of PLA:FIRST
  String<15> MIDDLE;        // PLA:MIDDLE
  String<1> CARDCOMP;       // copied from CAR:MANUFACTURER
  Long CARDYR;              // copied from CAR:YEAR
  Long CARDNUM;             // copied from CAR:CARDNUMB
  String<5> INVLABEL;       // copied from INV:LABEL
  String<4> COND;           // copied from INV:COND
  String<6> DEFECT;         // copied from INV:DEFECTS
  Long ORGQTY;              // copies left after this sale (also stored in INV:QUANTITY)
  Long CURQTY;              // copies sold
  Long INVUNIQUE;           // the item
  Long NAMENUM;             // the player
  Long UNIQUENUM;           // the card
  Decimal<7, 2> PURPRICE;   // copied from MVA:PURPRICE
  Decimal<7, 2> ORGVAL;     // copied from MVA:ORGVAL
  Decimal<7, 2> CURVALUE;   // copied from MVA:CURVAL
  Decimal<7, 2> SALEPRICE;  // sale price per card
  Long SOLD_DATE;
  Long SOLD_YEAR;     // year of SOLD_DATE
  String<30> SOLDTO;  // buyer
  String<25> SOLDTOADD;
  String<15> SOLDTOCITY;
  String<2> SOLDTOST;  // an ST:ST code
  Long SOLDTOZIP;
  Decimal<11, 0> SOLDTOPHONE;
  Decimal<5, 2> GAIN1;  // (P * ORGVAL - PURPRICE) * CURQTY
  Decimal<5, 2> GAIN2;  // (P * CURVALUE - PURPRICE) * CURQTY
  Decimal<5, 2> GAIN3;  // (CURVALUE - ORGVAL) * P * CURQTY
  Decimal<5, 2> GAIN4;  // (SALEPRICE - PURPRICE) * CURQTY: gain or loss of the sale
  Decimal<5, 2> GAIN5;  // (SALEPRICE - P * ORGVAL) * CURQTY
  Decimal<5, 2> GAIN6;  // (SALEPRICE - P * CURVALUE) * CURQTY

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(CardsoldRecord) == 223);
static_assert(offsetof(CardsoldRecord, LASTNAME) == 0);
static_assert(offsetof(CardsoldRecord, FIRSTNAME) == 15);
static_assert(offsetof(CardsoldRecord, MIDDLE) == 30);
static_assert(offsetof(CardsoldRecord, CARDCOMP) == 45);
static_assert(offsetof(CardsoldRecord, CARDYR) == 46);
static_assert(offsetof(CardsoldRecord, CARDNUM) == 50);
static_assert(offsetof(CardsoldRecord, INVLABEL) == 54);
static_assert(offsetof(CardsoldRecord, COND) == 59);
static_assert(offsetof(CardsoldRecord, DEFECT) == 63);
static_assert(offsetof(CardsoldRecord, ORGQTY) == 69);
static_assert(offsetof(CardsoldRecord, CURQTY) == 73);
static_assert(offsetof(CardsoldRecord, INVUNIQUE) == 77);
static_assert(offsetof(CardsoldRecord, NAMENUM) == 81);
static_assert(offsetof(CardsoldRecord, UNIQUENUM) == 85);
static_assert(offsetof(CardsoldRecord, PURPRICE) == 89);
static_assert(offsetof(CardsoldRecord, ORGVAL) == 94);
static_assert(offsetof(CardsoldRecord, CURVALUE) == 99);
static_assert(offsetof(CardsoldRecord, SALEPRICE) == 104);
static_assert(offsetof(CardsoldRecord, SOLD_DATE) == 109);
static_assert(offsetof(CardsoldRecord, SOLD_YEAR) == 113);
static_assert(offsetof(CardsoldRecord, SOLDTO) == 117);
static_assert(offsetof(CardsoldRecord, SOLDTOADD) == 147);
static_assert(offsetof(CardsoldRecord, SOLDTOCITY) == 172);
static_assert(offsetof(CardsoldRecord, SOLDTOST) == 187);
static_assert(offsetof(CardsoldRecord, SOLDTOZIP) == 189);
static_assert(offsetof(CardsoldRecord, SOLDTOPHONE) == 193);
static_assert(offsetof(CardsoldRecord, GAIN1) == 199);
static_assert(offsetof(CardsoldRecord, GAIN2) == 203);
static_assert(offsetof(CardsoldRecord, GAIN3) == 207);
static_assert(offsetof(CardsoldRecord, GAIN4) == 211);
static_assert(offsetof(CardsoldRecord, GAIN5) == 215);
static_assert(offsetof(CardsoldRecord, GAIN6) == 219);

inline constexpr FieldDecl kCardsoldFields[] = {
    DK_FIELD(CardsoldRecord, LASTNAME),   DK_FIELD(CardsoldRecord, FIRSTNAME),
    DK_FIELD(CardsoldRecord, MIDDLE),     DK_FIELD(CardsoldRecord, CARDCOMP),
    DK_FIELD(CardsoldRecord, CARDYR),     DK_FIELD(CardsoldRecord, CARDNUM),
    DK_FIELD(CardsoldRecord, INVLABEL),   DK_FIELD(CardsoldRecord, COND),
    DK_FIELD(CardsoldRecord, DEFECT),     DK_FIELD(CardsoldRecord, ORGQTY),
    DK_FIELD(CardsoldRecord, CURQTY),     DK_FIELD(CardsoldRecord, INVUNIQUE),
    DK_FIELD(CardsoldRecord, NAMENUM),    DK_FIELD(CardsoldRecord, UNIQUENUM),
    DK_FIELD(CardsoldRecord, PURPRICE),   DK_FIELD(CardsoldRecord, ORGVAL),
    DK_FIELD(CardsoldRecord, CURVALUE),   DK_FIELD(CardsoldRecord, SALEPRICE),
    DK_DATE(CardsoldRecord, SOLD_DATE),  DK_FIELD(CardsoldRecord, SOLD_YEAR),
    DK_FIELD(CardsoldRecord, SOLDTO),     DK_FIELD(CardsoldRecord, SOLDTOADD),
    DK_FIELD(CardsoldRecord, SOLDTOCITY), DK_FIELD(CardsoldRecord, SOLDTOST),
    DK_FIELD(CardsoldRecord, SOLDTOZIP),  DK_FIELD(CardsoldRecord, SOLDTOPHONE),
    DK_FIELD(CardsoldRecord, GAIN1),      DK_FIELD(CardsoldRecord, GAIN2),
    DK_FIELD(CardsoldRecord, GAIN3),      DK_FIELD(CardsoldRecord, GAIN4),
    DK_FIELD(CardsoldRecord, GAIN5),      DK_FIELD(CardsoldRecord, GAIN6),
};

// clang-format off
inline constexpr KeyDecl kCardsoldKeys[] = {
    {.name = "CDS_GAIN1", .kind = KeyKind::kIndex, .unique = false,
     .components = {"GAIN1"}, .length = 4},
    {.name = "CDS_GAIN2", .kind = KeyKind::kIndex, .unique = false,
     .components = {"GAIN2"}, .length = 4},
    {.name = "CDS_GAIN3", .kind = KeyKind::kIndex, .unique = false,
     .components = {"GAIN3"}, .length = 4},
    {.name = "CDS_GAIN4", .kind = KeyKind::kIndex, .unique = false,
     .components = {"GAIN4"}, .length = 4},
    // Order of the sold-cards list.
    {.name = "CDS_KEY", .kind = KeyKind::kKey, .unique = false,
     .components = {"LASTNAME", "FIRSTNAME", "MIDDLE", "CARDCOMP", "CARDYR", "CARDNUM"},
     .length = 54},
    // The sales of one item.
    {.name = "INV_KEY", .kind = KeyKind::kKey, .unique = false,
     .components = {"INVUNIQUE"}, .length = 4},
    {.name = "NAME_IDX", .kind = KeyKind::kIndex, .unique = false,
     .components = {"NAMENUM", "SOLD_YEAR", "SOLD_DATE"}, .length = 12},
    {.name = "YEAR_IDX", .kind = KeyKind::kIndex, .unique = false,
     .components = {"SOLD_YEAR"}, .length = 4},
    {.name = "SALE_IDX", .kind = KeyKind::kIndex, .unique = false,
     .components = {"SALEPRICE"}, .length = 5},
};
// clang-format on

inline constexpr FileDecl kCardsoldDecl{
    .file_name = "CARDSOLD.DAT",
    .prefix = "CDS",
    .label = "CARDSOLD: ",
    .record_size = 223,
    .fields = kCardsoldFields,
    .keys = kCardsoldKeys,
    .memo = {},
};
constexpr const FileDecl& CardsoldRecord::decl() { return kCardsoldDecl; }

namespace CDS {
DK_KEY_REF(kCardsoldDecl, kCardsoldKeys, CDS_GAIN1);
DK_KEY_REF(kCardsoldDecl, kCardsoldKeys, CDS_GAIN2);
DK_KEY_REF(kCardsoldDecl, kCardsoldKeys, CDS_GAIN3);
DK_KEY_REF(kCardsoldDecl, kCardsoldKeys, CDS_GAIN4);
DK_KEY_REF(kCardsoldDecl, kCardsoldKeys, CDS_KEY);
DK_KEY_REF(kCardsoldDecl, kCardsoldKeys, INV_KEY);
DK_KEY_REF(kCardsoldDecl, kCardsoldKeys, NAME_IDX);
DK_KEY_REF(kCardsoldDecl, kCardsoldKeys, YEAR_IDX);
DK_KEY_REF(kCardsoldDecl, kCardsoldKeys, SALE_IDX);
}  // namespace CDS

}  // namespace dk
