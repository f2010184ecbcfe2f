// PLAYER.DAT (the players, root of the collection), POSITION.DAT (playing
// positions, each marked as a pitcher's or not) and TEAMS.DAT (team names).
//
// The records of CARD, STATS, INVENTR, AUTOGRPS, MVALUE, PERVAL and CARDSOLD
// belong to the player whose NAMENUM they carry. PLA:POSITION names a
// POSITION.DAT record and PLA:PITCHYN is that record's POS:PITCHYN; the
// programs keep these relations, the files do not enforce them.
#pragma once

#include "data/record_decl.h"

namespace dk {

// ---- PLAYER.DAT ----------------------------------------------------------------
struct PlayerRecord {
  Long NAMENUM;  // player number, unique; see data/numbering.h
  String<20> LAST;
  String<20> FIRST;
  String<15> MIDDLE;
  String<15> NICKNAME;
  String<1> PITCHYN;     // "Y" a pitcher, "N" not; POS:PITCHYN of the position
  String<15> POSITION;   // a POS:POSITION
  Short HEIGHT;          // feet times 100 plus inches: 602 is 6'02"
  Decimal<3, 0> WEIGHT;  // whole units, up to 999
  String<1> BATS;        // "R" right, "L" left, "B" both
  String<1> THROWS;      // "R" right, "L" left
  Long BORNDATE;         // day number, 0 = none
  String<15> BORNCITY;
  String<2> BORNST;  // an ST:ST code
  String<15> HOMECITY;
  String<2> HOMEST;  // an ST:ST code
  String<5> HOMECNTRY;

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(PlayerRecord) == 139);
static_assert(offsetof(PlayerRecord, NAMENUM) == 0);
static_assert(offsetof(PlayerRecord, LAST) == 4);
static_assert(offsetof(PlayerRecord, FIRST) == 24);
static_assert(offsetof(PlayerRecord, MIDDLE) == 44);
static_assert(offsetof(PlayerRecord, NICKNAME) == 59);
static_assert(offsetof(PlayerRecord, PITCHYN) == 74);
static_assert(offsetof(PlayerRecord, POSITION) == 75);
static_assert(offsetof(PlayerRecord, HEIGHT) == 90);
static_assert(offsetof(PlayerRecord, WEIGHT) == 92);
static_assert(offsetof(PlayerRecord, BATS) == 94);
static_assert(offsetof(PlayerRecord, THROWS) == 95);
static_assert(offsetof(PlayerRecord, BORNDATE) == 96);
static_assert(offsetof(PlayerRecord, BORNCITY) == 100);
static_assert(offsetof(PlayerRecord, BORNST) == 115);
static_assert(offsetof(PlayerRecord, HOMECITY) == 117);
static_assert(offsetof(PlayerRecord, HOMEST) == 132);
static_assert(offsetof(PlayerRecord, HOMECNTRY) == 134);

inline constexpr FieldDecl kPlayerFields[] = {
    DK_FIELD(PlayerRecord, NAMENUM),   DK_FIELD(PlayerRecord, LAST),
    DK_FIELD(PlayerRecord, FIRST),     DK_FIELD(PlayerRecord, MIDDLE),
    DK_FIELD(PlayerRecord, NICKNAME),  DK_FIELD(PlayerRecord, PITCHYN),
    DK_FIELD(PlayerRecord, POSITION),  DK_FIELD(PlayerRecord, HEIGHT),
    DK_FIELD(PlayerRecord, WEIGHT),    DK_FIELD(PlayerRecord, BATS),
    DK_FIELD(PlayerRecord, THROWS),    DK_DATE(PlayerRecord, BORNDATE),
    DK_FIELD(PlayerRecord, BORNCITY),  DK_FIELD(PlayerRecord, BORNST),
    DK_FIELD(PlayerRecord, HOMECITY),  DK_FIELD(PlayerRecord, HOMEST),
    DK_FIELD(PlayerRecord, HOMECNTRY),
};

// clang-format off
inline constexpr KeyDecl kPlayerKeys[] = {
    // Numbering, and the lookup of a player by number.
    {.name = "PLA_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"NAMENUM"}, .length = 4},
    // No two players with the same four name parts; order of the player lists.
    {.name = "PLA_NAME", .kind = KeyKind::kKey, .unique = true,
     .components = {"LAST", "FIRST", "MIDDLE", "NICKNAME"}, .length = 70},
};
// clang-format on

inline constexpr FileDecl kPlayerDecl{
    .file_name = "PLAYER.DAT",
    .prefix = "PLA",
    .label = "PLAYER: ",
    .record_size = 139,
    .fields = kPlayerFields,
    .keys = kPlayerKeys,
    .memo = {},
};
constexpr const FileDecl& PlayerRecord::decl() { return kPlayerDecl; }

namespace PLA {
DK_KEY_REF(kPlayerDecl, kPlayerKeys, PLA_KEY);
DK_KEY_REF(kPlayerDecl, kPlayerKeys, PLA_NAME);
}  // namespace PLA

// ---- POSITION.DAT --------------------------------------------------------------
struct PositionRecord {
  String<15> POSITION;  // position name
  String<1> PITCHYN;    // "Y" a pitcher's position, "N" not

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(PositionRecord) == 16);
static_assert(offsetof(PositionRecord, POSITION) == 0);
static_assert(offsetof(PositionRecord, PITCHYN) == 15);

inline constexpr FieldDecl kPositionFields[] = {
    DK_FIELD(PositionRecord, POSITION),
    DK_FIELD(PositionRecord, PITCHYN),
};

// clang-format off
inline constexpr KeyDecl kPositionKeys[] = {
    {.name = "POS_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"POSITION"}, .length = 15},
};
// clang-format on

inline constexpr FileDecl kPositionDecl{
    .file_name = "POSITION.DAT",
    .prefix = "POS",
    .label = "POSITION: ",
    .record_size = 16,
    .fields = kPositionFields,
    .keys = kPositionKeys,
    .memo = {},
};
constexpr const FileDecl& PositionRecord::decl() { return kPositionDecl; }

namespace POS {
DK_KEY_REF(kPositionDecl, kPositionKeys, POS_KEY);
}  // namespace POS

// The positions of the players the programs add themselves: a season line
// says whether its player pitched; a checklist does not, and its new
// players are other players.
inline constexpr std::string_view kPitcherPosition = "PITCHER";
inline constexpr std::string_view kOtherPlayerPosition = "OTHER PLAYER";

// ---- TEAMS.DAT -----------------------------------------------------------------
struct TeamsRecord {
  String<15> LOCATION;  // team name as cards and statistics use it
  String<25> NICKNAME;
  String<1> MAJORYN;  // "Y" a major league team; only its seasons count in career totals

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(TeamsRecord) == 41);
static_assert(offsetof(TeamsRecord, LOCATION) == 0);
static_assert(offsetof(TeamsRecord, NICKNAME) == 15);
static_assert(offsetof(TeamsRecord, MAJORYN) == 40);

inline constexpr FieldDecl kTeamsFields[] = {
    DK_FIELD(TeamsRecord, LOCATION),
    DK_FIELD(TeamsRecord, NICKNAME),
    DK_FIELD(TeamsRecord, MAJORYN),
};

// clang-format off
inline constexpr KeyDecl kTeamsKeys[] = {
    {.name = "TEAM_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"LOCATION"}, .length = 15},
};
// clang-format on

inline constexpr FileDecl kTeamsDecl{
    .file_name = "TEAMS.DAT",
    .prefix = "TEA",
    .label = "TEAMS: ",
    .record_size = 41,
    .fields = kTeamsFields,
    .keys = kTeamsKeys,
    .memo = {},
};
constexpr const FileDecl& TeamsRecord::decl() { return kTeamsDecl; }

namespace TEA {
DK_KEY_REF(kTeamsDecl, kTeamsKeys, TEAM_KEY);
}  // namespace TEA

}  // namespace dk
