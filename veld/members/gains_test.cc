#include "veld/members/gains.h"

#include <gtest/gtest.h>

namespace dk::veld {
namespace {

std::array<int64_t, 6> Values(const std::array<Gain, 6>& g) {
  std::array<int64_t, 6> out{};
  for (size_t i = 0; i < g.size(); ++i) out[i] = g[i].hundredths;
  return out;
}

TEST(Gains, MarketGainsPerCard) {
  // Bought at 1.00, worth 2.00 then and 5.00 now, in a condition worth 80%.
  auto g = MarketGains({.percent = 8000, .orgval = 200, .curval = 500, .purprice = 100});
  EXPECT_EQ(g[0], (Gain{60, true}));
  EXPECT_EQ(g[1], (Gain{300, true}));
  EXPECT_EQ(g[2], (Gain{240, true}));
}

TEST(Gains, SaleGainsForTheQuantitySold) {
  struct Case {
    const char* name;
    ValueAmounts values;
    int64_t sale, quantity;
    std::array<int64_t, 6> want;
  } cases[] = {
      {"four at 3.50", {8000, 200, 500, 100}, 350, 4, {240, 1200, 960, 1000, 760, -200}},
      {"two at 9.00", {8000, 1000, 1250, 500}, 900, 2, {600, 1000, 400, 800, 200, -200}},
      {"none sold", {8000, 1000, 1250, 500}, 900, 0, {0, 0, 0, 0, 0, 0}},
      // A condition without a record counts as 0%.
      {"unknown condition", {0, 1000, 1250, 500}, 900, 2, {-1000, -1000, 0, 800, 1800, 1800}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = SaleGains(c.values, c.sale, c.quantity);
    EXPECT_TRUE(AllFit(g));
    EXPECT_EQ(Values(g), c.want);
  }
}

TEST(Gains, RoundToTheNearestHundredthHalfAwayFromZero) {
  // 80.05% of 1.10 is 0.88055: 0.88; 12.5% of 1.00 is 0.125: 0.13 either side of zero.
  EXPECT_EQ(MarketGains({.percent = 8005, .orgval = 110})[0].hundredths, 88);
  EXPECT_EQ(MarketGains({.percent = 1250, .orgval = 100})[0].hundredths, 13);
  EXPECT_EQ(MarketGains({.percent = 1250, .orgval = -100})[0].hundredths, -13);
  // 50% of 2.01 is exactly 1.005: 1.01 (binary floating point makes it 1.00499...).
  EXPECT_EQ(MarketGains({.percent = 5000, .orgval = 201})[0].hundredths, 101);
}

TEST(Gains, AGainBeyondTheFieldIsMarkedAndHeldAtTheLimit) {
  // 999 copies at a gain of 100.10 each: 99999.90 fits; 1000 copies do not.
  auto fits = SaleGains({.purprice = 0}, 10010, 999);
  EXPECT_TRUE(fits[3].fits);
  EXPECT_EQ(fits[3].hundredths, 9'999'990);
  auto too_large = SaleGains({.purprice = 0}, 10010, 1000);
  EXPECT_FALSE(AllFit(too_large));
  EXPECT_EQ(too_large[3], (Gain{kMaxScaledGain, false}));
  auto too_small = SaleGains({.purprice = 10010}, 0, 1000);
  EXPECT_EQ(too_small[3], (Gain{-kMaxScaledGain, false}));
  // The largest amounts the value fields hold do not overflow the sums.
  auto huge = SaleGains(
      {.percent = 99999, .orgval = 999'999'999, .curval = -999'999'999, .purprice = 999'999'999},
      999'999'999, 2'147'483'647);
  EXPECT_FALSE(AllFit(huge));
  EXPECT_EQ(huge[0].hundredths, kMaxScaledGain);
  EXPECT_EQ(huge[1].hundredths, -kMaxScaledGain);
}

}  // namespace
}  // namespace dk::veld
