/*
 * Turns names such as "PLA:LAST" into references to fields and keys, then reads, writes, copies
 * and compares the values behind them. A name is split at its colon, the prefix picks the file and
 * the rest picks the declaration. The resulting reference holds no value of its own: its accessors
 * go through `var()`, which binds to the file's record buffer, so a write changes the current
 * record in place. Numbers travel as integers scaled by the field's decimals, which lets differing
 * numeric types be copied without floating point here.
 */
#include "families/field_ref.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "data/catalog.h"
#include "families/program_context.h"

namespace dk::families {
namespace {

std::byte* FieldBytes(const FieldRef& f) { return f.file->record().data() + f.decl->offset; }

// `T` must match the declared type and size, since the bytes are reinterpreted without a check;
// `var()` ensures this by switching on the declaration first.
template <class T>
T& As(const FieldRef& f) {
  return *reinterpret_cast<T*>(FieldBytes(f));
}

template <int I, int D>
bool IsDecimal(const FieldDecl& d) {
  return d.digits == I && d.decimals == D;
}

// The decimals the field's values carry (DECIMAL(i,d): d; others 0).
int DecimalsOf(const FieldDecl& d) { return d.type == FieldType::kDecimal ? d.decimals : 0; }

int64_t Pow10(int n) {
  int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

}  // namespace

const FieldDecl* DeclaredField(std::string_view qualified) {
  QualifiedName name = QualifiedName::Split(qualified);
  for (const FileDecl* decl : kAllFiles)
    if (decl->prefix == name.prefix) return decl->field(name.name);
  return nullptr;
}

// Both parts are views into `qualified`, so they last only as long as its characters do.
QualifiedName QualifiedName::Split(std::string_view qualified) {
  size_t colon = qualified.find(':');
  if (colon == std::string_view::npos) return {};
  return {qualified.substr(0, colon), qualified.substr(colon + 1)};
}

VarRef FieldRef::var() const {
  switch (decl->type) {
    case FieldType::kString:
      return VarRef::Of(std::span<char>(reinterpret_cast<char*>(FieldBytes(*this)), decl->size));
    case FieldType::kLong:
      return VarRef::Of(As<Long>(*this));
    case FieldType::kShort:
      return VarRef::Of(As<Short>(*this));
    case FieldType::kByte:
      return VarRef::Of(As<Byte>(*this));
    case FieldType::kReal:
      return VarRef::Of(As<Real>(*this));
    // The sizes are template arguments, fixed at compile time, so the declared size is matched
    // against each one in turn. A size not listed here yields an unbound VarRef.
    case FieldType::kDecimal:
      // The decimal sizes the data files declare.
      if (IsDecimal<0, 3>(*decl)) return VarRef::Of(As<Decimal<0, 3>>(*this));
      if (IsDecimal<2, 0>(*decl)) return VarRef::Of(As<Decimal<2, 0>>(*this));
      if (IsDecimal<2, 1>(*decl)) return VarRef::Of(As<Decimal<2, 1>>(*this));
      if (IsDecimal<3, 0>(*decl)) return VarRef::Of(As<Decimal<3, 0>>(*this));
      if (IsDecimal<3, 1>(*decl)) return VarRef::Of(As<Decimal<3, 1>>(*this));
      if (IsDecimal<3, 2>(*decl)) return VarRef::Of(As<Decimal<3, 2>>(*this));
      if (IsDecimal<5, 2>(*decl)) return VarRef::Of(As<Decimal<5, 2>>(*this));
      if (IsDecimal<7, 2>(*decl)) return VarRef::Of(As<Decimal<7, 2>>(*this));
      if (IsDecimal<11, 0>(*decl)) return VarRef::Of(As<Decimal<11, 0>>(*this));
      return VarRef();
    case FieldType::kGroup:
      return VarRef();
  }
  return VarRef();
}

std::string FieldRef::text() const { return is_text() ? var().text() : std::string(); }

// A DECIMAL(5,2) field holding 12.50 gives 1250.
int64_t FieldRef::scaled() const { return is_text() ? 0 : var().scaled(DecimalsOf(*decl)); }

bool FieldRef::blank() const { return is_text() ? text().empty() : scaled() == 0; }

bool FieldRef::set_text(std::string_view value) const {
  // Cutting first means an overlong text is stored shortened instead of being refused for its
  // length.
  std::string_view cut = value.substr(0, std::min<size_t>(value.size(), decl->size));
  return var().set_text(cut);
}

bool FieldRef::set_scaled(int64_t value, int decimals) const {
  return var().set_scaled(value, decimals);
}

FieldRef ResolveField(const ProgramContext& ctx, std::string_view qualified) {
  QualifiedName q = QualifiedName::Split(qualified);
  RecordFile* file = q.prefix.empty() ? nullptr : ctx.file(q.prefix);
  if (file == nullptr) return {};
  const FieldDecl* decl = file->decl().field(q.name);
  if (decl == nullptr) return {};
  return FieldRef{file, decl};
}

std::optional<KeyRef> ResolveKey(const ProgramContext& ctx, std::string_view qualified) {
  QualifiedName q = QualifiedName::Split(qualified);
  RecordFile* file = q.prefix.empty() ? nullptr : ctx.file(q.prefix);
  if (file == nullptr) return std::nullopt;
  int index = file->decl().key_index(q.name);
  if (index < 0) return std::nullopt;
  // The index is narrowed only after the negative test; otherwise -1 would become key 255.
  return KeyRef{&file->decl(), static_cast<uint8_t>(index)};
}

bool CopyField(const FieldRef& to, const FieldRef& from) {
  if (to.is_text() && from.is_text()) return to.set_text(from.text());
  if (to.is_text()) {
    int d = DecimalsOf(*from.decl);
    // Integer division drops the decimals: 12.50 arrives as 1250, is divided by 100 and is stored
    // as "12".
    return to.set_text(std::to_string(from.scaled() / Pow10(d)));
  }
  if (from.is_text()) {
    std::string t = from.text();
    if (t.empty()) return to.set_scaled(0, 0);
    // Digits only: a sign, a decimal point or an inner blank refuses the copy.
    if (!std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    // Eighteen digits always fit in int64_t, so `stoll` cannot throw for range.
    return t.size() <= 18 && to.set_scaled(std::stoll(t), 0);
  }
  return to.set_scaled(from.scaled(), DecimalsOf(*from.decl));
}

bool FieldHolds(const FieldRef& field, std::string_view value) {
  if (field.is_text()) return field.text() == value;
  // The scaled integer is compared, so 2.5 in a field with one decimal matches "25".
  return value.empty() ? field.scaled() == 0 : std::to_string(field.scaled()) == value;
}

}  // namespace dk::families
