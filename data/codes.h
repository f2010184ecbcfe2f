// The eight code tables: each has a code, a description (conditions also a
// percentage) and one unique key on the code. They are created empty; the
// collector maintains them. Deleting a code leaves the records holding it
// unchanged.
#pragma once

#include "data/record_decl.h"

namespace dk {

// ---- ABREV.DAT -----------------------------------------------------------------
// Card abbreviations (CAR:ABR).

struct AbrevRecord {
  String<6> CODE;      // the code
  String<20> DESCRIP;  // its description

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(AbrevRecord) == 26);
static_assert(offsetof(AbrevRecord, CODE) == 0);
static_assert(offsetof(AbrevRecord, DESCRIP) == 6);

inline constexpr FieldDecl kAbrevFields[] = {
    DK_FIELD(AbrevRecord, CODE),
    DK_FIELD(AbrevRecord, DESCRIP),
};

// clang-format off
inline constexpr KeyDecl kAbrevKeys[] = {
    {.name = "ABR_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"CODE"}, .length = 6},
};
// clang-format on

inline constexpr FileDecl kAbrevDecl{
    .file_name = "ABREV.DAT",
    .prefix = "ABR",
    .label = "ABREV: ",
    .record_size = 26,
    .fields = kAbrevFields,
    .keys = kAbrevKeys,
    .memo = {},
};
constexpr const FileDecl& AbrevRecord::decl() { return kAbrevDecl; }

namespace ABR {
DK_KEY_REF(kAbrevDecl, kAbrevKeys, ABR_KEY);
}  // namespace ABR

// ---- CONDIT.DAT ----------------------------------------------------------------
// Conditions (INV:COND, CDS:COND, PRG:CONDIT, STI:CONDITION).

struct ConditRecord {
  String<4> CODE;         // the code
  String<20> DESCRIP;     // its description
  Decimal<3, 2> PERCENT;  // share of the mint value a copy in this condition is worth, in percent

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(ConditRecord) == 27);
static_assert(offsetof(ConditRecord, CODE) == 0);
static_assert(offsetof(ConditRecord, DESCRIP) == 4);
static_assert(offsetof(ConditRecord, PERCENT) == 24);

inline constexpr FieldDecl kConditFields[] = {
    DK_FIELD(ConditRecord, CODE),
    DK_FIELD(ConditRecord, DESCRIP),
    DK_FIELD(ConditRecord, PERCENT),
};

// clang-format off
inline constexpr KeyDecl kConditKeys[] = {
    {.name = "CON_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"CODE"}, .length = 4},
};
// clang-format on

inline constexpr FileDecl kConditDecl{
    .file_name = "CONDIT.DAT",
    .prefix = "CON",
    .label = "CONDIT: ",
    .record_size = 27,
    .fields = kConditFields,
    .keys = kConditKeys,
    .memo = {},
};
constexpr const FileDecl& ConditRecord::decl() { return kConditDecl; }

namespace CON {
DK_KEY_REF(kConditDecl, kConditKeys, CON_KEY);
}  // namespace CON

// ---- DEFECTS.DAT ---------------------------------------------------------------
// Defects (INV:DEFECTS, CDS:DEFECT).

struct DefectsRecord {
  String<6> CODE;   // the code
  String<25> DESC;  // its description

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(DefectsRecord) == 31);
static_assert(offsetof(DefectsRecord, CODE) == 0);
static_assert(offsetof(DefectsRecord, DESC) == 6);

inline constexpr FieldDecl kDefectsFields[] = {
    DK_FIELD(DefectsRecord, CODE),
    DK_FIELD(DefectsRecord, DESC),
};

// clang-format off
inline constexpr KeyDecl kDefectsKeys[] = {
    {.name = "DEF_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"CODE"}, .length = 6},
};
// clang-format on

inline constexpr FileDecl kDefectsDecl{
    .file_name = "DEFECTS.DAT",
    .prefix = "DEF",
    .label = "DEFECTS: ",
    .record_size = 31,
    .fields = kDefectsFields,
    .keys = kDefectsKeys,
    .memo = {},
};
constexpr const FileDecl& DefectsRecord::decl() { return kDefectsDecl; }

namespace DEF {
DK_KEY_REF(kDefectsDecl, kDefectsKeys, DEF_KEY);
}  // namespace DEF

// ---- ROOKIE.DAT ----------------------------------------------------------------
// Rookie designations (CAR:ROOKIE).

struct RookieRecord {
  String<4> CODE;   // the code
  String<25> DESC;  // its description

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(RookieRecord) == 29);
static_assert(offsetof(RookieRecord, CODE) == 0);
static_assert(offsetof(RookieRecord, DESC) == 4);

inline constexpr FieldDecl kRookieFields[] = {
    DK_FIELD(RookieRecord, CODE),
    DK_FIELD(RookieRecord, DESC),
};

// clang-format off
inline constexpr KeyDecl kRookieKeys[] = {
    {.name = "RO_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"CODE"}, .length = 4},
};
// clang-format on

inline constexpr FileDecl kRookieDecl{
    .file_name = "ROOKIE.DAT",
    .prefix = "ROO",
    .label = "ROOKIE: ",
    .record_size = 29,
    .fields = kRookieFields,
    .keys = kRookieKeys,
    .memo = {},
};
constexpr const FileDecl& RookieRecord::decl() { return kRookieDecl; }

namespace ROO {
DK_KEY_REF(kRookieDecl, kRookieKeys, RO_KEY);
}  // namespace ROO

// ---- STATES.DAT ----------------------------------------------------------------
// States: the state fields of players, sellers and buyers.

struct StatesRecord {
  String<2> ST;         // the code
  String<25> FULLNAME;  // its description

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(StatesRecord) == 27);
static_assert(offsetof(StatesRecord, ST) == 0);
static_assert(offsetof(StatesRecord, FULLNAME) == 2);

inline constexpr FieldDecl kStatesFields[] = {
    DK_FIELD(StatesRecord, ST),
    DK_FIELD(StatesRecord, FULLNAME),
};

// clang-format off
inline constexpr KeyDecl kStatesKeys[] = {
    {.name = "ST_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"ST"}, .length = 2},
};
// clang-format on

inline constexpr FileDecl kStatesDecl{
    .file_name = "STATES.DAT",
    .prefix = "ST",
    .label = "STATES: ",
    .record_size = 27,
    .fields = kStatesFields,
    .keys = kStatesKeys,
    .memo = {},
};
constexpr const FileDecl& StatesRecord::decl() { return kStatesDecl; }

namespace ST {
DK_KEY_REF(kStatesDecl, kStatesKeys, ST_KEY);
}  // namespace ST

// ---- STRLOC.DAT ----------------------------------------------------------------
// Storage locations: the STORED fields of the holdings.

struct StrlocRecord {
  String<10> CODE;  // the code
  String<30> DESC;  // its description

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(StrlocRecord) == 40);
static_assert(offsetof(StrlocRecord, CODE) == 0);
static_assert(offsetof(StrlocRecord, DESC) == 10);

inline constexpr FieldDecl kStrlocFields[] = {
    DK_FIELD(StrlocRecord, CODE),
    DK_FIELD(StrlocRecord, DESC),
};

// clang-format off
inline constexpr KeyDecl kStrlocKeys[] = {
    {.name = "STR_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"CODE"}, .length = 10},
};
// clang-format on

inline constexpr FileDecl kStrlocDecl{
    .file_name = "STRLOC.DAT",
    .prefix = "STR",
    .label = "STRLOC: ",
    .record_size = 40,
    .fields = kStrlocFields,
    .keys = kStrlocKeys,
    .memo = {},
};
constexpr const FileDecl& StrlocRecord::decl() { return kStrlocDecl; }

namespace STR {
DK_KEY_REF(kStrlocDecl, kStrlocKeys, STR_KEY);
}  // namespace STR

// ---- SUBSET.DAT ----------------------------------------------------------------
// Sub-sets (CAR:SUBSET).

struct SubsetRecord {
  String<6> CODE;   // the code
  String<25> DESC;  // its description

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(SubsetRecord) == 31);
static_assert(offsetof(SubsetRecord, CODE) == 0);
static_assert(offsetof(SubsetRecord, DESC) == 6);

inline constexpr FieldDecl kSubsetFields[] = {
    DK_FIELD(SubsetRecord, CODE),
    DK_FIELD(SubsetRecord, DESC),
};

// clang-format off
inline constexpr KeyDecl kSubsetKeys[] = {
    {.name = "SUB_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"CODE"}, .length = 6},
};
// clang-format on

inline constexpr FileDecl kSubsetDecl{
    .file_name = "SUBSET.DAT",
    .prefix = "SUB",
    .label = "SUBSET: ",
    .record_size = 31,
    .fields = kSubsetFields,
    .keys = kSubsetKeys,
    .memo = {},
};
constexpr const FileDecl& SubsetRecord::decl() { return kSubsetDecl; }

namespace SUB {
DK_KEY_REF(kSubsetDecl, kSubsetKeys, SUB_KEY);
}  // namespace SUB

// ---- COMPSET.DAT ---------------------------------------------------------------
// Set names (CAR:SET, STI:CODE).

struct CompsetRecord {
  String<6> CODE;   // the code
  String<25> DESC;  // its description

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(CompsetRecord) == 31);
static_assert(offsetof(CompsetRecord, CODE) == 0);
static_assert(offsetof(CompsetRecord, DESC) == 6);

inline constexpr FieldDecl kCompsetFields[] = {
    DK_FIELD(CompsetRecord, CODE),
    DK_FIELD(CompsetRecord, DESC),
};

// clang-format off
inline constexpr KeyDecl kCompsetKeys[] = {
    {.name = "COM_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"CODE"}, .length = 6},
};
// clang-format on

inline constexpr FileDecl kCompsetDecl{
    .file_name = "COMPSET.DAT",
    .prefix = "COM",
    .label = "COMPSET: ",
    .record_size = 31,
    .fields = kCompsetFields,
    .keys = kCompsetKeys,
    .memo = {},
};
constexpr const FileDecl& CompsetRecord::decl() { return kCompsetDecl; }

namespace COM {
DK_KEY_REF(kCompsetDecl, kCompsetKeys, COM_KEY);
}  // namespace COM

}  // namespace dk
