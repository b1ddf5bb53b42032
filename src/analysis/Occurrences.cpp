// How often each tag path occurs under one parent line (MinOccur, MaxOccur).
#include <algorithm>

#include "Analysis.h"

namespace tagmetry {

void TAnalysis::ListChildPaths() {
  // Two passes over the sorted list: count each entry's children, then place
  // them side by side in one array, so an entry costs no list of its own.
  const std::size_t n = FEntries.List.size();
  std::vector<std::uint32_t> first(n + 1, 0);
  auto parents = [&](auto&& visit) {
    TStats* slots[11] = {};
    for (TStats* e : FSortedStats) {
      const int level = std::clamp(e->Level, 0, 10);
      slots[level] = e;
      if (level > 0 && slots[level - 1]) visit(*slots[level - 1], e);
    }
  };
  parents([&](TStats& parent, TStats*) { ++first[parent.Index + 1]; });
  for (std::size_t i = 0; i < n; ++i) first[i + 1] += first[i];
  FChildArray.assign(first[n], nullptr);
  std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
  parents([&](TStats& parent, TStats* child) { FChildArray[next[parent.Index]++] = child; });
  for (TStats* e : FEntries.List)
    e->ChildPaths = std::span<TStats* const>(FChildArray.data() + first[e->Index],
                                             first[e->Index + 1] - first[e->Index]);
}

void TAnalysis::ComputeOccurrences() {
  // MaxOccur was counted with the lines; what remains is which listed child
  // paths some parent line lacks.
  FProgress.ShowProgress(true);
  FProgress.Position(0);
  const std::size_t n = FEntries.List.size();
  constexpr std::size_t kBlock = 4096;
  for (std::size_t begin = 0; begin < n; begin += kBlock) {
    if (FProgress.Cancelled()) throw ERunCancelled();
    const std::size_t end = std::min(n, begin + kBlock);
    FOccur.SettleMinOccur(FEntries.List, begin, end);
    FProgress.Position(static_cast<int>(end * 100 / n));
  }
  FOccur.Clear();
  FProgress.ShowProgress(false);
}

}  // namespace tagmetry
