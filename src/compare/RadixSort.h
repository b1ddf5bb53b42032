// Sorting of many 64-bit hashes: four passes of 16 bits each, linear in the
// count, where a comparison sort of millions of them takes several times as
// long. Small lists are left to std::sort.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tagmetry {

inline void SortHashes(std::vector<std::uint64_t>& values) {
  constexpr std::size_t kSmall = 1 << 16;
  if (values.size() < kSmall) {
    std::sort(values.begin(), values.end());
    return;
  }
  std::vector<std::uint64_t> other(values.size());
  std::vector<std::size_t> counts(std::size_t{1} << 16);
  for (int shift = 0; shift < 64; shift += 16) {
    std::fill(counts.begin(), counts.end(), 0);
    for (const std::uint64_t v : values) ++counts[(v >> shift) & 0xFFFF];
    std::size_t at = 0;
    for (std::size_t& c : counts) {
      const std::size_t n = c;
      c = at;
      at += n;
    }
    for (const std::uint64_t v : values) other[counts[(v >> shift) & 0xFFFF]++] = v;
    values.swap(other);
  }
}

}  // namespace tagmetry
