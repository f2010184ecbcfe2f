// WANT.DAT: what the collector is looking for, one record per want. A want
// names a card, every card of a player, every card of a set code, or every
// card of a set code that the collection lacks, with how much it matters,
// the most the collector pays and the least condition or grade taken.
#pragma once

#include "data/record_decl.h"

namespace dk {

struct WantRecord {
  Long WANTNUM;            // want number, unique
  String<1> KIND;          // C a card, P a player's cards, S a set's cards, M a set's missing cards
  Long NAMENUM;            // the player (PLA:NAMENUM) of kinds C and P, else 0
  Long UNIQUENUM;          // the card (CAR:UNIQUENUM) of kind C, else 0
  String<6> SET;           // a COM:CODE of kinds S and M
  Short PRIORITY;          // 1 (most wanted) to 5
  Decimal<7, 2> MAXPRICE;  // the most paid per card; 0 for no limit
  String<4> MINCOND;       // the least condition taken, a CON:CODE; blank for any
  String<6> MINGRADER;     // or the grader whose grade counts; blank for none
  Decimal<3, 1> MINGRADE;  // and the least grade of that grader (8.5)
  String<40> NOTE;
  Long ADDED;  // day the want was added

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(WantRecord) == 83);
static_assert(offsetof(WantRecord, KIND) == 4);
static_assert(offsetof(WantRecord, NAMENUM) == 5);
static_assert(offsetof(WantRecord, UNIQUENUM) == 9);
static_assert(offsetof(WantRecord, SET) == 13);
static_assert(offsetof(WantRecord, PRIORITY) == 19);
static_assert(offsetof(WantRecord, MAXPRICE) == 21);
static_assert(offsetof(WantRecord, MINCOND) == 26);
static_assert(offsetof(WantRecord, MINGRADER) == 30);
static_assert(offsetof(WantRecord, MINGRADE) == 36);
static_assert(offsetof(WantRecord, NOTE) == 39);
static_assert(offsetof(WantRecord, ADDED) == 79);

inline constexpr FieldDecl kWantFields[] = {
    DK_FIELD(WantRecord, WANTNUM),   DK_FIELD(WantRecord, KIND),    DK_FIELD(WantRecord, NAMENUM),
    DK_FIELD(WantRecord, UNIQUENUM), DK_FIELD(WantRecord, SET),     DK_FIELD(WantRecord, PRIORITY),
    DK_FIELD(WantRecord, MAXPRICE),  DK_FIELD(WantRecord, MINCOND), DK_FIELD(WantRecord, MINGRADER),
    DK_FIELD(WantRecord, MINGRADE),  DK_FIELD(WantRecord, NOTE),    DK_DATE(WantRecord, ADDED),
};

// All keys are kept current.
// clang-format off
inline constexpr KeyDecl kWantKeys[] = {
    // Numbering, and the lookup of one want.
    {.name = "WANT_NUM", .kind = KeyKind::kKey, .unique = true,
     .components = {"WANTNUM"}, .length = 4},
    // The list by priority.
    {.name = "WANT_PRIO", .kind = KeyKind::kKey, .unique = false,
     .components = {"PRIORITY", "WANTNUM"}, .length = 6},
    // The wants of a player, and of a card.
    {.name = "WANT_NAME", .kind = KeyKind::kKey, .unique = false,
     .components = {"NAMENUM"}, .length = 4},
    {.name = "WANT_CARD", .kind = KeyKind::kKey, .unique = false,
     .components = {"UNIQUENUM"}, .length = 4},
    // The wants of a set code.
    {.name = "WANT_SET", .kind = KeyKind::kKey, .unique = false,
     .components = {"SET"}, .length = 6},
};
// clang-format on

inline constexpr FileDecl kWantDecl{
    .file_name = "WANT.DAT",
    .prefix = "WAN",
    .label = "WANT: ",
    .record_size = 83,
    .fields = kWantFields,
    .keys = kWantKeys,
    .memo = {},
};
constexpr const FileDecl& WantRecord::decl() { return kWantDecl; }

namespace WAN {
DK_KEY_REF(kWantDecl, kWantKeys, WANT_NUM);
DK_KEY_REF(kWantDecl, kWantKeys, WANT_PRIO);
DK_KEY_REF(kWantDecl, kWantKeys, WANT_NAME);
DK_KEY_REF(kWantDecl, kWantKeys, WANT_CARD);
DK_KEY_REF(kWantDecl, kWantKeys, WANT_SET);
}  // namespace WAN

}  // namespace dk
