/*
 * Puts the files of an import in a workable order and checks, record by record, that values naming
 * other records name ones already read. Both parts rest on the list from CheckedReferences:
 * TargetsFirst derives the order from it, and check looks values up in sets that its own earlier
 * calls filled. One ImportReferences object must therefore see the whole import, in that order.
 */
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
      // A file that refers to itself, or to one outside the list, is not held back.
      for (const Reference& ref : CheckedReferences())
        if (ref.file == decl && ref.target != decl && listed(ref.target) && !placed(ref.target))
          ready = false;
      if (ready) {
        ordered.push_back(decl);
        // Starting again from the front keeps the given order where it can: for X, Y, Z with X
        // referring to Z, the passes place Y, Z, X.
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
    const std::string value = ReferenceValue(file, ref.field);
    if (ref.none_allowed && NamesNone(value)) continue;
    const std::string where = "field " + std::string(ref.field) + ": " + value + ": " +
                              std::string(ref.what) + " (" + ExportName(*ref.target, "csv");
    if (!imported_.count(ref.target)) return where + " is missing)";
    if (!values_[ref.target].count(value)) return where + ")";
  }
  // Runs after the record's own references have passed, so a record that refers to its own file
  // must name an earlier one, not itself.
  for (const Reference& ref : CheckedReferences()) {
    if (ref.target != decl) continue;
    const std::string value = ReferenceValue(file, ref.target_field);
    if (decl->field(ref.target_field)->type == FieldType::kLong &&
        LongField(file, ref.target_field) < 1)
      return "field " + std::string(ref.target_field) + ": " + value +
             ": a record number starts at 1";
    values_[decl].insert(value);
  }
  return "";
}

}  // namespace dk::housekeeping
