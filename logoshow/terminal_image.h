// The logo display's names for the shared terminal output of pictures.
#pragma once

#include "logoshow/picture.h"
#include "runtime/picture/terminal_image.h"

namespace dk::logo {

using picture::CellColours;
using picture::HalfBlockImage;
using picture::kKittyDeleteAll;
using picture::KittyImage;
using picture::SixelImage;

}  // namespace dk::logo
