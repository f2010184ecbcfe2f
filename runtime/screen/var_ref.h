// Variable references: what a screen field reads its value from and writes
// it back to.
//
// A VarRef knows the type and the address of one variable: a record field
// (String<N>, Long, Short, Byte, Real, Decimal<I,D> of field_types.h), a run
// of characters (a memo), or a program value (int, int16_t, int64_t,
// std::string). It does not own the variable; the variable must
// outlive every use of the reference.
//
// Writes through a VarRef never store a value that does not fit: every
// setter returns false and leaves the variable unchanged instead.
//
// A MemberRef names a member of a struct without an object, so constexpr
// tables can point fields at record members:
//   .var = MemberRef::Of<&PlayerRecord::LAST>()
// and it becomes a VarRef once an object of that struct is at hand:
//   ref.bind(PLA.rec())  ->  VarRef to PLA.rec().LAST
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/record/field_types.h"

namespace dk {

enum class VarType : uint8_t {
  kNone,       // no variable (hidden and pause fields)
  kChars,      // fixed run of blank-padded bytes: String<N>, a memo
  kStdString,  // std::string, limited to `size` bytes (0: no limit)
  kLong,       // dk::Long (32-bit little-endian)
  kShort,      // dk::Short
  kByte,       // dk::Byte
  kReal,       // dk::Real
  kDecimal,    // dk::Decimal<I,D>: `digits` integer and `decimals` decimal digits
  kInt16,      // int16_t
  kInt32,      // int, int32_t
  kInt64,      // int64_t
};

class VarRef {
 public:
  constexpr VarRef() = default;

  // ---- Makers -----------------------------------------------------------------
  template <int N>
  static VarRef Of(String<N>& s) {
    return VarRef(VarType::kChars, s.bytes.data(), N);
  }
  static VarRef Of(std::span<char> chars) {
    return VarRef(VarType::kChars, chars.data(), static_cast<int>(chars.size()));
  }
  // `max_size` bytes at most (0: no limit).
  static VarRef Of(std::string& s, int max_size = 0) {
    return VarRef(VarType::kStdString, &s, max_size);
  }
  static VarRef Of(Long& v) { return VarRef(VarType::kLong, &v, 4); }
  static VarRef Of(Short& v) { return VarRef(VarType::kShort, &v, 2); }
  static VarRef Of(Byte& v) { return VarRef(VarType::kByte, &v, 1); }
  static VarRef Of(Real& v) { return VarRef(VarType::kReal, &v, 8); }
  template <int I, int D>
  static VarRef Of(Decimal<I, D>& v) {
    VarRef r(VarType::kDecimal, v.bytes.data(), Decimal<I, D>::kBytes);
    r.digits_ = I;
    r.decimals_ = D;
    return r;
  }
  static VarRef Of(int32_t& v) { return VarRef(VarType::kInt32, &v, 4); }
  static VarRef Of(int16_t& v) { return VarRef(VarType::kInt16, &v, 2); }
  static VarRef Of(int64_t& v) { return VarRef(VarType::kInt64, &v, 8); }

  // ---- What it refers to --------------------------------------------------------
  VarType type() const { return type_; }
  bool bound() const { return type_ != VarType::kNone; }
  bool is_text() const { return type_ == VarType::kChars || type_ == VarType::kStdString; }
  bool is_number() const { return bound() && !is_text(); }
  // kChars: the byte count; kStdString: the limit (0 none); numbers: bytes.
  int size() const { return size_; }
  // kDecimal only.
  int digits() const { return digits_; }
  int decimals() const { return decimals_; }

  // ---- Text variables -----------------------------------------------------------
  // The bytes without trailing blanks ("" for a number variable).
  std::string text() const;
  // Stores `bytes`, blank padded (kChars). Returns false and leaves the
  // variable unchanged when it does not fit (a longer text whose excess is
  // not all blanks) or the variable is no text.
  [[nodiscard]] bool set_text(std::string_view bytes);

  // ---- Number variables ---------------------------------------------------------
  // The value scaled by 10^decimals (12.34 with decimals 2 is 1234). Real
  // values are rounded half away from zero. 0 for a text variable.
  int64_t scaled(int decimals) const;
  // Stores value / 10^decimals. Returns false and leaves the variable
  // unchanged when the variable cannot hold it: outside its range, or with
  // more significant decimals than it keeps, or the variable is no number.
  [[nodiscard]] bool set_scaled(int64_t value, int decimals);

 private:
  constexpr VarRef(VarType type, void* ptr, int size) : type_(type), ptr_(ptr), size_(size) {}
  VarType type_ = VarType::kNone;
  void* ptr_ = nullptr;
  int size_ = 0;
  int digits_ = 0;
  int decimals_ = 0;
};

namespace detail {
template <class T>
inline constexpr char kTypeTag = 0;
template <class M>
struct MemberPointerTraits;
template <class Obj, class Member>
struct MemberPointerTraits<Member Obj::*> {
  using Object = Obj;
};
}  // namespace detail

// A member of a struct, named without an object (see the file comment).
class MemberRef {
 public:
  constexpr MemberRef() = default;

  // REQUIRES: VarRef::Of accepts the member's type.
  template <auto M>
  static constexpr MemberRef Of() {
    using Obj = typename detail::MemberPointerTraits<decltype(M)>::Object;
    return MemberRef(&Resolve<Obj, M>, &detail::kTypeTag<Obj>);
  }

  bool empty() const { return resolve_ == nullptr; }
  // True if the member belongs to struct Obj.
  template <class Obj>
  bool of() const {
    return tag_ == &detail::kTypeTag<Obj>;
  }
  // The member of `obj`; an unbound VarRef when the member is not one of Obj's.
  template <class Obj>
  VarRef bind(Obj& obj) const {
    return of<Obj>() ? resolve_(&obj) : VarRef();
  }

 private:
  using Resolver = VarRef (*)(void*);
  constexpr MemberRef(Resolver r, const void* tag) : resolve_(r), tag_(tag) {}
  template <class Obj, auto M>
  static VarRef Resolve(void* obj) {
    return VarRef::Of(static_cast<Obj*>(obj)->*M);
  }

  Resolver resolve_ = nullptr;
  const void* tag_ = nullptr;
};

}  // namespace dk
