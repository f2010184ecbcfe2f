// CARD.DAT (the cards of each player) and STATS.DAT (one line of season
// statistics per player, year and team). The physical copies of a card are
// INVENTR.DAT records (data/holdings.h).
#pragma once

#include "data/record_decl.h"

namespace dk {

// ---- CARD.DAT ------------------------------------------------------------------
// The memo HIGHLTS holds 60 characters of highlights (2 lines of 30 on the form).
// The indexes are built by the reports right before they read in their order.

struct CardRecord {
  Long UNIQUENUM;          // card number of the collection, unique; see data/numbering.h
  Long NAMENUM;            // the player (PLA:NAMENUM)
  Short YEAR;              // year of the card, four digits
  String<1> MANUFACTURER;  // company code: "B", "D", "F", "S", "T", "U" or "O"
  Long CARDNUMB;           // number printed on the card, up to four digits
  String<15> TEAM;         // a TEA:LOCATION
  String<6> ABR;           // an ABR:CODE
  String<6> SET;           // a COM:CODE
  String<6> SUBSET;        // a SUB:CODE
  String<4> ROOKIE;        // a ROO:CODE
  String<30> ACQUIRED;     // how or where the card was acquired
  String<1> DRAFTYN;       // "Y" the player was drafted, "N" not
  Long DRAFTDATE;          // day number
  String<15> DRAFTBY;
  String<10> DRAFTROUND;
  Decimal<3, 0> JERSEY;  // jersey number

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(CardRecord) == 114);
static_assert(offsetof(CardRecord, UNIQUENUM) == 0);
static_assert(offsetof(CardRecord, NAMENUM) == 4);
static_assert(offsetof(CardRecord, YEAR) == 8);
static_assert(offsetof(CardRecord, MANUFACTURER) == 10);
static_assert(offsetof(CardRecord, CARDNUMB) == 11);
static_assert(offsetof(CardRecord, TEAM) == 15);
static_assert(offsetof(CardRecord, ABR) == 30);
static_assert(offsetof(CardRecord, SET) == 36);
static_assert(offsetof(CardRecord, SUBSET) == 42);
static_assert(offsetof(CardRecord, ROOKIE) == 48);
static_assert(offsetof(CardRecord, ACQUIRED) == 52);
static_assert(offsetof(CardRecord, DRAFTYN) == 82);
static_assert(offsetof(CardRecord, DRAFTDATE) == 83);
static_assert(offsetof(CardRecord, DRAFTBY) == 87);
static_assert(offsetof(CardRecord, DRAFTROUND) == 102);
static_assert(offsetof(CardRecord, JERSEY) == 112);

inline constexpr FieldDecl kCardFields[] = {
    DK_FIELD(CardRecord, UNIQUENUM),  DK_FIELD(CardRecord, NAMENUM),
    DK_FIELD(CardRecord, YEAR),       DK_FIELD(CardRecord, MANUFACTURER),
    DK_FIELD(CardRecord, CARDNUMB),   DK_FIELD(CardRecord, TEAM),
    DK_FIELD(CardRecord, ABR),        DK_FIELD(CardRecord, SET),
    DK_FIELD(CardRecord, SUBSET),     DK_FIELD(CardRecord, ROOKIE),
    DK_FIELD(CardRecord, ACQUIRED),   DK_FIELD(CardRecord, DRAFTYN),
    DK_DATE(CardRecord, DRAFTDATE),  DK_FIELD(CardRecord, DRAFTBY),
    DK_FIELD(CardRecord, DRAFTROUND), DK_FIELD(CardRecord, JERSEY),
};

// clang-format off
inline constexpr KeyDecl kCardKeys[] = {
    {.name = "MANF", .kind = KeyKind::kKey, .unique = false,
     .components = {"MANUFACTURER"}, .length = 1},
    // Order of a player's cards in every card list.
    {.name = "PRTIND", .kind = KeyKind::kKey, .unique = false,
     .components = {"NAMENUM", "YEAR", "MANUFACTURER", "CARDNUMB"}, .length = 11},
    // Numbering, and the lookup of a card from the files that refer to it.
    {.name = "CARD_UNIQUE", .kind = KeyKind::kKey, .unique = true,
     .components = {"UNIQUENUM"}, .length = 4},
    // All cards of a player.
    {.name = "NAME_KEY", .kind = KeyKind::kKey, .unique = false,
     .components = {"NAMENUM"}, .length = 4},
    {.name = "TMYR_KEY", .kind = KeyKind::kIndex, .unique = false,
     .components = {"YEAR", "TEAM"}, .length = 17},
    {.name = "ABB_KEY", .kind = KeyKind::kIndex, .unique = false,
     .components = {"YEAR", "ABR"}, .length = 8},
    {.name = "SET_KEY", .kind = KeyKind::kIndex, .unique = false,
     .components = {"SET", "CARDNUMB"}, .length = 10},
    // A player's cards of one year.
    {.name = "YEAR_KEY", .kind = KeyKind::kKey, .unique = false,
     .components = {"NAMENUM", "YEAR"}, .length = 6},
    {.name = "YRMN_KEY", .kind = KeyKind::kIndex, .unique = false,
     .components = {"YEAR", "MANUFACTURER"}, .length = 3},
    {.name = "YRMNTM_KEY", .kind = KeyKind::kIndex, .unique = false,
     .components = {"YEAR", "MANUFACTURER", "TEAM"}, .length = 18},
    {.name = "ROOK_KEY", .kind = KeyKind::kIndex, .unique = false,
     .components = {"YEAR", "ROOKIE"}, .length = 6},
    {.name = "SUB_KEY", .kind = KeyKind::kIndex, .unique = false,
     .components = {"YEAR", "SUBSET"}, .length = 8},
    {.name = "YRNAME", .kind = KeyKind::kIndex, .unique = false,
     .components = {"YEAR", "NAMENUM"}, .length = 6},
};
// clang-format on

inline constexpr FileDecl kCardDecl{
    .file_name = "CARD.DAT",
    .prefix = "CAR",
    .label = "CARD: ",
    .record_size = 114,
    .fields = kCardFields,
    .keys = kCardKeys,
    .memo = {.name = "HIGHLTS", .size = 60},
};
constexpr const FileDecl& CardRecord::decl() { return kCardDecl; }

namespace CAR {
DK_KEY_REF(kCardDecl, kCardKeys, MANF);
DK_KEY_REF(kCardDecl, kCardKeys, PRTIND);
DK_KEY_REF(kCardDecl, kCardKeys, CARD_UNIQUE);
DK_KEY_REF(kCardDecl, kCardKeys, NAME_KEY);
DK_KEY_REF(kCardDecl, kCardKeys, TMYR_KEY);
DK_KEY_REF(kCardDecl, kCardKeys, ABB_KEY);
DK_KEY_REF(kCardDecl, kCardKeys, SET_KEY);
DK_KEY_REF(kCardDecl, kCardKeys, YEAR_KEY);
DK_KEY_REF(kCardDecl, kCardKeys, YRMN_KEY);
DK_KEY_REF(kCardDecl, kCardKeys, YRMNTM_KEY);
DK_KEY_REF(kCardDecl, kCardKeys, ROOK_KEY);
DK_KEY_REF(kCardDecl, kCardKeys, SUB_KEY);
DK_KEY_REF(kCardDecl, kCardKeys, YRNAME);
}  // namespace CAR

// ---- STATS.DAT -----------------------------------------------------------------
// SB1 to SB11 count different things for pitchers (PLA:PITCHYN "Y") and for
// other players:
//   SB    1     2       3      4         5        6        7     8       9   10  11
//   pit   wins  losses  games  complete  saves    hits     runs  earned  BB  SO  shut outs
//   oth   games at bats runs   hits      doubles  triples  HR    RBI     SB  BB  SO
// SP1 to SP4 are kept for pitchers only, SN1 and SN2 for other players only;
// the averages are stored as entered or delivered, never computed here.
// The indexes S1 to N2 serve the ranked statistics report, which builds the
// one it ranks by before reading.

struct StatsRecord {
  Long NAMENUM;     // the player (PLA:NAMENUM)
  Long YEAR;        // season year
  String<15> TEAM;  // a TEA:LOCATION
  Short SB1;
  Short SB2;
  Short SB3;
  Short SB4;
  Short SB5;
  Short SB6;
  Short SB7;
  Short SB8;
  Short SB9;
  Short SB10;
  Short SB11;
  Decimal<3, 2> SP1;  // earned run average
  Short SP2;          // innings pitched, whole innings
  Short SP3;          // games started
  Byte SP4;           // outs of the last, unfinished inning: 0, 1 or 2
  Decimal<0, 3> SN1;  // batting average
  Decimal<0, 3> SN2;  // slugging average

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(StatsRecord) == 57);
static_assert(offsetof(StatsRecord, NAMENUM) == 0);
static_assert(offsetof(StatsRecord, YEAR) == 4);
static_assert(offsetof(StatsRecord, TEAM) == 8);
static_assert(offsetof(StatsRecord, SB1) == 23);
static_assert(offsetof(StatsRecord, SB2) == 25);
static_assert(offsetof(StatsRecord, SB3) == 27);
static_assert(offsetof(StatsRecord, SB4) == 29);
static_assert(offsetof(StatsRecord, SB5) == 31);
static_assert(offsetof(StatsRecord, SB6) == 33);
static_assert(offsetof(StatsRecord, SB7) == 35);
static_assert(offsetof(StatsRecord, SB8) == 37);
static_assert(offsetof(StatsRecord, SB9) == 39);
static_assert(offsetof(StatsRecord, SB10) == 41);
static_assert(offsetof(StatsRecord, SB11) == 43);
static_assert(offsetof(StatsRecord, SP1) == 45);
static_assert(offsetof(StatsRecord, SP2) == 48);
static_assert(offsetof(StatsRecord, SP3) == 50);
static_assert(offsetof(StatsRecord, SP4) == 52);
static_assert(offsetof(StatsRecord, SN1) == 53);
static_assert(offsetof(StatsRecord, SN2) == 55);

inline constexpr FieldDecl kStatsFields[] = {
    DK_FIELD(StatsRecord, NAMENUM), DK_FIELD(StatsRecord, YEAR), DK_FIELD(StatsRecord, TEAM),
    DK_FIELD(StatsRecord, SB1),     DK_FIELD(StatsRecord, SB2),  DK_FIELD(StatsRecord, SB3),
    DK_FIELD(StatsRecord, SB4),     DK_FIELD(StatsRecord, SB5),  DK_FIELD(StatsRecord, SB6),
    DK_FIELD(StatsRecord, SB7),     DK_FIELD(StatsRecord, SB8),  DK_FIELD(StatsRecord, SB9),
    DK_FIELD(StatsRecord, SB10),    DK_FIELD(StatsRecord, SB11), DK_FIELD(StatsRecord, SP1),
    DK_FIELD(StatsRecord, SP2),     DK_FIELD(StatsRecord, SP3),  DK_FIELD(StatsRecord, SP4),
    DK_FIELD(StatsRecord, SN1),     DK_FIELD(StatsRecord, SN2),
};

// clang-format off
inline constexpr KeyDecl kStatsKeys[] = {
    // One line per player, year and team; order of a player's lines.
    {.name = "STA_UNIQUE", .kind = KeyKind::kKey, .unique = true,
     .components = {"NAMENUM", "YEAR", "TEAM"}, .length = 23},
    // All lines of a player.
    {.name = "NAME_KEY", .kind = KeyKind::kKey, .unique = false,
     .components = {"NAMENUM"}, .length = 4},
    {.name = "S1", .kind = KeyKind::kIndex, .unique = false,
     .components = {"SB1"}, .length = 2},
    {.name = "S2", .kind = KeyKind::kIndex, .unique = false,
     .components = {"SB2"}, .length = 2},
    {.name = "S3", .kind = KeyKind::kIndex, .unique = false,
     .components = {"SB3"}, .length = 2},
    {.name = "S4", .kind = KeyKind::kIndex, .unique = false,
     .components = {"SB4"}, .length = 2},
    {.name = "S5", .kind = KeyKind::kIndex, .unique = false,
     .components = {"SB5"}, .length = 2},
    {.name = "S6", .kind = KeyKind::kIndex, .unique = false,
     .components = {"SB6"}, .length = 2},
    {.name = "S7", .kind = KeyKind::kIndex, .unique = false,
     .components = {"SB7"}, .length = 2},
    {.name = "S8", .kind = KeyKind::kIndex, .unique = false,
     .components = {"SB8"}, .length = 2},
    {.name = "S9", .kind = KeyKind::kIndex, .unique = false,
     .components = {"SB9"}, .length = 2},
    {.name = "S10", .kind = KeyKind::kIndex, .unique = false,
     .components = {"SB10"}, .length = 2},
    {.name = "S11", .kind = KeyKind::kIndex, .unique = false,
     .components = {"SB11"}, .length = 2},
    {.name = "P1", .kind = KeyKind::kIndex, .unique = false,
     .components = {"SP1"}, .length = 3},
    // Innings pitched with the outs of the last inning.
    {.name = "P2", .kind = KeyKind::kIndex, .unique = false,
     .components = {"SP2", "SP4"}, .length = 3},
    {.name = "P3", .kind = KeyKind::kIndex, .unique = false,
     .components = {"SP3"}, .length = 2},
    {.name = "N1", .kind = KeyKind::kIndex, .unique = false,
     .components = {"SN1"}, .length = 2},
    {.name = "N2", .kind = KeyKind::kIndex, .unique = false,
     .components = {"SN2"}, .length = 2},
};
// clang-format on

inline constexpr FileDecl kStatsDecl{
    .file_name = "STATS.DAT",
    .prefix = "STA",
    .label = "STATS: ",
    .record_size = 57,
    .fields = kStatsFields,
    .keys = kStatsKeys,
    .memo = {},
};
constexpr const FileDecl& StatsRecord::decl() { return kStatsDecl; }

namespace STA {
DK_KEY_REF(kStatsDecl, kStatsKeys, STA_UNIQUE);
DK_KEY_REF(kStatsDecl, kStatsKeys, NAME_KEY);
DK_KEY_REF(kStatsDecl, kStatsKeys, S1);
DK_KEY_REF(kStatsDecl, kStatsKeys, S2);
DK_KEY_REF(kStatsDecl, kStatsKeys, S3);
DK_KEY_REF(kStatsDecl, kStatsKeys, S4);
DK_KEY_REF(kStatsDecl, kStatsKeys, S5);
DK_KEY_REF(kStatsDecl, kStatsKeys, S6);
DK_KEY_REF(kStatsDecl, kStatsKeys, S7);
DK_KEY_REF(kStatsDecl, kStatsKeys, S8);
DK_KEY_REF(kStatsDecl, kStatsKeys, S9);
DK_KEY_REF(kStatsDecl, kStatsKeys, S10);
DK_KEY_REF(kStatsDecl, kStatsKeys, S11);
DK_KEY_REF(kStatsDecl, kStatsKeys, P1);
DK_KEY_REF(kStatsDecl, kStatsKeys, P2);
DK_KEY_REF(kStatsDecl, kStatsKeys, P3);
DK_KEY_REF(kStatsDecl, kStatsKeys, N1);
DK_KEY_REF(kStatsDecl, kStatsKeys, N2);
}  // namespace STA

}  // namespace dk
