// The numbers of imported records that must name a record of another file
// (a card's player, a copy's card, ...), checked as each record is read,
// so that an import never makes a collection that dk check calls broken.
#pragma once

#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "runtime/record/decl.h"
#include "runtime/record/record_file.h"

namespace dk::housekeeping {

// `files` reordered so that each comes after the files its records refer
// to, the order otherwise kept.
std::vector<const FileDecl*> TargetsFirst(std::vector<const FileDecl*> files);

class ImportReferences {
 public:
  // `imported`: the files the import reads, each after the files its
  // records refer to; the others stay empty.
  explicit ImportReferences(std::span<const FileDecl* const> imported);

  // "" when the numbers of the record in `file`'s buffer are sound: each
  // number that others refer to is 1 or more and each number or code that
  // refers names a record imported before (0 or blank where a reference
  // allows none). Else the problem, naming the field ("field NAMENUM:
  // 777777: a card of no player (PLAYER.csv)"). A sound record's numbers
  // and codes are remembered for the files read after it.
  std::string check(const RecordFile& file);

 private:
  std::set<const FileDecl*> imported_;
  std::map<const FileDecl*, std::set<std::string>> values_;  // of the files referred to
};

}  // namespace dk::housekeeping
