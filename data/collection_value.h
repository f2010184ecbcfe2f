// What the collection was worth on a day, from its value history: every
// copy held that day, at its last value point on or before it, times its
// condition's share, times the copies held.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/collection_files.h"

namespace dk {

enum class ValueGrouping : uint8_t { kNone, kPlayer, kSet, kYear };

struct ValueGroup {
  std::string name;  // "LAST, FIRST", the set code, the year; "" for the whole collection
  int64_t copies = 0;
  int64_t hundredths = 0;
};

// The value of the collection in `files` on `day`, as one group or one per
// player, set or year (in the order of their names; copies of no player or
// set count under ""). A copy counts:
// - from its purchase (MVA:PURDATE; a copy without one from any day) to
//   its sale: it holds its INV:QUANTITY and the copies of its sales made
//   after the day (a sale without a day counts as made before every day);
// - at its last point on or before the day, its own or its card's (the
//   later of the two; on one day its own); a copy without one counts
//   nothing;
// - times the share of its condition (CON:PERCENT), the condition its grade
//   counts as where GRADED.DAT holds one (the grader's CONDS).
[[nodiscard]] Status CollectionValueOn(CollectionFiles& files, int32_t day, ValueGrouping by,
                                       std::vector<ValueGroup>* groups);

}  // namespace dk
