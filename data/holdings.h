// What the collector physically owns: INVENTR.DAT (the copies of each card),
// AUTOGRPS.DAT (autographs on them), MEMORBIL.DAT (memorabilia), PRGUIDES.DAT
// (price-guide issues) and STINF.DAT (complete sets). The last three keep an
// item's sale in its own record and mark it with SOLDYN "Y".
//
// A ZIP code is a LONG of the five or nine digits; a telephone number a
// DECIMAL(11,0) of up to ten digits.
#pragma once

#include "data/record_decl.h"

namespace dk {

// ---- INVENTR.DAT ---------------------------------------------------------------
// The copies of one card under one label, condition, defect and storage place.

struct InventrRecord {
  Long NAMENUM;       // the player (PLA:NAMENUM)
  Long UNIQUENUM;     // the card (CAR:UNIQUENUM)
  Long INVUNIQUE;     // item number, unique; see data/numbering.h
  String<5> LABEL;    // the collector's label of the copies
  String<4> COND;     // a CON:CODE
  String<6> DEFECTS;  // a DEF:CODE
  String<10> STORED;  // an STR:CODE
  Long QUANTITY;      // number of copies held

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(InventrRecord) == 41);
static_assert(offsetof(InventrRecord, NAMENUM) == 0);
static_assert(offsetof(InventrRecord, UNIQUENUM) == 4);
static_assert(offsetof(InventrRecord, INVUNIQUE) == 8);
static_assert(offsetof(InventrRecord, LABEL) == 12);
static_assert(offsetof(InventrRecord, COND) == 17);
static_assert(offsetof(InventrRecord, DEFECTS) == 21);
static_assert(offsetof(InventrRecord, STORED) == 27);
static_assert(offsetof(InventrRecord, QUANTITY) == 37);

inline constexpr FieldDecl kInventrFields[] = {
    DK_FIELD(InventrRecord, NAMENUM),   DK_FIELD(InventrRecord, UNIQUENUM),
    DK_FIELD(InventrRecord, INVUNIQUE), DK_FIELD(InventrRecord, LABEL),
    DK_FIELD(InventrRecord, COND),      DK_FIELD(InventrRecord, DEFECTS),
    DK_FIELD(InventrRecord, STORED),    DK_FIELD(InventrRecord, QUANTITY),
};

// clang-format off
inline constexpr KeyDecl kInventrKeys[] = {
    // Order of a card's copies in the inventory lists.
    {.name = "INV_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"NAMENUM", "UNIQUENUM", "INVUNIQUE", "LABEL"}, .length = 17},
    // Numbering, and the lookup of one item.
    {.name = "INV_KEY2", .kind = KeyKind::kKey, .unique = true,
     .components = {"INVUNIQUE"}, .length = 4},
    // All items of a player.
    {.name = "INV_KEY3", .kind = KeyKind::kKey, .unique = false,
     .components = {"NAMENUM"}, .length = 4},
    // All items of a card.
    {.name = "INV_KEY4", .kind = KeyKind::kKey, .unique = false,
     .components = {"UNIQUENUM"}, .length = 4},
    {.name = "QUANT_KEY", .kind = KeyKind::kIndex, .unique = false,
     .components = {"QUANTITY"}, .length = 4},
    {.name = "COND_KEY", .kind = KeyKind::kIndex, .unique = false,
     .components = {"COND"}, .length = 4},
    {.name = "DEFECT_KEY", .kind = KeyKind::kIndex, .unique = false,
     .components = {"DEFECTS"}, .length = 6},
    {.name = "STORED_KEY", .kind = KeyKind::kIndex, .unique = false,
     .components = {"STORED"}, .length = 10},
    {.name = "INV_IDX", .kind = KeyKind::kIndex, .unique = false,
     .components = {"NAMENUM", "UNIQUENUM"}, .length = 8},
};
// clang-format on

inline constexpr FileDecl kInventrDecl{
    .file_name = "INVENTR.DAT",
    .prefix = "INV",
    .label = "INVENTR: ",
    .record_size = 41,
    .fields = kInventrFields,
    .keys = kInventrKeys,
    .memo = {},
};
constexpr const FileDecl& InventrRecord::decl() { return kInventrDecl; }

namespace INV {
DK_KEY_REF(kInventrDecl, kInventrKeys, INV_KEY);
DK_KEY_REF(kInventrDecl, kInventrKeys, INV_KEY2);
DK_KEY_REF(kInventrDecl, kInventrKeys, INV_KEY3);
DK_KEY_REF(kInventrDecl, kInventrKeys, INV_KEY4);
DK_KEY_REF(kInventrDecl, kInventrKeys, QUANT_KEY);
DK_KEY_REF(kInventrDecl, kInventrKeys, COND_KEY);
DK_KEY_REF(kInventrDecl, kInventrKeys, DEFECT_KEY);
DK_KEY_REF(kInventrDecl, kInventrKeys, STORED_KEY);
DK_KEY_REF(kInventrDecl, kInventrKeys, INV_IDX);
}  // namespace INV

// ---- AUTOGRPS.DAT --------------------------------------------------------------
// Autographs on inventory items. The memo STORY holds 80 characters (2 lines of 40).

struct AutogrpsRecord {
  Long NAMENUM;         // the player
  Long CARDNUM;         // the card (CAR:UNIQUENUM)
  Long INVUNIQUENUM;    // the autographed item (INV:INVUNIQUE)
  Long DATE;            // date of the autograph
  String<10> STORED;    // copied from INV:STORED of the item
  String<30> LOCATION;  // where signed
  String<40> WHO;       // who was there
  String<1> PURYN;      // "Y" the autograph was purchased, "N" not
  Long PURDATE;
  String<20> PURFROM;
  String<30> PURNAME;  // seller's name
  String<30> PURADDRESS;
  String<15> PURCITY;
  String<2> PURSTATE;     // an ST:ST code
  Long PURZIP;            // ZIP code digits
  Decimal<5, 2> PURAMT;   // price paid
  Decimal<5, 2> CURVAL;   // current value
  String<1> GUARENT;      // "Y" authenticity guaranteed, "N" not
  Long GAURDATE;          // date of the certificate
  String<40> GAURBY;      // who guarantees
  String<10> GAURSTORED;  // where the certificate is stored, an STR:CODE
  String<20> LASTNAME;    // copied from PLA:LAST
  Long CARDYR;            // copied from CAR:YEAR
  String<5> INVLABEL;     // copied from INV:LABEL

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(AutogrpsRecord) == 294);
static_assert(offsetof(AutogrpsRecord, NAMENUM) == 0);
static_assert(offsetof(AutogrpsRecord, CARDNUM) == 4);
static_assert(offsetof(AutogrpsRecord, INVUNIQUENUM) == 8);
static_assert(offsetof(AutogrpsRecord, DATE) == 12);
static_assert(offsetof(AutogrpsRecord, STORED) == 16);
static_assert(offsetof(AutogrpsRecord, LOCATION) == 26);
static_assert(offsetof(AutogrpsRecord, WHO) == 56);
static_assert(offsetof(AutogrpsRecord, PURYN) == 96);
static_assert(offsetof(AutogrpsRecord, PURDATE) == 97);
static_assert(offsetof(AutogrpsRecord, PURFROM) == 101);
static_assert(offsetof(AutogrpsRecord, PURNAME) == 121);
static_assert(offsetof(AutogrpsRecord, PURADDRESS) == 151);
static_assert(offsetof(AutogrpsRecord, PURCITY) == 181);
static_assert(offsetof(AutogrpsRecord, PURSTATE) == 196);
static_assert(offsetof(AutogrpsRecord, PURZIP) == 198);
static_assert(offsetof(AutogrpsRecord, PURAMT) == 202);
static_assert(offsetof(AutogrpsRecord, CURVAL) == 206);
static_assert(offsetof(AutogrpsRecord, GUARENT) == 210);
static_assert(offsetof(AutogrpsRecord, GAURDATE) == 211);
static_assert(offsetof(AutogrpsRecord, GAURBY) == 215);
static_assert(offsetof(AutogrpsRecord, GAURSTORED) == 255);
static_assert(offsetof(AutogrpsRecord, LASTNAME) == 265);
static_assert(offsetof(AutogrpsRecord, CARDYR) == 285);
static_assert(offsetof(AutogrpsRecord, INVLABEL) == 289);

inline constexpr FieldDecl kAutogrpsFields[] = {
    DK_FIELD(AutogrpsRecord, NAMENUM),      DK_FIELD(AutogrpsRecord, CARDNUM),
    DK_FIELD(AutogrpsRecord, INVUNIQUENUM), DK_DATE(AutogrpsRecord, DATE),
    DK_FIELD(AutogrpsRecord, STORED),       DK_FIELD(AutogrpsRecord, LOCATION),
    DK_FIELD(AutogrpsRecord, WHO),          DK_FIELD(AutogrpsRecord, PURYN),
    DK_DATE(AutogrpsRecord, PURDATE),      DK_FIELD(AutogrpsRecord, PURFROM),
    DK_FIELD(AutogrpsRecord, PURNAME),      DK_FIELD(AutogrpsRecord, PURADDRESS),
    DK_FIELD(AutogrpsRecord, PURCITY),      DK_FIELD(AutogrpsRecord, PURSTATE),
    DK_FIELD(AutogrpsRecord, PURZIP),       DK_FIELD(AutogrpsRecord, PURAMT),
    DK_FIELD(AutogrpsRecord, CURVAL),       DK_FIELD(AutogrpsRecord, GUARENT),
    DK_DATE(AutogrpsRecord, GAURDATE),     DK_FIELD(AutogrpsRecord, GAURBY),
    DK_FIELD(AutogrpsRecord, GAURSTORED),   DK_FIELD(AutogrpsRecord, LASTNAME),
    DK_FIELD(AutogrpsRecord, CARDYR),       DK_FIELD(AutogrpsRecord, INVLABEL),
};

// clang-format off
inline constexpr KeyDecl kAutogrpsKeys[] = {
    // Order of the autograph list.
    {.name = "AUTO_KEY2", .kind = KeyKind::kKey, .unique = false,
     .components = {"DATE", "STORED"}, .length = 14},
    {.name = "AUTO_KEY3", .kind = KeyKind::kKey, .unique = false,
     .components = {"NAMENUM"}, .length = 4},
    {.name = "AUTO_KEY4", .kind = KeyKind::kKey, .unique = false,
     .components = {"CARDNUM"}, .length = 4},
    {.name = "AUTO_KEY5", .kind = KeyKind::kKey, .unique = false,
     .components = {"INVUNIQUENUM"}, .length = 4},
    {.name = "AUTO_PP", .kind = KeyKind::kIndex, .unique = false,
     .components = {"PURAMT"}, .length = 4},
    {.name = "AUTO_CV", .kind = KeyKind::kIndex, .unique = false,
     .components = {"CURVAL"}, .length = 4},
};
// clang-format on

inline constexpr FileDecl kAutogrpsDecl{
    .file_name = "AUTOGRPS.DAT",
    .prefix = "AUT",
    .label = "AUTOGRPS: ",
    .record_size = 294,
    .fields = kAutogrpsFields,
    .keys = kAutogrpsKeys,
    .memo = {.name = "STORY", .size = 80},
};
constexpr const FileDecl& AutogrpsRecord::decl() { return kAutogrpsDecl; }

namespace AUT {
DK_KEY_REF(kAutogrpsDecl, kAutogrpsKeys, AUTO_KEY2);
DK_KEY_REF(kAutogrpsDecl, kAutogrpsKeys, AUTO_KEY3);
DK_KEY_REF(kAutogrpsDecl, kAutogrpsKeys, AUTO_KEY4);
DK_KEY_REF(kAutogrpsDecl, kAutogrpsKeys, AUTO_KEY5);
DK_KEY_REF(kAutogrpsDecl, kAutogrpsKeys, AUTO_PP);
DK_KEY_REF(kAutogrpsDecl, kAutogrpsKeys, AUTO_CV);
}  // namespace AUT

// ---- MEMORBIL.DAT --------------------------------------------------------------
// Memorabilia objects, held or sold. The memo STORY holds 80 characters.

struct MemorbilRecord {
  String<10> OBJECT;    // what the object is
  Long DATE;            // date received
  String<30> LOCATION;  // where received
  String<1> SOLDYN;     // "Y" sold; blank while held
  String<40> WHO;       // who was there
  String<10> STORED;    // an STR:CODE
  String<1> PURYN;      // "Y" purchased, "N" not
  Long PURDATE;
  String<20> PURFROM;  // purchase place
  String<30> PURNAME;  // seller
  String<30> PURADDRESS;
  String<15> PURCITY;
  String<2> PURSTATE;  // an ST:ST code
  Long PURZIP;
  Decimal<7, 2> PURAMT;    // price paid
  Decimal<7, 2> PURVALUE;  // value
  String<1> GUARENT;       // "Y" authenticity guaranteed
  String<1> AUTOYN;        // "Y" autographed
  String<1> AUTOPUR;       // "Y" the autograph was purchased
  Decimal<7, 2> AUTOAMT;   // price of the autograph
  Decimal<7, 2> AUTOVAL;   // value of the autograph
  Long AUTODATE;
  String<20> PLACE;  // where autographed
  Long SOLDDATE;
  String<30> SOLDTO;  // buyer
  String<30> SOLDADD;
  String<15> SOLDCITY;
  String<2> SOLDST;  // an ST:ST code
  Long SOLDZIP;
  Decimal<11, 0> SOLDPHONE;  // up to ten digits
  Decimal<7, 2> SOLDAMT;     // sale amount

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(MemorbilRecord) == 344);
static_assert(offsetof(MemorbilRecord, OBJECT) == 0);
static_assert(offsetof(MemorbilRecord, DATE) == 10);
static_assert(offsetof(MemorbilRecord, LOCATION) == 14);
static_assert(offsetof(MemorbilRecord, SOLDYN) == 44);
static_assert(offsetof(MemorbilRecord, WHO) == 45);
static_assert(offsetof(MemorbilRecord, STORED) == 85);
static_assert(offsetof(MemorbilRecord, PURYN) == 95);
static_assert(offsetof(MemorbilRecord, PURDATE) == 96);
static_assert(offsetof(MemorbilRecord, PURFROM) == 100);
static_assert(offsetof(MemorbilRecord, PURNAME) == 120);
static_assert(offsetof(MemorbilRecord, PURADDRESS) == 150);
static_assert(offsetof(MemorbilRecord, PURCITY) == 180);
static_assert(offsetof(MemorbilRecord, PURSTATE) == 195);
static_assert(offsetof(MemorbilRecord, PURZIP) == 197);
static_assert(offsetof(MemorbilRecord, PURAMT) == 201);
static_assert(offsetof(MemorbilRecord, PURVALUE) == 206);
static_assert(offsetof(MemorbilRecord, GUARENT) == 211);
static_assert(offsetof(MemorbilRecord, AUTOYN) == 212);
static_assert(offsetof(MemorbilRecord, AUTOPUR) == 213);
static_assert(offsetof(MemorbilRecord, AUTOAMT) == 214);
static_assert(offsetof(MemorbilRecord, AUTOVAL) == 219);
static_assert(offsetof(MemorbilRecord, AUTODATE) == 224);
static_assert(offsetof(MemorbilRecord, PLACE) == 228);
static_assert(offsetof(MemorbilRecord, SOLDDATE) == 248);
static_assert(offsetof(MemorbilRecord, SOLDTO) == 252);
static_assert(offsetof(MemorbilRecord, SOLDADD) == 282);
static_assert(offsetof(MemorbilRecord, SOLDCITY) == 312);
static_assert(offsetof(MemorbilRecord, SOLDST) == 327);
static_assert(offsetof(MemorbilRecord, SOLDZIP) == 329);
static_assert(offsetof(MemorbilRecord, SOLDPHONE) == 333);
static_assert(offsetof(MemorbilRecord, SOLDAMT) == 339);

inline constexpr FieldDecl kMemorbilFields[] = {
    DK_FIELD(MemorbilRecord, OBJECT),     DK_DATE(MemorbilRecord, DATE),
    DK_FIELD(MemorbilRecord, LOCATION),   DK_FIELD(MemorbilRecord, SOLDYN),
    DK_FIELD(MemorbilRecord, WHO),        DK_FIELD(MemorbilRecord, STORED),
    DK_FIELD(MemorbilRecord, PURYN),      DK_DATE(MemorbilRecord, PURDATE),
    DK_FIELD(MemorbilRecord, PURFROM),    DK_FIELD(MemorbilRecord, PURNAME),
    DK_FIELD(MemorbilRecord, PURADDRESS), DK_FIELD(MemorbilRecord, PURCITY),
    DK_FIELD(MemorbilRecord, PURSTATE),   DK_FIELD(MemorbilRecord, PURZIP),
    DK_FIELD(MemorbilRecord, PURAMT),     DK_FIELD(MemorbilRecord, PURVALUE),
    DK_FIELD(MemorbilRecord, GUARENT),    DK_FIELD(MemorbilRecord, AUTOYN),
    DK_FIELD(MemorbilRecord, AUTOPUR),    DK_FIELD(MemorbilRecord, AUTOAMT),
    DK_FIELD(MemorbilRecord, AUTOVAL),    DK_DATE(MemorbilRecord, AUTODATE),
    DK_FIELD(MemorbilRecord, PLACE),      DK_DATE(MemorbilRecord, SOLDDATE),
    DK_FIELD(MemorbilRecord, SOLDTO),     DK_FIELD(MemorbilRecord, SOLDADD),
    DK_FIELD(MemorbilRecord, SOLDCITY),   DK_FIELD(MemorbilRecord, SOLDST),
    DK_FIELD(MemorbilRecord, SOLDZIP),    DK_FIELD(MemorbilRecord, SOLDPHONE),
    DK_FIELD(MemorbilRecord, SOLDAMT),
};

// clang-format off
inline constexpr KeyDecl kMemorbilKeys[] = {
    // Order of every memorabilia list and report.
    {.name = "MRB_KEY", .kind = KeyKind::kKey, .unique = false,
     .components = {"OBJECT", "DATE", "LOCATION"}, .length = 44},
    {.name = "MRB_VALUE", .kind = KeyKind::kIndex, .unique = false,
     .components = {"PURAMT"}, .length = 5},
};
// clang-format on

inline constexpr FileDecl kMemorbilDecl{
    .file_name = "MEMORBIL.DAT",
    .prefix = "MRB",
    .label = "MEMORBIL: ",
    .record_size = 344,
    .fields = kMemorbilFields,
    .keys = kMemorbilKeys,
    .memo = {.name = "STORY", .size = 80},
};
constexpr const FileDecl& MemorbilRecord::decl() { return kMemorbilDecl; }

namespace MRB {
DK_KEY_REF(kMemorbilDecl, kMemorbilKeys, MRB_KEY);
DK_KEY_REF(kMemorbilDecl, kMemorbilKeys, MRB_VALUE);
}  // namespace MRB

// ---- PRGUIDES.DAT --------------------------------------------------------------
// Price-guide issues, held or sold. The memo COMMENTS holds 90 characters (3 lines of 30).

struct PrguidesRecord {
  String<15> CONAME;    // publishing company
  Decimal<3, 0> ISSUE;  // issue number
  Long DATE;            // issue date
  String<1> SOLDYN;     // "Y" sold; blank while held
  Decimal<5, 2> PAID;
  Decimal<5, 2> VALUE;
  String<20> RECEIVED;  // received from
  Long RECDATE;         // date received
  String<30> NAME;      // the source the guide came from
  String<20> ADD1;
  String<15> CITY;
  String<2> STATE;  // an ST:ST code
  Long ZIP;
  Decimal<11, 0> PHONE;
  String<10> STORED;  // an STR:CODE
  String<4> CONDIT;   // a CON:CODE
  Long QUANTITY;      // 1 when entered, 0 once sold
  Long SOLDDATE;
  Decimal<7, 2> SOLDAMT;
  String<30> SOLDTO;  // buyer
  String<30> SOLDADD;
  String<15> SOLDCITY;
  String<2> SOLDST;
  Long SOLDZIP;
  Decimal<11, 0> SOLDPHONE;
  Long SOLDQTY;  // 1 once sold

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(PrguidesRecord) == 249);
static_assert(offsetof(PrguidesRecord, CONAME) == 0);
static_assert(offsetof(PrguidesRecord, ISSUE) == 15);
static_assert(offsetof(PrguidesRecord, DATE) == 17);
static_assert(offsetof(PrguidesRecord, SOLDYN) == 21);
static_assert(offsetof(PrguidesRecord, PAID) == 22);
static_assert(offsetof(PrguidesRecord, VALUE) == 26);
static_assert(offsetof(PrguidesRecord, RECEIVED) == 30);
static_assert(offsetof(PrguidesRecord, RECDATE) == 50);
static_assert(offsetof(PrguidesRecord, NAME) == 54);
static_assert(offsetof(PrguidesRecord, ADD1) == 84);
static_assert(offsetof(PrguidesRecord, CITY) == 104);
static_assert(offsetof(PrguidesRecord, STATE) == 119);
static_assert(offsetof(PrguidesRecord, ZIP) == 121);
static_assert(offsetof(PrguidesRecord, PHONE) == 125);
static_assert(offsetof(PrguidesRecord, STORED) == 131);
static_assert(offsetof(PrguidesRecord, CONDIT) == 141);
static_assert(offsetof(PrguidesRecord, QUANTITY) == 145);
static_assert(offsetof(PrguidesRecord, SOLDDATE) == 149);
static_assert(offsetof(PrguidesRecord, SOLDAMT) == 153);
static_assert(offsetof(PrguidesRecord, SOLDTO) == 158);
static_assert(offsetof(PrguidesRecord, SOLDADD) == 188);
static_assert(offsetof(PrguidesRecord, SOLDCITY) == 218);
static_assert(offsetof(PrguidesRecord, SOLDST) == 233);
static_assert(offsetof(PrguidesRecord, SOLDZIP) == 235);
static_assert(offsetof(PrguidesRecord, SOLDPHONE) == 239);
static_assert(offsetof(PrguidesRecord, SOLDQTY) == 245);

inline constexpr FieldDecl kPrguidesFields[] = {
    DK_FIELD(PrguidesRecord, CONAME),    DK_FIELD(PrguidesRecord, ISSUE),
    DK_DATE(PrguidesRecord, DATE),      DK_FIELD(PrguidesRecord, SOLDYN),
    DK_FIELD(PrguidesRecord, PAID),      DK_FIELD(PrguidesRecord, VALUE),
    DK_FIELD(PrguidesRecord, RECEIVED),  DK_DATE(PrguidesRecord, RECDATE),
    DK_FIELD(PrguidesRecord, NAME),      DK_FIELD(PrguidesRecord, ADD1),
    DK_FIELD(PrguidesRecord, CITY),      DK_FIELD(PrguidesRecord, STATE),
    DK_FIELD(PrguidesRecord, ZIP),       DK_FIELD(PrguidesRecord, PHONE),
    DK_FIELD(PrguidesRecord, STORED),    DK_FIELD(PrguidesRecord, CONDIT),
    DK_FIELD(PrguidesRecord, QUANTITY),  DK_DATE(PrguidesRecord, SOLDDATE),
    DK_FIELD(PrguidesRecord, SOLDAMT),   DK_FIELD(PrguidesRecord, SOLDTO),
    DK_FIELD(PrguidesRecord, SOLDADD),   DK_FIELD(PrguidesRecord, SOLDCITY),
    DK_FIELD(PrguidesRecord, SOLDST),    DK_FIELD(PrguidesRecord, SOLDZIP),
    DK_FIELD(PrguidesRecord, SOLDPHONE), DK_FIELD(PrguidesRecord, SOLDQTY),
};

// clang-format off
inline constexpr KeyDecl kPrguidesKeys[] = {
    // Order of the price-guide lists and reports.
    {.name = "PRG_KEY", .kind = KeyKind::kKey, .unique = false,
     .components = {"CONAME", "ISSUE", "DATE"}, .length = 21},
    // Company selection of the reports.
    {.name = "CON_KEY", .kind = KeyKind::kKey, .unique = false,
     .components = {"CONAME"}, .length = 15},
};
// clang-format on

inline constexpr FileDecl kPrguidesDecl{
    .file_name = "PRGUIDES.DAT",
    .prefix = "PRG",
    .label = "PRGUIDES: ",
    .record_size = 249,
    .fields = kPrguidesFields,
    .keys = kPrguidesKeys,
    .memo = {.name = "COMMENTS", .size = 90},
};
constexpr const FileDecl& PrguidesRecord::decl() { return kPrguidesDecl; }

namespace PRG {
DK_KEY_REF(kPrguidesDecl, kPrguidesKeys, PRG_KEY);
DK_KEY_REF(kPrguidesDecl, kPrguidesKeys, CON_KEY);
}  // namespace PRG

// ---- STINF.DAT -----------------------------------------------------------------
// One record per complete set the collector holds or held.

struct StinfRecord {
  String<6> CODE;        // a COM:CODE
  Decimal<3, 0> STNUM;   // first card number of the set
  String<1> SOLDYN;      // "Y" sold; blank while held
  Decimal<3, 0> ENDNUM;  // last card number: higher card numbers of the set are refused
  Decimal<7, 2> PURCOST;
  Decimal<7, 2> VALUE;
  String<1> COMPSET;    // "Y" the set is complete
  String<10> STORED;    // an STR:CODE
  String<1> PURCHASED;  // "Y" purchased
  Long PURDATE;
  String<30> PURFROM;
  String<4> CONDITION;  // a CON:CODE
  Long SALEDATE;
  Decimal<7, 2> SALEAMT;
  String<30> SALETO;  // buyer
  String<30> SALEADD;
  String<15> SALECITY;
  String<2> SALEST;
  Long SALEZIP;
  Decimal<11, 0> SALEPHONE;

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(StinfRecord) == 167);
static_assert(offsetof(StinfRecord, CODE) == 0);
static_assert(offsetof(StinfRecord, STNUM) == 6);
static_assert(offsetof(StinfRecord, SOLDYN) == 8);
static_assert(offsetof(StinfRecord, ENDNUM) == 9);
static_assert(offsetof(StinfRecord, PURCOST) == 11);
static_assert(offsetof(StinfRecord, VALUE) == 16);
static_assert(offsetof(StinfRecord, COMPSET) == 21);
static_assert(offsetof(StinfRecord, STORED) == 22);
static_assert(offsetof(StinfRecord, PURCHASED) == 32);
static_assert(offsetof(StinfRecord, PURDATE) == 33);
static_assert(offsetof(StinfRecord, PURFROM) == 37);
static_assert(offsetof(StinfRecord, CONDITION) == 67);
static_assert(offsetof(StinfRecord, SALEDATE) == 71);
static_assert(offsetof(StinfRecord, SALEAMT) == 75);
static_assert(offsetof(StinfRecord, SALETO) == 80);
static_assert(offsetof(StinfRecord, SALEADD) == 110);
static_assert(offsetof(StinfRecord, SALECITY) == 140);
static_assert(offsetof(StinfRecord, SALEST) == 155);
static_assert(offsetof(StinfRecord, SALEZIP) == 157);
static_assert(offsetof(StinfRecord, SALEPHONE) == 161);

inline constexpr FieldDecl kStinfFields[] = {
    DK_FIELD(StinfRecord, CODE),      DK_FIELD(StinfRecord, STNUM),
    DK_FIELD(StinfRecord, SOLDYN),    DK_FIELD(StinfRecord, ENDNUM),
    DK_FIELD(StinfRecord, PURCOST),   DK_FIELD(StinfRecord, VALUE),
    DK_FIELD(StinfRecord, COMPSET),   DK_FIELD(StinfRecord, STORED),
    DK_FIELD(StinfRecord, PURCHASED), DK_DATE(StinfRecord, PURDATE),
    DK_FIELD(StinfRecord, PURFROM),   DK_FIELD(StinfRecord, CONDITION),
    DK_DATE(StinfRecord, SALEDATE),  DK_FIELD(StinfRecord, SALEAMT),
    DK_FIELD(StinfRecord, SALETO),    DK_FIELD(StinfRecord, SALEADD),
    DK_FIELD(StinfRecord, SALECITY),  DK_FIELD(StinfRecord, SALEST),
    DK_FIELD(StinfRecord, SALEZIP),   DK_FIELD(StinfRecord, SALEPHONE),
};

// clang-format off
inline constexpr KeyDecl kStinfKeys[] = {
    // One record per set code.
    {.name = "SET_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"CODE"}, .length = 6},
};
// clang-format on

inline constexpr FileDecl kStinfDecl{
    .file_name = "STINF.DAT",
    .prefix = "STI",
    .label = "STINF: ",
    .record_size = 167,
    .fields = kStinfFields,
    .keys = kStinfKeys,
    .memo = {},
};
constexpr const FileDecl& StinfRecord::decl() { return kStinfDecl; }

namespace STI {
DK_KEY_REF(kStinfDecl, kStinfKeys, SET_KEY);
}  // namespace STI

}  // namespace dk
