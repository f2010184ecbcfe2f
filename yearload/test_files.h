// The scratch folder of the update program's tests.
#pragma once

#include "runtime/testing/scratch_dir.h"

namespace dk::yearload {

using testing::ScratchDir;

}  // namespace dk::yearload
