// The two files of a yearly statistics diskette, copied into the data folder
// by its installation and deleted after a complete merge: YRSTATS.DAT (season
// lines) and UPTEAMS.DAT (teams).
#pragma once

#include "data/players.h"
#include "data/record_decl.h"

namespace dk {

// ---- YRSTATS.DAT ---------------------------------------------------------------
// One season line per player, year and team. The statistics fields mean what
// the STATS.DAT fields of the same names mean (data/cards.h).

struct YrstatsRecord {
  String<20> LAST;
  String<20> FIRST;
  String<15> MID;
  String<1> PITCH_YN;  // "Y" the player is a pitcher
  Long YEAR;           // season year
  String<15> TEAM;     // as TEA:LOCATION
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
  Decimal<3, 2> SP1;
  Short SP2;
  Short SP3;
  Byte SP4;
  Decimal<0, 3> SN1;
  Decimal<0, 3> SN2;

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(YrstatsRecord) == 109);
static_assert(offsetof(YrstatsRecord, LAST) == 0);
static_assert(offsetof(YrstatsRecord, FIRST) == 20);
static_assert(offsetof(YrstatsRecord, MID) == 40);
static_assert(offsetof(YrstatsRecord, PITCH_YN) == 55);
static_assert(offsetof(YrstatsRecord, YEAR) == 56);
static_assert(offsetof(YrstatsRecord, TEAM) == 60);
static_assert(offsetof(YrstatsRecord, SB1) == 75);
static_assert(offsetof(YrstatsRecord, SB2) == 77);
static_assert(offsetof(YrstatsRecord, SB3) == 79);
static_assert(offsetof(YrstatsRecord, SB4) == 81);
static_assert(offsetof(YrstatsRecord, SB5) == 83);
static_assert(offsetof(YrstatsRecord, SB6) == 85);
static_assert(offsetof(YrstatsRecord, SB7) == 87);
static_assert(offsetof(YrstatsRecord, SB8) == 89);
static_assert(offsetof(YrstatsRecord, SB9) == 91);
static_assert(offsetof(YrstatsRecord, SB10) == 93);
static_assert(offsetof(YrstatsRecord, SB11) == 95);
static_assert(offsetof(YrstatsRecord, SP1) == 97);
static_assert(offsetof(YrstatsRecord, SP2) == 100);
static_assert(offsetof(YrstatsRecord, SP3) == 102);
static_assert(offsetof(YrstatsRecord, SP4) == 104);
static_assert(offsetof(YrstatsRecord, SN1) == 105);
static_assert(offsetof(YrstatsRecord, SN2) == 107);

inline constexpr FieldDecl kYrstatsFields[] = {
    DK_FIELD(YrstatsRecord, LAST), DK_FIELD(YrstatsRecord, FIRST),
    DK_FIELD(YrstatsRecord, MID),  DK_FIELD(YrstatsRecord, PITCH_YN),
    DK_FIELD(YrstatsRecord, YEAR), DK_FIELD(YrstatsRecord, TEAM),
    DK_FIELD(YrstatsRecord, SB1),  DK_FIELD(YrstatsRecord, SB2),
    DK_FIELD(YrstatsRecord, SB3),  DK_FIELD(YrstatsRecord, SB4),
    DK_FIELD(YrstatsRecord, SB5),  DK_FIELD(YrstatsRecord, SB6),
    DK_FIELD(YrstatsRecord, SB7),  DK_FIELD(YrstatsRecord, SB8),
    DK_FIELD(YrstatsRecord, SB9),  DK_FIELD(YrstatsRecord, SB10),
    DK_FIELD(YrstatsRecord, SB11), DK_FIELD(YrstatsRecord, SP1),
    DK_FIELD(YrstatsRecord, SP2),  DK_FIELD(YrstatsRecord, SP3),
    DK_FIELD(YrstatsRecord, SP4),  DK_FIELD(YrstatsRecord, SN1),
    DK_FIELD(YrstatsRecord, SN2),
};

// clang-format off
inline constexpr KeyDecl kYrstatsKeys[] = {
    {.name = "YRS_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"LAST", "FIRST", "MID", "YEAR"}, .length = 59},
    {.name = "PITCH_KEY", .kind = KeyKind::kKey, .unique = false,
     .components = {"PITCH_YN"}, .length = 1},
};
// clang-format on

inline constexpr FileDecl kYrstatsDecl{
    .file_name = "YRSTATS.DAT",
    .prefix = "YST",
    .label = "YRSTATS: ",
    .record_size = 109,
    .fields = kYrstatsFields,
    .keys = kYrstatsKeys,
    .memo = {},
};
constexpr const FileDecl& YrstatsRecord::decl() { return kYrstatsDecl; }

namespace YST {
DK_KEY_REF(kYrstatsDecl, kYrstatsKeys, YRS_KEY);
DK_KEY_REF(kYrstatsDecl, kYrstatsKeys, PITCH_KEY);
}  // namespace YST

// ---- UPTEAMS.DAT ---------------------------------------------------------------
// Teams, in the layout of TEAMS.DAT: a whole record is copied into a TEAMS.DAT record.

struct UpteamsRecord {
  String<15> LOCATION;
  String<25> NICKNAME;
  String<1> MAJORYN;

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(UpteamsRecord) == 41);
static_assert(offsetof(UpteamsRecord, LOCATION) == 0);
static_assert(offsetof(UpteamsRecord, NICKNAME) == 15);
static_assert(offsetof(UpteamsRecord, MAJORYN) == 40);

inline constexpr FieldDecl kUpteamsFields[] = {
    DK_FIELD(UpteamsRecord, LOCATION),
    DK_FIELD(UpteamsRecord, NICKNAME),
    DK_FIELD(UpteamsRecord, MAJORYN),
};

// clang-format off
inline constexpr KeyDecl kUpteamsKeys[] = {
    {.name = "TEAM_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"LOCATION"}, .length = 15},
};
// clang-format on

inline constexpr FileDecl kUpteamsDecl{
    .file_name = "UPTEAMS.DAT",
    .prefix = "UPT",
    .label = "UPTEAMS: ",
    .record_size = 41,
    .fields = kUpteamsFields,
    .keys = kUpteamsKeys,
    .memo = {},
};
constexpr const FileDecl& UpteamsRecord::decl() { return kUpteamsDecl; }

namespace UPT {
DK_KEY_REF(kUpteamsDecl, kUpteamsKeys, TEAM_KEY);
}  // namespace UPT

// UpteamsRecord has the offsets of TeamsRecord (asserted with the same
// numbers), so a whole record copies across.
static_assert(sizeof(UpteamsRecord) == sizeof(TeamsRecord));

}  // namespace dk
