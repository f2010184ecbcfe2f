// The value point that a market value or a card sale gives: what the value
// history records of it.
#pragma once

#include "data/value_history.h"
#include "data/values.h"

namespace dk {

// The point of market value `m` into `p`: its ASOF and CURVAL, or its
// PURDATE and ORGVAL where that is all it has, of its copy, basis M, the
// value's ACCORDINGTO as source (none for the value when bought). QTY is
// left to the caller. False, `p` untouched, when it has neither pair.
bool MarketValuePoint(const MvalueRecord& m, ValhistRecord& p);

// The point of card sale `s` into `p`: its price per card on its day, of
// its copy, basis S, the buyer as source, the copies sold. False, `p`
// untouched, for a sale without a day or without a price (a gift says
// nothing of what the card is worth).
bool SalePoint(const CardsoldRecord& s, ValhistRecord& p);

// Whether two points say the same: one day, one amount, one basis.
bool SamePoint(const ValhistRecord& a, const ValhistRecord& b);

}  // namespace dk
