// What a copy is worth by its condition: the mint value times the
// condition's share (CON:PERCENT).
#pragma once

#include <cstdint>

namespace dk {

// value x percent / 100 in cents, rounded half away from zero; the percent
// has two decimals (85.00 is 8500).
inline int64_t PercentOf(int64_t cents, int64_t percent_scaled) {
  const int64_t product = cents * percent_scaled;
  const int64_t half = product < 0 ? -5000 : 5000;
  return (product + half) / 10000;
}

}  // namespace dk
