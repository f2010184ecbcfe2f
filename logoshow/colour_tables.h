// The logo display's names for the shared terminal colours.
#pragma once

#include "runtime/picture/terminal_colours.h"

namespace dk::logo {

using picture::MakePalette256;
using picture::NearestColour;
using picture::NearestCubeOrGrey;
using picture::OverBlack;

}  // namespace dk::logo
