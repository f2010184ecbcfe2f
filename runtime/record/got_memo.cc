/*
 * Answers repeated gets from per-key hash maps that share one byte total. find() counts gets and
 * judges a key, keep() charges new results to the total. reset() must come first, as both index
 * the key list unchecked.
 */
#include "runtime/record/got_memo.h"

namespace dk::record_impl {

// A kept value's share of memory: its texts, the entry, and what the hash
// table spends on a node and its bucket.
size_t GotMemo::Cost(std::string_view value, size_t buffer) {
  constexpr size_t kNode = 64;
  return value.size() + buffer + sizeof(Entry) + sizeof(std::string) + kNode;
}

void GotMemo::reset(int keys) {
  keys_.clear();
  keys_.resize(static_cast<size_t>(keys));
  bytes_ = 0;
}

const GotMemo::Entry* GotMemo::find(int key, std::string_view value) {
  PerKey& k = keys_[static_cast<size_t>(key)];
  if (k.given_up) return nullptr;
  if (k.gets == kWindow) {
    const bool full = bytes_ >= budget_ - budget_ / 16;
    // With 4096 gets in the window, 255 hits (255 * 16 = 4080) give the key up and 256 (4096) keep
    // it.
    if (full && k.hits * kLeastShare < kWindow) {
      k.given_up = true;
      bytes_ -= k.bytes;
      k.bytes = 0;
      k.values = {};
      return nullptr;
    }
    k.gets = k.hits = 0;
  }
  ++k.gets;
  auto it = k.values.find(value);
  if (it == k.values.end()) return nullptr;
  ++k.hits;
  return &it->second;
}

void GotMemo::keep(int key, std::string_view value, int64_t pointer,
                   std::span<const std::byte> buffer) {
  PerKey& k = keys_[static_cast<size_t>(key)];
  if (k.given_up) return;
  const size_t cost = Cost(value, buffer.size());
  if (bytes_ + cost > budget_) return;
  // A value already kept keeps its first entry and is not charged twice.
  if (!k.values.emplace(std::string(value), Entry{pointer, {buffer.begin(), buffer.end()}}).second)
    return;
  bytes_ += cost;
  k.bytes += cost;
}

}  // namespace dk::record_impl
