// The value history's first points, taken from the market values a
// collection held before it kept a history.
#pragma once

#include "data/collection_files.h"

namespace dk {

// When VALHIST.DAT holds no point and MVALUE.DAT holds market values, adds
// one point per market value: its ASOF and CURVAL, or its PURDATE and ORGVAL
// where that is all it has (a market value with neither pair gives none).
// The point is of the copy (its quantity from INVENTR.DAT) with basis M and
// the value's ACCORDINGTO as its source. Every point is added in one
// transaction, so a failure leaves the history empty and the next start
// tries again; a history that holds points is left as it is. The three
// files are closed afterwards.
[[nodiscard]] Status SeedValueHistory(CollectionFiles& files);

}  // namespace dk
