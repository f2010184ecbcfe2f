// The players of the list benchmarks: eight-letter last names spread over
// the alphabet, the same sequence in every run.
#pragma once

#include <cstdint>
#include <string>

namespace dk::veld {

// The next last name of the sequence that `state` carries (start it at
// kBenchNameSeed).
inline constexpr uint32_t kBenchNameSeed = 12345;
inline std::string NextBenchLastName(uint32_t& state) {
  std::string last;
  for (int k = 0; k < 8; ++k) {
    state = state * 1103515245u + 12345u;
    last += static_cast<char>('A' + (state >> 16) % 26);
  }
  return last;
}

}  // namespace dk::veld
