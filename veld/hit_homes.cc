/*
 * Ties each searched file to the lists or form that show its records, and opens a search hit
 * through that table. OpenHit finds the home, builds a second context, reads the hit's record and
 * then the related ones into that context's buffers, and tries the places in table order. The
 * reads must come first, because conditions, list filters and the bar's position are all taken
 * from those buffers.
 */
#include "veld/hit_homes.h"

#include <memory>
#include <optional>
#include <string>

#include "families/field_ref.h"
#include "veld/members/lists.h"
#include "veld/startup.h"

namespace dk::veld {
namespace {

using families::RelatedRead;

// The reads of the records a card, a copy or a season is shown with.
constexpr RelatedRead PlayerOf(std::string_view namenum) {
  return {.key = "PLA:PLA_KEY", .key_field = "PLA:NAMENUM", .from = namenum};
}
constexpr RelatedRead CardOf(std::string_view uniquenum) {
  return {.key = "CAR:CARD_UNIQUE", .key_field = "CAR:UNIQUENUM", .from = uniquenum};
}
constexpr RelatedRead kCopyOfGrade = {
    .key = "INV:INV_KEY2", .key_field = "INV:INVUNIQUE", .from = "GRD:INVUNIQUE"};

// clang-format off
constexpr HitHome kHitHomes[] = {
    {.file = "PLAYER.DAT", .places = {{{.opens = "ENT_NAME"}}}},
    {.file = "CARD.DAT", .reads = {PlayerOf("CAR:NAMENUM")},
     .places = {{{.opens = "SEL_CARDINFO"}}}},
    {.file = "INVENTR.DAT", .reads = {PlayerOf("INV:NAMENUM"), CardOf("INV:UNIQUENUM")},
     .places = {{{.opens = "DIS_QUANT"}}}},
    {.file = "STATS.DAT", .reads = {PlayerOf("STA:NAMENUM")},
     .places = {{{.opens = "ENT_PITSTAT", .when = {"PLA:PITCHYN", "Y"}},
                 {.opens = "ENT_OTHNON"}}}},
    {.file = "AUTOGRPS.DAT", .places = {{{.opens = "AUTOGR"}}}},
    {.file = "MEMORBIL.DAT", .places = {{{.opens = "MEMBIL"}, {.opens = "SEL_MEMSOLD"}}}},
    {.file = "PRGUIDES.DAT", .places = {{{.opens = "PR_GUIDE"}, {.opens = "SEL_PGSOLD"}}}},
    {.file = "STINF.DAT", .places = {{{.opens = "COMP_SET"}, {.opens = "SEL_CSSOLD"}}}},
    {.file = "MVALUE.DAT", .places = {{{.opens = "VAL_MAR"}}}},
    {.file = "PERVAL.DAT", .places = {{{.opens = "VAL_PER"}}}},
    {.file = "CARDSOLD.DAT", .places = {{{.opens = "SEL_CARDSOLD"}}}},
    // A grade is shown with its copy, in the copy's inventory list.
    {.file = "GRADED.DAT",
     .reads = {kCopyOfGrade, PlayerOf("INV:NAMENUM"), CardOf("INV:UNIQUENUM")},
     .places = {{{.opens = "DIS_QUANT"}}}},
    {.file = "TEAMS.DAT", .places = {{{.opens = "TEAMS"}}}},
    {.file = "POSITION.DAT", .places = {{{.opens = "POSITION"}}}},
    {.file = "CONDIT.DAT", .places = {{{.opens = "SET_CARD"}}}},
    {.file = "ABREV.DAT", .places = {{{.opens = "SET_ABR"}}}},
    {.file = "STATES.DAT", .places = {{{.opens = "STATES"}}}},
    {.file = "ROOKIE.DAT", .places = {{{.opens = "ROOKIES"}}}},
    {.file = "DEFECTS.DAT", .places = {{{.opens = "DEFECTS"}}}},
    {.file = "STRLOC.DAT", .places = {{{.opens = "SET_STOLOC"}}}},
    {.file = "SUBSET.DAT", .places = {{{.opens = "SUB_SET"}}}},
    {.file = "COMPSET.DAT", .places = {{{.opens = "COM_SET"}}}},
    {.file = "GRADERS.DAT", .places = {{{.opens = "SET_GRADER"}}}},
};
// clang-format on

// A context beside `ctx`: the same folder with the same settings, the same
// terminal, help file, stop handler and quit, and files of its own. Its
// screens open over whatever the terminal shows. F3 in it is an ordinary
// key: the search window does not open inside what it opened.
std::unique_ptr<VeldContext> SideContext(VeldContext& ctx) {
  auto side = std::make_unique<VeldContext>(ctx.dir.path(), ctx.terminal, ctx.settings);
  side->dir = ctx.dir;
  if (ctx.quit) {
    // Files of the side context are closed before the quit of ctx runs. The raw pointer stays
    // valid because this function is stored in the context it points to; ctx itself must outlive
    // the side context.
    side->quit = [&ctx, files = side.get()] {
      files->close_all();
      ctx.quit();
    };
  }
  InstallVeldStopHandler(*side);
  side->screens.set_help_file(std::string(kVeldHelpFile), ctx.dir.path());
  // The VeldContext constructor has already hooked the search window in, so it is taken out again
  // here.
  side->screens.set_search_window(nullptr);
  side->delete_scope = ctx.delete_scope;
  return side;
}

// Judges both a place's condition and a list's own filter, against the records now in the buffers
// of ctx.
bool Holds(const families::ProgramContext& ctx, const families::ListFilter& filter) {
  return filter.field.empty() ||
         families::FieldHolds(families::ResolveField(ctx, filter.field), filter.value);
}

// Reads the records the hit is shown with; false when one is missing.
bool ReadShownWith(families::ProgramContext& ctx, const HitHome& home) {
  // Order counts, as a read may start from an earlier one: a grade's GRD:INVUNIQUE finds the copy,
  // whose INV:NAMENUM and INV:UNIQUENUM then find the player and the card.
  for (const RelatedRead& read : home.reads) {
    // Homes with fewer than three reads leave the remaining slots with an empty key.
    if (read.key.empty()) continue;
    const families::FieldRef to = families::ResolveField(ctx, read.key_field);
    const std::optional<KeyRef> key = families::ResolveKey(ctx, read.key);
    if (!to || !key) return false;
    to.file->clear(0);
    if (!families::CopyField(to, families::ResolveField(ctx, read.from)) ||
        !to.file->get(*key).ok())
      return false;
  }
  return true;
}

}  // namespace

std::span<const HitHome> HitHomes() { return kHitHomes; }

const HitHome* FindHitHome(std::string_view file_name) {
  for (const HitHome& home : kHitHomes)
    if (home.file == file_name) return &home;
  return nullptr;
}

bool OpenHit(VeldContext& ctx, const SearchHit& hit) {
  const HitHome* home = FindHitHome(hit.kind->file->file_name);
  if (home == nullptr) return false;
  std::unique_ptr<VeldContext> side = SideContext(ctx);
  RecordFile* own = side->file_named(home->file);
  // The hit's record is read before ReadShownWith, which copies its key values out of it.
  if (own == nullptr || !own->get(hit.pointer).ok() || !ReadShownWith(*side, *home)) return false;
  for (const HitPlace& place : home->places) {
    // For a season, PLA:PITCHYN of the player just read decides: "Y" takes ENT_PITSTAT, anything
    // else moves on to ENT_OTHNON.
    if (place.opens.empty() || !Holds(*side, place.when)) continue;
    const families::ListMember* list = FindList(place.opens);
    // A name that is no list, such as ENT_NAME, is a form, and it is called to change the record
    // already in the buffer.
    if (list == nullptr) {
      side->action = action::kChange;
      return side->call(place.opens);
    }
    // Places without a condition are told apart here: a memorabilia record that MEMBIL's filter
    // rejects goes on to SEL_MEMSOLD.
    if (!Holds(*side, list->filter)) continue;
    // The list's file can differ from the hit's: a grade opens DIS_QUANT at the pointer of its
    // copy, not of the grade.
    RecordFile* shown = side->file_named(list->file);
    if (shown == nullptr) return false;
    side->list_opens_at = shown->pointer();
    side->action = action::kDone;
    return side->call(place.opens);
  }
  return false;
}

}  // namespace dk::veld
