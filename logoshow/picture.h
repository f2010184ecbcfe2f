// The logo display's names for the shared picture.
#pragma once

#include "runtime/picture/picture.h"

namespace dk::logo {

using picture::Picture;
using picture::Rgba;

}  // namespace dk::logo
