// The colours a terminal draws with: the 16 standard PC colours and the
// 256-colour palette, and how a picture's colours are matched to them.
#pragma once

#include <array>

#include "runtime/picture/picture.h"

namespace dk::picture {

// The 16 standard PC colours, in the order of the text attributes.
inline constexpr std::array<Rgba, 16> kStandardColours = {{
    {0, 0, 0, 255},
    {0, 0, 170, 255},
    {0, 170, 0, 255},
    {0, 170, 170, 255},
    {170, 0, 0, 255},
    {170, 0, 170, 255},
    {170, 85, 0, 255},
    {170, 170, 170, 255},
    {85, 85, 85, 255},
    {85, 85, 255, 255},
    {85, 255, 85, 255},
    {85, 255, 255, 255},
    {255, 85, 85, 255},
    {255, 85, 255, 255},
    {255, 255, 85, 255},
    {255, 255, 255, 255},
}};

// The 256 colours of the usual terminal palette: the 16 standard PC colours,
// a 6x6x6 colour cube (16 to 231) and 24 grey levels (232 to 255).
std::array<Rgba, 256> MakePalette256();

// The index of the entry of `palette` nearest to `c` (squared distance in
// RGB), looking only at entries first..last.
int NearestColour(const Rgba* palette, int first, int last, Rgba c);

// `c` laid over black by its alpha.
Rgba OverBlack(Rgba c);

// NearestColour(MakePalette256(), 16, 255, c), computed directly: the colour
// cube and the grey ramp separately, then the nearer of the two.
int NearestCubeOrGrey(Rgba c);

}  // namespace dk::picture
