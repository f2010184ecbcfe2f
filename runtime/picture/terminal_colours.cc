/*
 * Builds the 256-colour palette and finds the entry closest to a given colour, either by searching
 * a range or, for the cube and grey ramp, by calculation. The cube levels and the grey formula
 * appear in both the palette and the calculation and must stay equal, or the number chosen would
 * stand for another colour.
 */
#include "runtime/picture/terminal_colours.h"

#include <cstdlib>

namespace dk::picture {

std::array<Rgba, 256> MakePalette256() {
  std::array<Rgba, 256> p{};
  for (int i = 0; i < 16; ++i) p[i] = kStandardColours[i];
  constexpr uint8_t kLevels[6] = {0, 95, 135, 175, 215, 255};
  for (int i = 0; i < 216; ++i)
    p[16 + i] = {kLevels[i / 36], kLevels[i / 6 % 6], kLevels[i % 6], 255};
  for (int i = 0; i < 24; ++i) {
    const auto v = static_cast<uint8_t>(8 + 10 * i);
    p[232 + i] = {v, v, v, 255};
  }
  return p;
}

int NearestColour(const Rgba* palette, int first, int last, Rgba c) {
  int best = first;
  long best_distance = -1;
  for (int i = first; i <= last; ++i) {
    const long dr = long{palette[i].r} - c.r;
    const long dg = long{palette[i].g} - c.g;
    const long db = long{palette[i].b} - c.b;
    const long d = dr * dr + dg * dg + db * db;
    // Strictly less, so the lowest index wins a tie.
    if (best_distance < 0 || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

Rgba OverBlack(Rgba c) {
  // Adding 127 rounds to the nearest value: alpha 255 returns v unchanged and alpha 0 gives 0.
  auto scale = [&](uint8_t v) { return static_cast<uint8_t>((v * c.a + 127) / 255); };
  return {scale(c.r), scale(c.g), scale(c.b), 255};
}

namespace {

constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int NearestLevel(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kCubeLevels[i] - v) < std::abs(kCubeLevels[best] - v)) best = i;
  }
  return best;
}

long Distance(Rgba a, int r, int g, int b) {
  const long dr = long{a.r} - r, dg = long{a.g} - g, db = long{a.b} - b;
  return dr * dr + dg * dg + db * db;
}

}  // namespace

int NearestCubeOrGrey(Rgba c) {
  // Squared distance is a sum over the channels, so the best level of each channel on its own
  // gives the best cube entry.
  const int ri = NearestLevel(c.r), gi = NearestLevel(c.g), bi = NearestLevel(c.b);
  const int cube = 16 + 36 * ri + 6 * gi + bi;
  const long cube_distance = Distance(c, kCubeLevels[ri], kCubeLevels[gi], kCubeLevels[bi]);
  int grey = 0;
  long grey_distance = -1;
  for (int i = 0; i < 24; ++i) {
    const int v = 8 + 10 * i;
    const long d = Distance(c, v, v, v);
    if (grey_distance < 0 || d < grey_distance) {
      grey = i;
      grey_distance = d;
    }
  }
  // A tie goes to the cube, whose indexes are lower, as in NearestColour. For 128, 128, 128 the
  // cube offers entry 102 at distance 147 and the ramp entry 244 at distance 0, so 244 is
  // returned.
  return grey_distance < cube_distance ? 232 + grey : cube;
}

}  // namespace dk::picture
