// A sort that stops to ask whether to go on: sorted slices merged pairwise,
// with `poll` called before each slice and every `slice` elements merged, so
// a sort of millions of entries can be cancelled within a few milliseconds
// (poll throws to stop it). The order is that of a stable sort by `less`.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tagmetry {

template <class T, class Less, class Poll>
void SortInSlices(std::vector<T>& items, Less less, Poll poll, std::size_t slice = 16384) {
  const std::size_t n = items.size();
  slice = std::max<std::size_t>(slice, 2);
  for (std::size_t begin = 0; begin < n; begin += slice) {
    poll();
    const auto first = items.begin() + static_cast<std::ptrdiff_t>(begin);
    std::stable_sort(first, first + static_cast<std::ptrdiff_t>(std::min(slice, n - begin)), less);
  }
  if (n <= slice) return;
  std::vector<T> merged(n);
  for (std::size_t width = slice; width < n; width *= 2) {
    std::size_t out = 0, sincePoll = 0;
    for (std::size_t low = 0; low < n; low += 2 * width) {
      const std::size_t mid = std::min(low + width, n), high = std::min(low + 2 * width, n);
      std::size_t i = low, j = mid;
      while (i < mid && j < high) {
        merged[out++] = less(items[j], items[i]) ? items[j++] : items[i++];
        if (++sincePoll == slice) {
          sincePoll = 0;
          poll();
        }
      }
      while (i < mid) merged[out++] = items[i++];
      while (j < high) merged[out++] = items[j++];
    }
    items.swap(merged);
  }
}

}  // namespace tagmetry
