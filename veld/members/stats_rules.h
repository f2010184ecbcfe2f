// The rules of the statistics: the season forms ENT_STATPIT and
// ENT_STATOTH, and the season lists ENT_PITSTAT and ENT_OTHNON with their
// career totals line.
#pragma once

#include <array>
#include <cstdint>

#include "data/cards.h"
#include "veld/family_names.h"

namespace dk::veld {

// ENT_STATPIT, ENT_STATOTH: the season held to the player; a year of 4
// digits; thirds of an inning 0 to 2.
extern const FormHooks kSeasonRules;

// ENT_PITSTAT and ENT_OTHNON: the totals of the player's big-league
// seasons on row 24, summed when the list opens and kept through Ins,
// Enter and Del.
extern const ListHooks kPitchingListRules;
extern const ListHooks kBattingListRules;

// The counters of a season that the totals sum: SB1 to SB11, then the
// whole innings (SP2), games started (SP3) and thirds of an inning (SP4).
struct SeasonCounters {
  static constexpr int kWhole = 11, kStarted = 12, kThirds = 13;
  std::array<int64_t, 14> v{};

  static SeasonCounters Of(const StatsRecord& season);
  // Adds (sign 1) or takes off (sign -1) a season; the thirds stay 0 to 2,
  // whole innings moved in or out of them.
  void add(const SeasonCounters& season, int sign = 1);
};

// The career ratios of the totals line; a division by zero gives 0.
// Innings are the whole innings plus 0, 0.33 or 0.67 for 0, 1, 2 thirds.
double CareerEra(const SeasonCounters& totals);
double CareerBattingAverage(const SeasonCounters& totals);
double CareerSluggingAverage(const SeasonCounters& totals);

}  // namespace dk::veld
