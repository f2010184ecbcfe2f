#include "veld/members/gains.h"

namespace dk::veld {
namespace {

// Exact products of the amounts need more than 64 bits: an amount of nine
// digits, a percentage of five and a quantity of up to ten.
__extension__ typedef __int128 Wide;

// One hundredth of an amount is 10^4 units of p * amount: p carries four
// decimals (a percentage with two, divided by 100).
constexpr Wide kUnitsPerHundredth = 10'000;

// `units` (millionths) rounded to hundredths, half away from zero.
Gain Hundredths(Wide units) {
  bool negative = units < 0;
  Wide magnitude = negative ? -units : units;
  Wide rounded = (magnitude + kUnitsPerHundredth / 2) / kUnitsPerHundredth;
  bool fits = rounded <= kMaxScaledGain;
  if (!fits) rounded = kMaxScaledGain;
  return {.hundredths = static_cast<int64_t>(negative ? -rounded : rounded), .fits = fits};
}

// The amounts as millionths: p * value and a plain amount.
Wide Share(int64_t percent, int64_t value) { return static_cast<Wide>(percent) * value; }
Wide Plain(int64_t amount) { return static_cast<Wide>(amount) * kUnitsPerHundredth; }

}  // namespace

std::array<Gain, 3> MarketGains(const ValueAmounts& a) {
  return {Hundredths(Share(a.percent, a.orgval) - Plain(a.purprice)),
          Hundredths(Share(a.percent, a.curval) - Plain(a.purprice)),
          Hundredths(Share(a.percent, a.curval - a.orgval))};
}

std::array<Gain, 6> SaleGains(const ValueAmounts& a, int64_t saleprice, int64_t quantity) {
  Wide q = quantity;
  return {Hundredths((Share(a.percent, a.orgval) - Plain(a.purprice)) * q),
          Hundredths((Share(a.percent, a.curval) - Plain(a.purprice)) * q),
          Hundredths(Share(a.percent, a.curval - a.orgval) * q),
          Hundredths((Plain(saleprice) - Plain(a.purprice)) * q),
          Hundredths((Plain(saleprice) - Share(a.percent, a.orgval)) * q),
          Hundredths((Plain(saleprice) - Share(a.percent, a.curval)) * q)};
}

}  // namespace dk::veld
