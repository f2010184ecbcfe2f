// What grouped reads keep of the records got by key (record_file.h,
// begin_reads): for each key, the record a value found (or that it found
// none), within one budget of bytes for all keys together.
//
// Keeping pays only for values that are got again (every team of a season
// list); a get of a value never seen before costs the probe and the copy.
// While the budget lasts everything is kept (values may come back late).
// Once it is nearly spent, each key is watched over windows of gets: a
// window in which fewer than one get in 16 was answered from memory gives
// the key up: its records are let go (room for the others), and later gets
// of it neither look here nor keep anything, until reset().
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dk::record_impl {

class GotMemo {
 public:
  static constexpr int64_t kWindow = 4096;  // gets of a key judged together
  static constexpr int64_t kLeastShare = 16;  // at least one hit in this many

  struct Entry {
    int64_t pointer;  // 0: no record has the value
    std::vector<std::byte> buffer;
  };

  explicit GotMemo(size_t budget_bytes) : budget_(budget_bytes) {}

  // Forgets everything, the keys given up included; `keys` keys.
  void reset(int keys);
  // What a get of `value` of key `key` found before, or null (never kept,
  // or the key given up). Counts the get for its key's window.
  const Entry* find(int key, std::string_view value);
  // Keeps what a get found (an empty buffer and pointer 0: nothing), unless
  // the budget is spent or the key was given up.
  void keep(int key, std::string_view value, int64_t pointer, std::span<const std::byte> buffer);
  bool given_up(int key) const { return keys_[static_cast<size_t>(key)].given_up; }
  size_t bytes() const { return bytes_; }

 private:
  // Looks up by a view of the value without making a string of it.
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
  };
  struct PerKey {
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> values;
    size_t bytes = 0;
    int64_t gets = 0;  // of the current window
    int64_t hits = 0;
    bool given_up = false;
  };
  static size_t Cost(std::string_view value, size_t buffer);

  std::vector<PerKey> keys_;
  size_t budget_;
  size_t bytes_ = 0;
};

}  // namespace dk::record_impl
