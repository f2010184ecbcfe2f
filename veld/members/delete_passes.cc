/*
 * Holds the table that drives a cascading delete, one row per scope and dependent file, and hands
 * it out as a read-only span. The rows only describe the work: whoever walks them picks the rows
 * of one scope and takes the starting number from the named buffer, which must therefore still
 * hold the starting record. The starting record itself has no row: PLA, CAR and INV are absent
 * from the player, card and item scopes. The sold item scope starts from a sale in CDS instead, so
 * there INV does have a row.
 */
#include "veld/members/delete_passes.h"

#include <array>

namespace dk::veld {
namespace {

// clang-format off
constexpr std::array kPasses = {
    // A player: everything that carries the player's number, and the
    // grades of his copies.
    DeletePass{.scope = kScopePlayer, .file = "GRD", .key = "GRD_KEY", .field = "INVUNIQUE",
               .from_file = "PLA", .from_field = "NAMENUM",
               .through = {.file = "INV", .key = "INV_KEY3", .field = "NAMENUM",
                           .value = "INVUNIQUE"}},
    DeletePass{.scope = kScopePlayer, .file = "CAR", .key = "NAME_KEY", .field = "NAMENUM",
               .from_file = "PLA", .from_field = "NAMENUM"},
    DeletePass{.scope = kScopePlayer, .file = "INV", .key = "INV_KEY3", .field = "NAMENUM",
               .from_file = "PLA", .from_field = "NAMENUM"},
    DeletePass{.scope = kScopePlayer, .file = "AUT", .key = "AUTO_KEY3", .field = "NAMENUM",
               .from_file = "PLA", .from_field = "NAMENUM"},
    DeletePass{.scope = kScopePlayer, .file = "MVA", .key = "MVAL_KEY3", .field = "NAMENUM",
               .from_file = "PLA", .from_field = "NAMENUM"},
    DeletePass{.scope = kScopePlayer, .file = "PER", .key = "PER_KEY3", .field = "NAMENUM",
               .from_file = "PLA", .from_field = "NAMENUM"},
    DeletePass{.scope = kScopePlayer, .file = "VAL", .key = "VAL_NAME", .field = "NAMENUM",
               .from_file = "PLA", .from_field = "NAMENUM"},
    DeletePass{.scope = kScopePlayer, .file = "WAN", .key = "WANT_NAME", .field = "NAMENUM",
               .from_file = "PLA", .from_field = "NAMENUM"},
    DeletePass{.scope = kScopePlayer, .file = "PHO", .key = "PHO_NAME", .field = "NAMENUM",
               .from_file = "PLA", .from_field = "NAMENUM"},
    DeletePass{.scope = kScopePlayer, .file = "PHJ", .key = "PHJ_NAME", .field = "NAMENUM",
               .from_file = "PLA", .from_field = "NAMENUM"},
    DeletePass{.scope = kScopePlayer, .file = "STA", .key = "NAME_KEY", .field = "NAMENUM",
               .from_file = "PLA", .from_field = "NAMENUM"},
    // A card: its copies and what hangs on them.
    DeletePass{.scope = kScopeCard, .file = "GRD", .key = "GRD_KEY", .field = "INVUNIQUE",
               .from_file = "CAR", .from_field = "UNIQUENUM",
               .through = {.file = "INV", .key = "INV_KEY4", .field = "UNIQUENUM",
                           .value = "INVUNIQUE"}},
    DeletePass{.scope = kScopeCard, .file = "INV", .key = "INV_KEY4", .field = "UNIQUENUM",
               .from_file = "CAR", .from_field = "UNIQUENUM"},
    DeletePass{.scope = kScopeCard, .file = "AUT", .key = "AUTO_KEY4", .field = "CARDNUM",
               .from_file = "CAR", .from_field = "UNIQUENUM"},
    DeletePass{.scope = kScopeCard, .file = "MVA", .key = "MVAL_KEY4", .field = "UNIQUENUM",
               .from_file = "CAR", .from_field = "UNIQUENUM"},
    DeletePass{.scope = kScopeCard, .file = "PER", .key = "PER_KEY4", .field = "UNIQUENUM",
               .from_file = "CAR", .from_field = "UNIQUENUM"},
    DeletePass{.scope = kScopeCard, .file = "VAL", .key = "VAL_CARD", .field = "UNIQUENUM",
               .from_file = "CAR", .from_field = "UNIQUENUM"},
    DeletePass{.scope = kScopeCard, .file = "WAN", .key = "WANT_CARD", .field = "UNIQUENUM",
               .from_file = "CAR", .from_field = "UNIQUENUM"},
    DeletePass{.scope = kScopeCard, .file = "PHO", .key = "PHO_CARD", .field = "UNIQUENUM",
               .from_file = "CAR", .from_field = "UNIQUENUM"},
    DeletePass{.scope = kScopeCard, .file = "PHJ", .key = "PHJ_CARD", .field = "UNIQUENUM",
               .from_file = "CAR", .from_field = "UNIQUENUM"},
    // An inventory item whose every copy was sold: the item itself goes
    // too. Its value points stay, with its sales: what it was worth until
    // it was sold.
    DeletePass{.scope = kScopeSoldItem, .file = "INV", .key = "INV_KEY2", .field = "INVUNIQUE",
               .from_file = "CDS", .from_field = "INVUNIQUE"},
    DeletePass{.scope = kScopeSoldItem, .file = "AUT", .key = "AUTO_KEY5",
               .field = "INVUNIQUENUM", .from_file = "CDS", .from_field = "INVUNIQUE"},
    DeletePass{.scope = kScopeSoldItem, .file = "MVA", .key = "INV_KEY", .field = "INVUNIQUE",
               .from_file = "CDS", .from_field = "INVUNIQUE"},
    DeletePass{.scope = kScopeSoldItem, .file = "PER", .key = "PER_KEY5", .field = "INVUNIQUE",
               .from_file = "CDS", .from_field = "INVUNIQUE"},
    DeletePass{.scope = kScopeSoldItem, .file = "GRD", .key = "GRD_KEY", .field = "INVUNIQUE",
               .from_file = "CDS", .from_field = "INVUNIQUE"},
    DeletePass{.scope = kScopeSoldItem, .file = "PHO", .key = "PHO_COPY", .field = "INVUNIQUE",
               .from_file = "CDS", .from_field = "INVUNIQUE"},
    DeletePass{.scope = kScopeSoldItem, .file = "PHJ", .key = "PHJ_COPY", .field = "INVUNIQUE",
               .from_file = "CDS", .from_field = "INVUNIQUE"},
    // An inventory item deleted by its form or by taking its last copy.
    DeletePass{.scope = kScopeItem, .file = "MVA", .key = "INV_KEY", .field = "INVUNIQUE",
               .from_file = "INV", .from_field = "INVUNIQUE", .what = "MARKET VALUE"},
    DeletePass{.scope = kScopeItem, .file = "PER", .key = "PER_KEY5", .field = "INVUNIQUE",
               .from_file = "INV", .from_field = "INVUNIQUE", .what = "PERSONAL VALUE"},
    DeletePass{.scope = kScopeItem, .file = "AUT", .key = "AUTO_KEY5", .field = "INVUNIQUENUM",
               .from_file = "INV", .from_field = "INVUNIQUE", .what = "AUTOGRAPH"},
    DeletePass{.scope = kScopeItem, .file = "VAL", .key = "VAL_COPY", .field = "INVUNIQUE",
               .from_file = "INV", .from_field = "INVUNIQUE", .what = "VALUE POINT"},
    DeletePass{.scope = kScopeItem, .file = "GRD", .key = "GRD_KEY", .field = "INVUNIQUE",
               .from_file = "INV", .from_field = "INVUNIQUE", .what = "GRADE"},
    DeletePass{.scope = kScopeItem, .file = "PHO", .key = "PHO_COPY", .field = "INVUNIQUE",
               .from_file = "INV", .from_field = "INVUNIQUE", .what = "PHOTO"},
    DeletePass{.scope = kScopeItem, .file = "PHJ", .key = "PHJ_COPY", .field = "INVUNIQUE",
               .from_file = "INV", .from_field = "INVUNIQUE"},
};
// clang-format on

}  // namespace

// The span covers a constant table, so it stays valid for the whole run, and a row added to the
// table is included without a count to update. Row order matters where a row has a middle file.
// Say card 10 has copies 100 and 101: the GRD row finds both in INV by UNIQUENUM 10 and removes
// the grades that hold 100 or 101. Were the INV row to run first, no copy would be found and the
// grades would remain. The sold item and item scopes start from the copy's number, so their GRD
// rows need no middle file.
std::span<const DeletePass> DeletePasses() { return kPasses; }

}  // namespace dk::veld
