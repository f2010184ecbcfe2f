/*
 * Looks up the data files' declarations in two fixed lists and derives export names from them.
 */
#include "dk/collection_decls.h"

#include <cctype>

#include "data/catalog.h"

namespace dk::housekeeping {

std::span<const FileDecl* const> CollectionDecls() { return kStartupFiles; }
std::span<const FileDecl* const> AllDecls() { return kAllFiles; }

const FileDecl* FindCollectionDecl(std::string_view name) {
  std::string upper;
  // toupper needs a value in unsigned char range; a negative char would be undefined behaviour.
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // "player" becomes "PLAYER.DAT", while "player.csv" keeps its own extension.
  if (upper.find('.') == std::string::npos) upper += ".DAT";
  for (const FileDecl* decl : CollectionDecls())
    if (decl->file_name == upper) return decl;
  return nullptr;
}

std::string ExportName(const FileDecl& decl, std::string_view extension) {
  std::string_view base = decl.file_name.substr(0, decl.file_name.find('.'));
  return std::string(base) + "." + std::string(extension);
}

}  // namespace dk::housekeeping
