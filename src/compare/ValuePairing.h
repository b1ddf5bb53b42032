// Pairs two lists of left-over values by a key, as the value classes and the
// link classes do in each of their stages.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ValueClasses.h"

namespace tagmetry {

// Pairs left-over values of `a` with those of `b` that `keyOf` gives the same
// key, the first of each side in file order first; paired values leave both
// lists, and the pairs first in the reference become examples. Sorting, not
// hashing: a path may hold millions of equal values.
template <class KeyA, class KeyB>
std::int64_t PairValues(std::vector<const TFileValues::TValue*>& a, std::vector<const TFileValues::TValue*>& b,
                        KeyA keyOfA, KeyB keyOfB, std::vector<TValueExample>& examples, const TFileValues& from) {
  if (a.empty() || b.empty()) return 0;
  using TKey = decltype(keyOfB(*b.front()));
  using TValue = TFileValues::TValue;
  struct TItem {
    TKey Key;
    std::size_t Pos;
    bool operator<(const TItem& o) const { return Key != o.Key ? Key < o.Key : Pos < o.Pos; }
  };
  std::vector<TItem> sa(a.size()), sb(b.size());
  for (std::size_t i = 0; i < a.size(); ++i) sa[i] = {static_cast<TKey>(keyOfA(*a[i])), i};
  for (std::size_t j = 0; j < b.size(); ++j) sb[j] = {keyOfB(*b[j]), j};
  std::sort(sa.begin(), sa.end());
  std::sort(sb.begin(), sb.end());
  std::vector<std::size_t> partner(a.size(), static_cast<std::size_t>(-1));
  std::vector<bool> takenB(b.size(), false);
  std::int64_t matched = 0;
  for (std::size_t i = 0, j = 0; i < sa.size() && j < sb.size();) {
    if (sa[i].Key < sb[j].Key) {
      ++i;
    } else if (sb[j].Key < sa[i].Key) {
      ++j;
    } else {
      partner[sa[i].Pos] = sb[j].Pos;
      takenB[sb[j].Pos] = true;
      ++matched;
      ++i;
      ++j;
    }
  }
  std::vector<const TValue*> restA, restB;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (partner[i] == static_cast<std::size_t>(-1)) {
      restA.push_back(a[i]);
    } else if (examples.size() < kValueExamples) {
      examples.push_back({"", "", std::string(from.RecordLabel(a[i]->Record)), a[i]->Line, b[partner[i]]->Line});
    }
  }
  for (std::size_t j = 0; j < b.size(); ++j)
    if (!takenB[j]) restB.push_back(b[j]);
  a.swap(restA);
  b.swap(restB);
  return matched;
}

}  // namespace tagmetry
