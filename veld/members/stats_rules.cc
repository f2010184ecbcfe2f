/*
 * Keeps career totals under the pitching and batting season lists and checks entries in the season
 * forms. When a list opens, the player's major-league seasons are summed into the run's state.
 * Around a change, add or delete, the season is noted before the call and the sums are corrected
 * after it, so the seasons need not be read through again. Each pass formats the sums and ratios
 * into screen values declared at compile time, and TotalsValues and ShowTotals must number those
 * values alike.
 */
#include "veld/members/stats_rules.h"

#include <algorithm>
#include <any>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "runtime/screen/field_format.h"
#include "veld/context.h"
#include "veld/family_names.h"

namespace dk::veld {
namespace {

constexpr Attr kTotalsColor = 0x1F;
constexpr int kTotalsRow = 24;
constexpr std::string_view kYearTooShort = "ENTER 4 DIGITS FOR YEAR";

// Counter indexes of SeasonCounters.
enum : int { kSB1, kSB2, kSB3, kSB4, kSB5, kSB6, kSB7, kSB8, kSB9, kSB10, kSB11 };

// A sum shown on the totals line.
struct TotalColumn {
  // An index into SeasonCounters::v: an enumerator from above or a constant of SeasonCounters.
  int counter;
  uint8_t col;
  std::string_view mask;
};

// A ratio shown on the totals line.
struct RatioColumn {
  double (*ratio)(const SeasonCounters&);
  uint8_t col;
  std::string_view mask;
};

// A ratio whose mask has no integer digit (".999") shows a ratio of 1 or
// more with its integer digit, one column further left.
constexpr bool DigitLeftOf(const RatioColumn& r) { return r.mask.starts_with('.'); }

// The values of a totals line, as the list's hooks declare them: the sums,
// then the ratios, then the integer digit left of each ratio that has one
// (DigitLeftOf), in their orders.
template <const auto& kSums, const auto& kRatios>
constexpr auto TotalsValues() {
  // Sizes the array below, so it has to be known at compile time.
  constexpr size_t kDigits = std::ranges::count_if(kRatios, DigitLeftOf);
  std::array<ListValue, std::size(kSums) + std::size(kRatios) + kDigits> values{};
  size_t k = 0;
  auto value = [](int col, size_t width) {
    return ListValue{.row = kTotalsRow,
                     .col = static_cast<uint8_t>(col),
                     .width = static_cast<uint8_t>(width),
                     .colour = kTotalsColor};
  };
  // A value's place in the array is the number ShowTotals passes to show_value. For batting the
  // sums are 0 to 10, the ratios 11 and 12, and their digits 13 and 14.
  for (const TotalColumn& c : kSums) values[k++] = value(c.col, c.mask.size());
  for (const RatioColumn& r : kRatios) values[k++] = value(r.col, r.mask.size());
  for (const RatioColumn& r : kRatios)
    if (DigitLeftOf(r)) values[k++] = value(r.col - 1, 1);
  return values;
}

// What a season list shows on its totals line.
struct TotalsLine {
  // Spans own nothing: the column arrays must outlive the line, as constants at namespace scope
  // do.
  std::span<const TotalColumn> sums;
  std::span<const RatioColumn> ratios;
};

constexpr TotalColumn kPitchingSums[] = {
    {kSB1, 18, "zz9"},
    {kSB2, 22, "zz9"},
    {SeasonCounters::kWhole, 26, "zzz9"},
    {SeasonCounters::kThirds, 31, "9"},
    {kSB3, 33, "zzz9"},
    {kSB4, 38, "zz9"},
    {kSB5, 42, "zz9"},
    {kSB6, 46, "zzz9"},
    {kSB7, 51, "zzz9"},
    {kSB8, 56, "zzz9"},
    {kSB9, 61, "zzz9"},
    {kSB10, 66, "zzz9"},
    {kSB11, 71, "zzz9"},
    {SeasonCounters::kStarted, 76, "zzz9"},
};
constexpr RatioColumn kPitchingRatios[] = {{&CareerEra, 11, "zz9.99"}};
constexpr TotalsLine kPitchingTotals{kPitchingSums, kPitchingRatios};
constexpr auto kPitchingValues = TotalsValues<kPitchingSums, kPitchingRatios>();

constexpr TotalColumn kBattingSums[] = {
    {kSB1, 19, "zzz9"}, {kSB2, 24, "zzz9"},  {kSB3, 29, "zzz9"},  {kSB4, 34, "zzz9"},
    {kSB5, 39, "zzz9"}, {kSB6, 44, "zzz9"},  {kSB7, 49, "zzz9"},  {kSB8, 54, "zzz9"},
    {kSB9, 59, "zzz9"}, {kSB10, 64, "zzz9"}, {kSB11, 69, "zzz9"},
};
// The integer digits go to columns 13 and 74, which the sums leave free: the first starts at 19
// and the last ends at 72.
constexpr RatioColumn kBattingRatios[] = {{&CareerBattingAverage, 14, ".999"},
                                          {&CareerSluggingAverage, 75, ".999"}};
constexpr TotalsLine kBattingTotals{kBattingSums, kBattingRatios};
constexpr auto kBattingValues = TotalsValues<kBattingSums, kBattingRatios>();

// A zero divisor gives 0 and not infinity or NaN, which Shown could not round to an integer.
double Ratio(double over, double under) { return under == 0 ? 0 : over / under; }

// What a season list keeps while it runs.
struct SeasonTotals {
  SeasonCounters sums;
  SeasonCounters old;  // the season a change or delete acts on, as it was
  // True only when old is part of the sums and so may be taken out of them.
  bool old_counts = false;
};

SeasonTotals& TotalsOf(ListRun& run) {
  if (!run.state().has_value()) run.state() = SeasonTotals{};
  return std::any_cast<SeasonTotals&>(run.state());
}

// A season counts when its team is a major-league team of TEAMS.DAT. A
// team that is not in the file does not count: nothing says it is one.
bool IsBigLeague(ProgramContext& ctx, const StatsRecord& season) {
  // The lookup overwrites the TEA buffer, so a caller cannot count on the team record it had
  // there.
  ctx.TEA.clear(0);
  ctx.TEA->LOCATION = season.TEAM.text();
  return ctx.TEA.get(TEA::TEAM_KEY).ok() && ctx.TEA->MAJORYN == "Y";
}

void SumSeasons(ProgramContext& ctx, ListRun& run) {
  SeasonTotals& t = TotalsOf(run);
  // Starts from zero, so opening the list again does not add the seasons twice.
  t = SeasonTotals{};
  int32_t player = ctx.PLA->NAMENUM;
  auto& sta = ctx.STA;
  sta.clear(-1);
  sta->NAMENUM = player;
  if (!sta.set_from_buffer(STA::STA_UNIQUE).ok()) return;
  // Stops at the first season of another player, which relies on STA_UNIQUE keeping one player's
  // seasons together.
  while (sta.next().ok() && sta->NAMENUM == player) {
    StatsRecord season = sta.rec();
    if (IsBigLeague(ctx, season)) t.sums.add(SeasonCounters::Of(season));
  }
}

std::string Shown(std::string_view mask, double value, int decimals) {
  NumberMask m = NumberMask::Parse(mask);
  // FormatNumber takes a scaled integer: 0.3125 with 3 decimals becomes 312.5, and llround, which
  // rounds halves away from zero, passes 313.
  return FormatNumber(m, std::llround(value * std::pow(10.0, decimals)));
}

void ShowTotals(ListRun& run, const TotalsLine& line) {
  const SeasonCounters& sums = TotalsOf(run).sums;
  size_t value = 0;
  for (const TotalColumn& c : line.sums)
    run.show_value(value++, Shown(c.mask, static_cast<double>(sums.v[c.counter]), 0));
  // The digits follow all sums and ratios, as in TotalsValues: for batting 11 + 2 = 13 is the
  // first.
  size_t digit = value + line.ratios.size();
  for (const RatioColumn& r : line.ratios) {
    const double ratio = r.ratio(sums);
    if (!DigitLeftOf(r)) {
      run.show_value(value++, Shown(r.mask, ratio, NumberMask::Parse(r.mask).decimals));
      continue;
    }
    // Tests the rounded ratio, because 0.9996 rounds to 1.000 and needs the integer digit too. A
    // ratio of 1.25 is split into "1" and ".250".
    if (std::llround(ratio * 1000) >= 1000) {
      const std::string shown = Shown("9.999", ratio, 3);
      run.show_value(digit, shown.substr(0, 1));
      run.show_value(value++, shown.substr(1));
    } else {
      // Takes away a digit shown by an earlier pass, when the ratio was still 1 or more.
      run.hide_value(digit);
      run.show_value(value++, Shown(r.mask, ratio, NumberMask::Parse(r.mask).decimals));
    }
    // Moves on only for a ratio that has a digit; the others left the loop body above, just as
    // TotalsValues gives them none.
    ++digit;
  }
}

void ShowPitchingTotals(ProgramContext&, ListRun& run) { ShowTotals(run, kPitchingTotals); }
void ShowBattingTotals(ProgramContext&, ListRun& run) { ShowTotals(run, kBattingTotals); }

void NoteSeason(ProgramContext& ctx, ListRun& run, ListCall call, int) {
  SeasonTotals& t = TotalsOf(run);
  // Reset first, so that no note outlives the call it was made for.
  t.old_counts = false;
  if (call != ListCall::kChange && call != ListCall::kDelete) return;
  // Has to be copied before the call, because the form works in this same buffer.
  StatsRecord season = ctx.STA.rec();
  t.old = SeasonCounters::Of(season);
  t.old_counts = IsBigLeague(ctx, season);
}

// The totals follow what the form wrote; a form left without writing
// changes nothing.
bool FollowSeason(ProgramContext& ctx, ListRun& run, ListCall call, int, bool done) {
  SeasonTotals& t = TotalsOf(run);
  if (!done) return true;
  // A change is a removal and an addition. When a season moves from a major-league team to another
  // kind, its old figures come out here and nothing is added below.
  if ((call == ListCall::kChange || call == ListCall::kDelete) && t.old_counts)
    t.sums.add(t.old, -1);
  if (call == ListCall::kAdd || call == ListCall::kChange) {
    StatsRecord season = ctx.STA.rec();
    if (IsBigLeague(ctx, season)) t.sums.add(SeasonCounters::Of(season));
  }
  return true;
}

// ---- The season forms ------------------------------------------------------------------

void HoldSeasonToPlayer(ProgramContext& ctx, FormRun&) {
  // Ties the season to the player in the PLA buffer, whatever number the STA buffer held.
  ctx.STA->NAMENUM = ctx.PLA->NAMENUM.get();
}

void CheckSeasonField(ProgramContext& ctx, FormRun& run, int n) {
  // The field is dereferenced without a test, so n must number a field of this form.
  std::string_view field = run.member().field_numbered(n)->field;
  if (field == "STA:YEAR") {
    // 999 fails and 1000 passes; a year that passes also clears the message of an earlier failure.
    if (ctx.STA->YEAR < 1000)
      run.fail(kYearTooShort, n);
    else
      run.message("");
  } else if (field == "STA:SP4" && ctx.STA->SP4 > 2) {
    // Values up to 2 pass. A 3 gives a beep and selects the field again, without a message.
    ctx.screens.beep();
    run.select(n);
  }
}

}  // namespace

SeasonCounters SeasonCounters::Of(const StatsRecord& s) {
  SeasonCounters c;
  // The order is the meaning of the indexes: SB1 to SB11 take 0 to 10, as in the enum above, and
  // SP2, SP3 and SP4 take 11 to 13. The constants of SeasonCounters must agree with it.
  c.v = {s.SB1, s.SB2, s.SB3,  s.SB4,  s.SB5, s.SB6, s.SB7,
         s.SB8, s.SB9, s.SB10, s.SB11, s.SP2, s.SP3, s.SP4};
  return c;
}

void SeasonCounters::add(const SeasonCounters& season, int sign) {
  // A sign of -1 takes a season out again; the thirds may then fall below zero until they are
  // carried below.
  for (size_t i = 0; i < v.size(); ++i) v[i] += sign * season.v[i];
  // Floor division keeps the thirds 0 to 2 for a sum of either sign.
  int64_t moved = v[kThirds] >= 0 ? v[kThirds] / 3 : -((2 - v[kThirds]) / 3);
  // Thirds of 2 + 2 = 4 carry 1 and leave 1. Taking 2 from 1 gives -1, which borrows 1 from the
  // whole count and leaves 2.
  v[kWhole] += moved;
  v[kThirds] -= 3 * moved;
}

double CareerEra(const SeasonCounters& t) {
  // Thirds count as .33 and .67, so 200 whole and 1 third make 200.33; with 80 in kSB8 the result
  // is 720 / 200.33, shown as 3.59. The index must be 0 to 2, which SeasonCounters::add ensures.
  constexpr double kThirdsAsWritten[] = {0, 0.33, 0.67};
  double innings = static_cast<double>(t.v[SeasonCounters::kWhole]) +
                   kThirdsAsWritten[t.v[SeasonCounters::kThirds]];
  return Ratio(static_cast<double>(t.v[kSB8]) * 9, innings);
}

double CareerBattingAverage(const SeasonCounters& t) {
  return Ratio(static_cast<double>(t.v[kSB4]), static_cast<double>(t.v[kSB2]));
}

double CareerSluggingAverage(const SeasonCounters& t) {
  int64_t hits = t.v[kSB4], doubles = t.v[kSB5], triples = t.v[kSB6], homers = t.v[kSB7];
  // Hits include the longer ones, so these come off first to leave the singles. With 10 hits, 2
  // doubles, 1 triple and 1 homer, 6 singles remain and the bases are 6 + 4 + 3 + 4 = 17.
  int64_t bases = (hits - homers - triples - doubles) + 4 * homers + 3 * triples + 2 * doubles;
  return Ratio(static_cast<double>(bases), static_cast<double>(t.v[kSB2]));
}

const FormHooks kSeasonRules{
    .on_entry = &HoldSeasonToPlayer,
    .after_field = &CheckSeasonField,
};

// The values must be built from the same two arrays as the line ShowPitchingTotals passes on, or
// figures would land in the wrong columns.
const ListHooks kPitchingListRules{
    .on_open = &SumSeasons,
    .each_pass = &ShowPitchingTotals,
    .before_call = &NoteSeason,
    .after_call = &FollowSeason,
    .values = kPitchingValues,
};

const ListHooks kBattingListRules{
    .on_open = &SumSeasons,
    .each_pass = &ShowBattingTotals,
    .before_call = &NoteSeason,
    .after_call = &FollowSeason,
    .values = kBattingValues,
};

}  // namespace dk::veld
