// Reads PNG files into pictures, for comparing decoded pictures with
// reference renderings in tests.
#pragma once

#include <optional>
#include <string>

#include "logoshow/picture.h"

namespace dk::logo {

// The PNG file at `path` as RGBA pixels (any PNG colour type); nullopt if it
// cannot be read.
std::optional<Picture> ReadPng(const std::string& path);

}  // namespace dk::logo
