#include "dk/import_references.h"

#include <algorithm>

#include "dk/collection_check.h"
#include "dk/collection_decls.h"

namespace dk::housekeeping {

std::vector<const FileDecl*> TargetsFirst(std::vector<const FileDecl*> files) {
  std::vector<const FileDecl*> ordered;
  auto placed = [&](const FileDecl* d) {
    return std::find(ordered.begin(), ordered.end(), d) != ordered.end();
  };
  auto listed = [&](const FileDecl* d) { return std::find(files.begin(), files.end(), d) != files.end(); };
  // Each pass places the first file whose targets are placed; the
  // references form no cycle, so every pass places one.
  for (size_t pass = 0; pass < files.size(); ++pass)
    for (const FileDecl* decl : files) {
      if (placed(decl)) continue;
      bool ready = true;
      for (const Reference& ref : CheckedReferences())
        if (ref.file == decl && ref.target != decl && listed(ref.target) && !placed(ref.target))
          ready = false;
      if (ready) {
        ordered.push_back(decl);
        break;
      }
    }
  return ordered;
}

ImportReferences::ImportReferences(std::span<const FileDecl* const> imported)
    : imported_(imported.begin(), imported.end()) {}

std::string ImportReferences::check(const RecordFile& file) {
  const FileDecl* decl = &file.decl();
  for (const Reference& ref : CheckedReferences()) {
    if (ref.file != decl) continue;
    const int32_t number = LongField(file, ref.field);
    const std::string where = "field " + std::string(ref.field) + ": " + std::to_string(number) +
                              ": " + std::string(ref.what) + " (" +
                              ExportName(*ref.target, "csv");
    if (!imported_.count(ref.target)) return where + " is missing)";
    if (!numbers_[ref.target].count(number)) return where + ")";
  }
  for (const Reference& ref : CheckedReferences()) {
    if (ref.target != decl) continue;
    const int32_t number = LongField(file, ref.target_field);
    if (number < 1)
      return "field " + std::string(ref.target_field) + ": " + std::to_string(number) +
             ": a record number starts at 1";
    numbers_[decl].insert(number);
  }
  return "";
}

}  // namespace dk::housekeeping
