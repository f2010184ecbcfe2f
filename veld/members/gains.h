// The gains of a market value and of a card sale, worked out exactly on
// the stored amounts and rounded once to the nearest hundredth (half away
// from zero), as the gain fields hold them.
//
// Amounts come in hundredths as the decimal fields hold them; the
// condition's share of the mint value comes as its percentage in
// hundredths of a percent (CON:PERCENT 80.00 is 8000), so p = percent / 100.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace dk::veld {

// The largest gain the gain fields (two decimals, five integer digits)
// hold, in hundredths: 99999.99.
inline constexpr int64_t kMaxScaledGain = 9'999'999;

// A gain as the forms show it: every value the gain fields hold.
inline constexpr std::string_view kGainMask = "-zz,zz9.99";

// The message of a gain the gain fields cannot hold.
inline constexpr std::string_view kGainTooLarge = "GAIN TOO LARGE TO STORE";

// A gain in hundredths, clamped to what the gain fields hold; `fits` is
// false when it was clamped.
struct Gain {
  int64_t hundredths = 0;
  bool fits = true;
  bool operator==(const Gain&) const = default;
};

struct ValueAmounts {
  int64_t percent = 0;   // CON:PERCENT in hundredths of a percent
  int64_t orgval = 0;    // mint value at purchase
  int64_t curval = 0;    // mint value now
  int64_t purprice = 0;  // price paid per card
};

// Per card: p*orgval - price, p*curval - price, (curval - orgval)*p.
std::array<Gain, 3> MarketGains(const ValueAmounts& a);

// For `quantity` cards sold at `saleprice` each: the three market gains
// times the quantity, then (sale - price), (sale - p*orgval) and
// (sale - p*curval), each times the quantity.
std::array<Gain, 6> SaleGains(const ValueAmounts& a, int64_t saleprice, int64_t quantity);

// True when every gain fits.
template <size_t N>
bool AllFit(const std::array<Gain, N>& gains) {
  for (const Gain& g : gains)
    if (!g.fits) return false;
  return true;
}

}  // namespace dk::veld
