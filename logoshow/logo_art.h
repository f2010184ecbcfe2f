// The three logo pictures, drawn from shapes so that they can be made at any
// size: PV the product name, HB the series, MT a ball, bats and home plate.
#pragma once

#include <string_view>

#include "logoshow/picture.h"

namespace dk::logo {

// The logo with code letters `letters` ("PV", "HB" or "MT") at width x
// height pixels, edges smoothed. An empty picture for other letters.
Picture DrawLogo(std::string_view letters, int width, int height);

// True when the block font has a glyph for every character of `text`
// (letters used by the logos, and space).
bool FontCovers(std::string_view text);

}  // namespace dk::logo
