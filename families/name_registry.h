// The names a program answers to (its lists, forms, menus, procedures and
// reports) gathered from its member tables into one table. A name is meant
// to be of one kind only: repeated() gives those that are not, and a test
// of each program expects it empty, so that calling a name never depends
// on which table is searched first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace dk::families {

enum class NameKind : uint8_t { kList, kForm, kMenu, kProcedure, kReport };

class NameRegistry {
 public:
  struct Entry {
    std::string_view name;  // "SEL_NAME"
    NameKind kind;
    size_t index;  // the member's place in the table of its kind
  };

  // Adds one name. REQUIRES: `name` outlives the registry (the tables'
  // names are constants).
  void add(std::string_view name, NameKind kind, size_t index) {
    entries_.push_back({name, kind, index});
  }
  // Adds the members of a table by their `name` field, at their places.
  template <class Member>
  void add_all(NameKind kind, std::span<const Member> table) {
    for (size_t k = 0; k < table.size(); ++k) add(table[k].name, kind, k);
  }

  // The entry of `name` (the first one added, for a repeated name); nullptr
  // for a name the program does not have.
  const Entry* find(std::string_view name) const;
  bool knows(std::string_view name) const { return find(name) != nullptr; }
  // Every name added more than once, once each, in the order first added.
  std::vector<std::string_view> repeated() const;
  std::span<const Entry> entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace dk::families
