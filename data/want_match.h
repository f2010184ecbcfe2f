// Whether the collection holds what a want (WANT.DAT) asks for.
//
// A copy meets a want's minimum when its inventory line holds a quantity
// above 0 and
//   - no minimum is given (WAN:MINCOND and WAN:MINGRADER blank), or
//   - its condition is worth at least as much as WAN:MINCOND (CON:PERCENT
//     compared; a code not in CONDIT.DAT is met only by copies of that very
//     code), or
//   - it is a slab of WAN:MINGRADER (GRADED.DAT) graded WAN:MINGRADE or
//     higher.
// Either minimum given is enough.
//
// The cards a want covers: kind C its card, kind P every card of the player
// on file, kinds S and M every card of the set code on file. A card of
// kinds C, P and S counts as held when a copy of it meets the minimum; a
// card of kind M, which wants only the cards the collection lacks, counts
// as held when any copy of it is held (the minimum is what a card bought
// for it must meet). A want is met when it covers at least one card and
// every card it covers is held.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/cards.h"
#include "data/codes.h"
#include "data/grading.h"
#include "data/holdings.h"
#include "data/wants.h"
#include "runtime/record/record_file.h"

namespace dk {

// The kinds of WAN:KIND.
namespace want_kind {
inline constexpr char kCard = 'C';
inline constexpr char kPlayer = 'P';
inline constexpr char kSet = 'S';
inline constexpr char kMissing = 'M';
}  // namespace want_kind

struct WantMatch {
  int cards = 0;               // cards the want covers
  int held = 0;                // of those, the ones held
  std::vector<int32_t> open;   // the others (CAR:UNIQUENUM), in the order found
  bool met() const { return cards > 0 && held == cards; }
};

class WantMatcher {
 public:
  // The files are read through their buffers and sequences. A file that is
  // not there holds nothing (no cards, copies, conditions or grades).
  WantMatcher(File<CardRecord>& car, File<InventrRecord>& inv, File<ConditRecord>& con,
              File<GradedRecord>& grd);

  // What the collection holds of `want`. On an error *match is unchanged.
  Status Match(const WantRecord& want, WantMatch* match);

  // Whether card `card` has a copy that meets the minimum of `want`
  // (its kind not looked at).
  Status CardMeets(const WantRecord& want, int32_t card, bool* meets);

 private:
  Status CardsCovered(const WantRecord& want, std::vector<int32_t>* cards);
  Status CopyMeets(const WantRecord& want, const InventrRecord& copy, bool* meets);
  Status Percent(std::string_view code, std::optional<int64_t>* percent);

  File<CardRecord>& car_;
  File<InventrRecord>& inv_;
  File<ConditRecord>& con_;
  File<GradedRecord>& grd_;
  // The cards of each set code, read on the first set want (the set key
  // is an index, not kept current, so the file is read once in full).
  std::optional<std::map<std::string, std::vector<int32_t>>> set_cards_;
};

}  // namespace dk
