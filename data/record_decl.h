// Building blocks of the file declarations in data/.
//
// Each data file has a record struct whose members are its fields in order
// (types from runtime/record/field_types.h, all of alignment 1) and a
// constexpr dk::FileDecl. The field entries of a declaration are made from
// the struct itself with DK_FIELD, so name, type, offset, size and digits
// of a field can never disagree with its member; the struct is held to the
// documented layout by static_asserts beside it.
#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string_view>

#include "runtime/record/decl.h"
#include "runtime/record/field_types.h"

namespace dk {

// The declared type and digits of a field member type.
template <class T>
struct FieldTraits;  // no entry: the member type is not a field type

template <>
struct FieldTraits<Long> {
  static constexpr FieldType kType = FieldType::kLong;
  static constexpr int kDigits = 0, kDecimals = 0;
};
template <>
struct FieldTraits<Short> {
  static constexpr FieldType kType = FieldType::kShort;
  static constexpr int kDigits = 0, kDecimals = 0;
};
template <>
struct FieldTraits<Byte> {
  static constexpr FieldType kType = FieldType::kByte;
  static constexpr int kDigits = 0, kDecimals = 0;
};
template <>
struct FieldTraits<Real> {
  static constexpr FieldType kType = FieldType::kReal;
  static constexpr int kDigits = 0, kDecimals = 0;
};
template <int I, int D>
struct FieldTraits<Decimal<I, D>> {
  static constexpr FieldType kType = FieldType::kDecimal;
  static constexpr int kDigits = I, kDecimals = D;
};
template <int N>
struct FieldTraits<String<N>> {
  static constexpr FieldType kType = FieldType::kString;
  static constexpr int kDigits = 0, kDecimals = 0;
};

template <class T>
constexpr FieldDecl MakeField(std::string_view name, size_t offset) {
  return FieldDecl{.name = name,
                   .type = FieldTraits<T>::kType,
                   .offset = static_cast<uint16_t>(offset),
                   .size = static_cast<uint16_t>(sizeof(T)),
                   .digits = static_cast<uint8_t>(FieldTraits<T>::kDigits),
                   .decimals = static_cast<uint8_t>(FieldTraits<T>::kDecimals)};
}

// A GROUP: it overlays the fields listed after it, which lie within it.
template <class T>
constexpr FieldDecl MakeGroup(std::string_view name, size_t offset) {
  return FieldDecl{.name = name,
                   .type = FieldType::kGroup,
                   .offset = static_cast<uint16_t>(offset),
                   .size = static_cast<uint16_t>(sizeof(T))};
}

// A STRING that holds bytes (control strings), not text.
template <class T>
constexpr FieldDecl MakeBytes(std::string_view name, size_t offset) {
  static_assert(FieldTraits<T>::kType == FieldType::kString, "only a STRING holds bytes");
  FieldDecl f = MakeField<T>(name, offset);
  f.bytes = true;
  return f;
}

// A LONG that holds a day number.
template <class T>
constexpr FieldDecl MakeDate(std::string_view name, size_t offset) {
  static_assert(FieldTraits<T>::kType == FieldType::kLong, "only a LONG holds a date");
  FieldDecl f = MakeField<T>(name, offset);
  f.date = true;
  return f;
}

// The position of a key in a key table. A name that is not there makes the
// constant that uses it fail to compile (a throw is no constant expression).
constexpr uint8_t KeyIndex(std::span<const KeyDecl> keys, std::string_view name) {
  for (size_t k = 0; k < keys.size(); ++k)
    if (keys[k].name == name) return static_cast<uint8_t>(k);
  throw std::logic_error("no such key");
}

}  // namespace dk

// The field entry of member `member` of record struct `Rec`, named as the member.
#define DK_FIELD(Rec, member) ::dk::MakeField<decltype(Rec::member)>(#member, offsetof(Rec, member))
// The entry of the date field `member` of `Rec`.
#define DK_DATE(Rec, member) ::dk::MakeDate<decltype(Rec::member)>(#member, offsetof(Rec, member))
// The field entry of member `member` of the group member `group` of `Rec`.
#define DK_GROUP_FIELD(Rec, group, member) \
  ::dk::MakeField<decltype(Rec::group.member)>(#member, offsetof(Rec, group.member))
// The entry of the byte field `member` of the group member `group` of `Rec`.
#define DK_GROUP_BYTES(Rec, group, member) \
  ::dk::MakeBytes<decltype(Rec::group.member)>(#member, offsetof(Rec, group.member))
// The entry of the group member `group` itself.
#define DK_GROUP(Rec, group) ::dk::MakeGroup<decltype(Rec::group)>(#group, offsetof(Rec, group))
// A key constant of a prefix namespace: PLA::PLA_KEY names key PLA_KEY of PLAYER.DAT.
#define DK_KEY_REF(decl, keys, key) \
  inline constexpr ::dk::KeyRef key { &(decl), ::dk::KeyIndex(keys, #key) }
