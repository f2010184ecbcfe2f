// Colour tables shared by the picture encoder and the terminal drawing.
#pragma once

#include <array>

#include "logoshow/pcx_format.h"
#include "logoshow/picture.h"

namespace dk::logo {

// The 256 colours of the usual terminal palette: the 16 standard PC colours,
// a 6x6x6 colour cube (16 to 231) and 24 grey levels (232 to 255).
std::array<Rgba, 256> MakePalette256();

// The index of the entry of `palette` nearest to `c` (squared distance in
// RGB), looking only at entries first..last.
int NearestColour(const Rgba* palette, int first, int last, Rgba c);

// `c` laid over black by its alpha.
Rgba OverBlack(Rgba c);

}  // namespace dk::logo

namespace dk::logo {

// NearestColour(MakePalette256(), 16, 255, c), computed directly: the colour
// cube and the grey ramp separately, then the nearer of the two.
int NearestCubeOrGrey(Rgba c);

}  // namespace dk::logo
