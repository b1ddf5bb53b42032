// How often each tag path occurs under one parent line (MinOccur, MaxOccur),
// and each entry's child paths.
#include <algorithm>

#include "Analysis.h"

namespace tagmetry {

namespace {
// In sorted order an entry's parent path is the entry one level up met last.
class TParentWalk {
 public:
  // The parent of `e` (the next entry in sorted order), or null.
  TStats* Next(TStats& e) {
    const unsigned level = e.Level;
    FSlots[level] = &e;
    return level > 0 ? FSlots[level - 1] : nullptr;
  }
  TStats* Slot(unsigned level) const { return FSlots[level]; }

 private:
  TStats* FSlots[8] = {};
};
}  // namespace

void TAnalysis::ComputeOccurrences() {
  // MaxOccur was counted with the lines; what remains is which child paths
  // some parent line lacks. Settled before the child lists are made, so the
  // tally is gone by then.
  FProgress.ShowProgress(true);
  FProgress.Position(0);
  const std::size_t n = FSortedStats.size();
  constexpr std::size_t kBlock = 4096;
  TParentWalk walk;
  for (std::size_t begin = 0; begin < n; begin += kBlock) {
    if (FProgress.Cancelled()) throw ERunCancelled();
    const std::size_t end = std::min(n, begin + kBlock);
    for (std::size_t i = begin; i < end; ++i) {
      TStats& child = *FSortedStats[i];
      if (const TStats* parent = walk.Next(child)) FOccur.Settle(*parent, child);
    }
    FProgress.Position(static_cast<int>(end * 100 / n));
  }
  FOccur.Clear();
  FProgress.ShowProgress(false);
}

void TAnalysis::ListChildPaths() {
  // One array holds every list, each ended by a null pointer, so an entry
  // costs no list of its own. First its size: the children and one end per parent.
  // Both walks look at the cancel flag every few thousand entries.
  constexpr std::size_t kPollEvery = 16384;
  std::size_t sincePoll = 0;
  const auto poll = [&] {
    if (++sincePoll < kPollEvery) return;
    sincePoll = 0;
    if (FProgress.Cancelled()) throw ERunCancelled();
  };
  if (FProgress.Cancelled()) throw ERunCancelled();
  std::size_t size = 0;
  {
    TParentWalk walk;
    const TStats* counted[8] = {};
    for (TStats* e : FSortedStats) {
      poll();
      const TStats* parent = walk.Next(*e);
      if (!parent) continue;
      ++size;
      if (counted[e->Level] != parent) {
        counted[e->Level] = parent;
        ++size;
      }
    }
  }
  FChildArray.clear();
  FChildArray.reserve(size);
  // A parent's children are complete when the next entry of its level comes.
  std::vector<TStats*> pending[8];
  TParentWalk walk;
  auto close = [&](unsigned level) {
    TStats* parent = walk.Slot(level);
    if (!parent || level + 1 >= 8 || pending[level + 1].empty()) return;
    parent->SetChildPaths(FChildArray.data() + FChildArray.size());
    FChildArray.insert(FChildArray.end(), pending[level + 1].begin(), pending[level + 1].end());
    FChildArray.push_back(nullptr);
    pending[level + 1].clear();
  };
  for (TStats* e : FSortedStats) {
    poll();
    close(e->Level);
    if (walk.Next(*e)) pending[e->Level].push_back(e);
  }
  for (unsigned level = 0; level < 8; ++level) close(level);
}

}  // namespace tagmetry
