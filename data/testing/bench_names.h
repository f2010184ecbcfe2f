// Names for the large collections of the benchmarks, spread as a real
// collection's are: 28 teams, and players' names made of common syllables
// (500 last and 30 first names, from 3 to 9 characters), so
// that key values, look-ups by team and the texts printed vary as they do
// in the public season files.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace dk::testing {

// The 28 team locations, as TEAMS.DAT and the season lines name them.
std::span<const std::string_view> BenchTeams();
// The last, first and middle name of player number `n` (1 up); players up
// to 390,000 have names of their own.
std::string BenchLastName(int n);
std::string_view BenchFirstName(int n);
std::string BenchMiddleName(int n);

}  // namespace dk::testing
