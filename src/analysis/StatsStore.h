// The entries of one run in fixed chunks: no allocation per entry, addresses
// that never move, and one free per chunk when the run is forgotten.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "Stats.h"

namespace tagmetry {

class TStatsStore {
 public:
  template <class... Args>
  TStats& Add(Args&&... args) {
    if (FChunks.empty() || FChunks.back().size() == kChunk) {
      FChunks.emplace_back();
      FChunks.back().reserve(kChunk);
    }
    return FChunks.back().emplace_back(std::forward<Args>(args)...);
  }
  void Clear() { FChunks = {}; }
  // Takes over the entries of `other`, which stay where they are; the chunk
  // being filled here stays last.
  void Adopt(TStatsStore&& other) {
    for (auto& chunk : other.FChunks)
      FChunks.insert(FChunks.end() - (FChunks.empty() ? 0 : 1), std::move(chunk));
    other.FChunks = {};
  }

 private:
  static constexpr std::size_t kChunk = 4096;
  std::vector<std::vector<TStats>> FChunks;
};

}  // namespace tagmetry
