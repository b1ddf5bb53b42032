// A lower bound searched from where the last search ended: keys asked for in
// order (a file against its re-export, sorted lists walked side by side) are
// found a step or two on, by galloping, not by a search of the whole range.
#pragma once

#include <algorithm>
#include <cstddef>

namespace tagmetry {

// The first index of [0, n) where `below` turns false; `below(i)` holds for
// the indexes before some point and for none after it. `hint` may be any
// index up to n; the search is short when the answer is at it or just after.
template <class Below>
std::size_t LowerBoundFrom(std::size_t n, std::size_t hint, Below below) {
  std::size_t begin = 0, end = n;
  if (hint < n && below(hint)) {
    std::size_t step = 1;
    while (hint + step < n && below(hint + step)) step *= 2;
    begin = hint + step / 2 + 1;
    end = std::min(n, hint + step);
  } else if (hint <= n && (hint == 0 || below(hint - 1))) {
    return hint;
  } else {
    end = std::min(hint, n);
  }
  while (begin < end) {
    const std::size_t mid = begin + (end - begin) / 2;
    if (below(mid)) {
      begin = mid + 1;
    } else {
      end = mid;
    }
  }
  return begin;
}

}  // namespace tagmetry
