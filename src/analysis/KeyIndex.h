// Entries by their whole key, letter case ignored: open addressing over entry
// numbers, the keys themselves read from the entries, so a key costs eight
// bytes here instead of a node, a copy of its text and a bucket.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Stats.h"

namespace tagmetry {

class TKeyIndex {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  explicit TKeyIndex(const std::vector<TStats*>& entries) : FEntries(entries) { Clear(); }
  void Clear();
  // Number of the entry whose path equals `key` without regard to case, or kNone.
  std::uint32_t Find(std::string_view key, std::uint64_t hash) const;
  // Adds entry `entry` (its path hashed to `hash` by HashNoCase); the key must be new.
  void Insert(std::uint64_t hash, std::uint32_t entry);

 private:
  struct Slot {
    std::uint32_t Hash;
    std::uint32_t Entry;
  };
  const std::vector<TStats*>& FEntries;
  std::vector<Slot> FTable;
  std::size_t FMask = 0;
  std::size_t FCount = 0;
};

}  // namespace tagmetry
