/*
 * Turns a market value or a sale into a history point by filling the caller's record field by
 * field, with no file access, and compares two such points.
 */
#include "data/value_point.h"

namespace dk {

bool MarketValuePoint(const MvalueRecord& m, ValhistRecord& p) {
  // A pair counts only with both day and amount nonzero, and the current pair wins: CURVAL 900
  // with ASOF 0 falls back to PURDATE and ORGVAL.
  const bool current = m.ASOF.get() != 0 && m.CURVAL.scaled() != 0;
  const bool bought = m.PURDATE.get() != 0 && m.ORGVAL.scaled() != 0;
  if (!current && !bought) return false;
  p.NAMENUM = m.NAMENUM.get();
  p.UNIQUENUM = m.UNIQUENUM.get();
  p.INVUNIQUE = m.INVUNIQUE.get();
  p.DATE = current ? m.ASOF.get() : m.PURDATE.get();
  p.AMOUNT = current ? m.CURVAL : m.ORGVAL;
  p.BASIS = "M";
  p.SOURCE = current ? m.ACCORDINGTO.text() : "";
  return true;
}

bool SalePoint(const CardsoldRecord& s, ValhistRecord& p) {
  if (s.SOLD_DATE.get() == 0 || s.SALEPRICE.scaled() == 0) return false;
  p.NAMENUM = s.NAMENUM.get();
  p.UNIQUENUM = s.UNIQUENUM.get();
  p.INVUNIQUE = s.INVUNIQUE.get();
  p.DATE = s.SOLD_DATE.get();
  p.AMOUNT = s.SALEPRICE;
  p.BASIS = "S";
  p.SOURCE = s.SOLDTO.text();
  p.QTY = s.CURQTY.get();
  return true;
}

bool SamePoint(const ValhistRecord& a, const ValhistRecord& b) {
  // Copy, card, source and quantity are not compared, so points of different copies can match.
  return a.DATE.get() == b.DATE.get() && a.AMOUNT.scaled() == b.AMOUNT.scaled() &&
         a.BASIS.text() == b.BASIS.text();
}

}  // namespace dk
