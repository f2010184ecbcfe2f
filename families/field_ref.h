// Fields and keys of the data files named as the tables name them:
// "PLA:LAST" is field LAST of the file with prefix PLA, "PLA:PLA_NAME" its
// key PLA_NAME. Resolved against the program's files when a list or form
// runs, and by a test for every name in every table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/record/record_file.h"
#include "runtime/screen/var_ref.h"

namespace dk::families {

class ProgramContext;

// "PLA:LAST" split at the colon; both parts empty when there is no colon.
struct QualifiedName {
  std::string_view prefix;
  std::string_view name;
  static QualifiedName Split(std::string_view qualified);
};

// One field of one file of the context: its declaration and its bytes in
// the file's record buffer.
struct FieldRef {
  RecordFile* file = nullptr;
  const FieldDecl* decl = nullptr;

  explicit operator bool() const { return file != nullptr && decl != nullptr; }
  // The field's variable in the record buffer, for the screen services.
  // Unbound for a group or a decimal size the screen services do not take.
  VarRef var() const;
  bool is_text() const { return decl->type == FieldType::kString; }
  // Text without trailing blanks ("" for a number).
  std::string text() const;
  // A number scaled by 10^decimals of the field (0 for a text).
  int64_t scaled() const;
  // True when a text is all blank or a number is 0.
  bool blank() const;
  // Stores text (cut to the field) or a number given scaled by 10^decimals;
  // false when it does not fit (the field is then unchanged).
  bool set_text(std::string_view text) const;
  bool set_scaled(int64_t value, int decimals) const;
};

// The declaration of the field named `qualified` among every declared file
// (data/catalog.h), for what is known before any file is open (a display's
// width); nullptr when the file or field does not exist.
const FieldDecl* DeclaredField(std::string_view qualified);

// The field named `qualified` among the context's files; an empty FieldRef
// when the file or field does not exist.
FieldRef ResolveField(const ProgramContext& ctx, std::string_view qualified);
// The key named `qualified`; nullopt when the file or key does not exist.
std::optional<KeyRef> ResolveKey(const ProgramContext& ctx, std::string_view qualified);

// Copies the value of `from` into `to`: text to text, number to number
// (whatever their types), a number into a text as its digits. Returns false
// when the value does not fit `to` (then unchanged).
bool CopyField(const FieldRef& to, const FieldRef& from);

// Compares a field with a table's value text ("Y", "" for blank).
bool FieldHolds(const FieldRef& field, std::string_view value);

}  // namespace dk::families
