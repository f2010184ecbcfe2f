// The amounts of a report run: the values a report computes for a record,
// the sums of the current group and the sums of the report.
//
// A report names its amounts in a struct of its own whose fields are all
// int64_t (money in cents, counts as they are), such as
//
//   struct SoldSums { int64_t paid, value, sale; };
//
// puts them into the run with Amounts::Of(SoldSums{...}), reads them back
// with as<SoldSums>(), and names them in its columns by field
// (TotalAmount<&SoldSums::sale>(...), report_columns.h). The engine only
// clears and adds amounts; it does not know their names.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace dk::rveld {

inline constexpr size_t kAmountWords = 4;

namespace amounts_detail {
// True when a Sums takes whole words, at most kAmountWords of them.
template <class Sums>
constexpr bool FitsInWords() {
  return sizeof(Sums) % sizeof(int64_t) == 0 && sizeof(Sums) <= kAmountWords * sizeof(int64_t);
}
// True when a Sums is built from exactly N whole numbers without
// narrowing: every field is an int64_t.
template <class Sums, size_t... I>
constexpr bool BuiltFromWords(std::index_sequence<I...>) {
  return requires(std::array<int64_t, sizeof...(I)> w) { Sums{w[I]...}; };
}
}  // namespace amounts_detail

// A struct that names the amounts of a report: int64_t fields only, at
// most kAmountWords of them.
template <class Sums>
concept NamedAmounts = std::is_trivially_copyable_v<Sums> && std::is_aggregate_v<Sums> &&
    amounts_detail::FitsInWords<Sums>() && amounts_detail::BuiltFromWords<Sums>(
        std::make_index_sequence<sizeof(Sums) / sizeof(int64_t)>{});

class Amounts {
 public:
  // All zero, of no kind yet: it reads as zeros in any named struct.
  Amounts() = default;

  template <NamedAmounts Sums>
  static Amounts Of(const Sums& sums) {
    Amounts a;
    std::memcpy(a.words_.data(), &sums, sizeof(Sums));
    a.kind_ = KindOf<Sums>();
    return a;
  }

  // The amounts in the struct that named them.
  // REQUIRES: they were put in as a Sums, or are all zero.
  template <NamedAmounts Sums>
  Sums as() const {
    assert(kind_ == nullptr || kind_ == KindOf<Sums>());
    Sums sums;
    std::memcpy(&sums, words_.data(), sizeof(Sums));
    return sums;
  }

  // Adds `other` amount by amount.
  // REQUIRES: both are of the same kind, or one is all zero.
  void add(const Amounts& other) {
    assert(kind_ == nullptr || other.kind_ == nullptr || kind_ == other.kind_);
    if (kind_ == nullptr) kind_ = other.kind_;
    for (size_t k = 0; k < words_.size(); ++k) words_[k] += other.words_[k];
  }

 private:
  // One address per struct that names amounts, so a read in another
  // struct than the one written is caught.
  template <class Sums>
  static const void* KindOf() {
    static constexpr char kKind = 0;
    return &kKind;
  }

  std::array<int64_t, kAmountWords> words_{};
  const void* kind_ = nullptr;
};

// The struct a named amount belongs to: SoldSums for &SoldSums::sale.
template <class Field>
struct AmountOwner;
template <class Sums>
struct AmountOwner<int64_t Sums::*> {
  using type = Sums;
};

// Reads the named amount `Field` (&SoldSums::sale) of `amounts`.
template <auto Field>
int64_t ReadAmount(const Amounts& amounts) {
  return amounts.as<typename AmountOwner<decltype(Field)>::type>().*Field;
}

}  // namespace dk::rveld
