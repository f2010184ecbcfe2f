// The files that the housekeeping commands work on, found by name.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "runtime/record/decl.h"

namespace dk::housekeeping {

// The 28 collection files, in the order of the main program's start-up check.
std::span<const FileDecl* const> CollectionDecls();

// Every declared data file: the collection, the printer files and the
// statistics diskette files.
std::span<const FileDecl* const> AllDecls();

// The collection file named `name` ("PLAYER.DAT", "player.dat" or "PLAYER");
// nullptr when there is none.
const FileDecl* FindCollectionDecl(std::string_view name);

// The name of a file's exported form: "PLAYER.csv", "PLAYER.json".
std::string ExportName(const FileDecl& decl, std::string_view extension);

}  // namespace dk::housekeeping
