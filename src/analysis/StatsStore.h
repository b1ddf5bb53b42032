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

 private:
  static constexpr std::size_t kChunk = 4096;
  std::vector<std::vector<TStats>> FChunks;
};

}  // namespace tagmetry
