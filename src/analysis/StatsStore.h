// The entries of one run in fixed chunks, in the order of their numbers: no
// allocation per entry, addresses that never move, an entry found by its
// number without a list of pointers, and one free per chunk at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Stats.h"

namespace tagmetry {

class TStatsStore {
 public:
  // The entry numbered Size(), as it is before the call.
  template <class... Args>
  TStats& Add(Args&&... args) {
    if (FChunks.empty() || FChunks.back().size() == kChunk) {
      FChunks.emplace_back();
      FChunks.back().reserve(kChunk);
    }
    ++FSize;
    return FChunks.back().emplace_back(std::forward<Args>(args)...);
  }
  TStats& operator[](std::uint32_t i) { return FChunks[i >> kChunkBits][i & (kChunk - 1)]; }
  const TStats& operator[](std::uint32_t i) const {
    return FChunks[i >> kChunkBits][i & (kChunk - 1)];
  }
  std::size_t Size() const { return FSize; }
  // Hands each entry to `take` in the order of their numbers, freeing each
  // chunk once it is handed over; the store is empty afterwards.
  template <class Take>
  void Drain(Take&& take) {
    for (std::vector<TStats>& chunk : FChunks) {
      for (TStats& e : chunk) take(e);
      chunk = {};
    }
    Clear();
  }
  void Clear() {
    FChunks = {};
    FSize = 0;
  }

 private:
  static constexpr unsigned kChunkBits = 12;
  static constexpr std::size_t kChunk = std::size_t{1} << kChunkBits;
  std::vector<std::vector<TStats>> FChunks;
  std::size_t FSize = 0;
};

}  // namespace tagmetry
