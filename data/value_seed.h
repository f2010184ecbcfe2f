// The value history's first points, taken from the market values a
// collection held before it kept a history, and the one market value per
// copy that the history makes possible.
#pragma once

#include "data/collection_files.h"

namespace dk {

// When VALHIST.DAT holds no point and MVALUE.DAT holds market values:
// - adds one point per market value (see MarketValuePoint) of its copy,
//   with the copy's quantity from INVENTR.DAT;
// - of a copy with several market values, keeps the newest (the latest
//   ASOF; of equal days the one added last) and deletes the others, whose
//   points hold what they said.
// The points are added in one transaction and the older values deleted in
// another, committed after it; when that second commit fails the points are
// taken away again, so that a failure leaves both files as they were and
// the next start tries again. A history that holds points is left as it
// is. On an error *failed names the file. The three files are closed
// afterwards.
[[nodiscard]] Status SeedValueHistory(CollectionFiles& files, const FileDecl** failed);

}  // namespace dk
