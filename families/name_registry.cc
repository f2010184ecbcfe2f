#include "families/name_registry.h"

#include <algorithm>
#include <set>

namespace dk::families {

const NameRegistry::Entry* NameRegistry::find(std::string_view name) const {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.name == name; });
  return it == entries_.end() ? nullptr : &*it;
}

std::vector<std::string_view> NameRegistry::repeated() const {
  std::set<std::string_view> seen, reported;
  std::vector<std::string_view> out;
  for (const Entry& e : entries_)
    if (!seen.insert(e.name).second && reported.insert(e.name).second) out.push_back(e.name);
  return out;
}

}  // namespace dk::families
