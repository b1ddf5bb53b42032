// Entries by their whole key, letter case ignored: open addressing over entry
// numbers, the keys themselves read from the entries, so a key costs four to
// eight bytes here instead of a node, a copy of its text and a bucket.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "GrowArray.h"
#include "StatsStore.h"

namespace tagmetry {

class TKeyIndex {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  // Entry numbers stay below this (the scan refuses more).
  static constexpr std::uint32_t kMaxEntries = TStats::kMaxIndex;

  explicit TKeyIndex(const TStatsStore& entries) : FEntries(entries) { Clear(); }
  void Clear();
  // Number of the entry whose path equals `key` without regard to case, or kNone.
  std::uint32_t Find(std::string_view key, std::uint64_t hash) const;
  // Adds entry `entry` (its path hashed to `hash` by HashNoCase); the key must be new.
  void Insert(std::uint64_t hash, std::uint32_t entry);

 private:
  // A slot is the entry number and the top three bits of its hash, which
  // spare most probes a visit to an entry of another key.
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  static std::uint32_t Fingerprint(std::uint32_t hash) { return hash & ~(kMaxEntries - 1); }
  void Place(std::uint32_t hash, std::uint32_t entry);
  void Grow();
  const TStatsStore& FEntries;
  std::vector<std::uint32_t> FTable;
  // Each entry's hash, by entry number: growing places them again without
  // visiting a single entry.
  TGrowArray<std::uint32_t> FHashes;
  std::size_t FMask = 0;
};

}  // namespace tagmetry
