// The fixed list of data files that "Rebuild Files" works through.
#pragma once

#include <array>
#include <cstddef>

#include "data/catalog.h"

namespace dk::veld {

// The files that "Rebuild Files" rebuilds, in the order it counts them: the
// collection's files that rest between menu passes, the two kept open, then
// the two printer files of the reports program that have keys.
inline constexpr auto kRebuildOrder = [] {
  std::array<const FileDecl*, kRestingFiles.size() + kKeptOpenFiles.size() + 2> order{};
  size_t n = 0;
  for (const FileDecl* decl : kRestingFiles) order[n++] = decl;
  for (const FileDecl* decl : kKeptOpenFiles) order[n++] = decl;
  order[n++] = &kVu3portDecl;
  order[n++] = &kVu3pntrDecl;
  return order;
}();

}  // namespace dk::veld
