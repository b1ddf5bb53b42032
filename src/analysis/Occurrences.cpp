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

void TAnalysis::TallyChild(std::uint32_t child) {
  if (FTallyEpoch[child] != FEpoch) {
    FTallyEpoch[child] = FEpoch;
    FTallyCount[child] = 1;
    FTally.push_back(child);
  } else {
    ++FTallyCount[child];
  }
}

void TAnalysis::CountChildren(TRec& node) {
  if (FLinesRead == 0 || node.Children.empty()) return;
  ++FEpoch;
  FTally.clear();
  for (std::uint32_t c : node.Children) TallyChild(c);
  for (std::uint32_t c : FTally) {
    TStats& e = *FEntries.List[c];
    e.MaxOccur = std::max<std::int64_t>(e.MaxOccur, FTallyCount[c]);
  }
  // Listed child paths this line lacks; each drops out of the list once its
  // MinOccur is 0, so the work stays linear in the file.
  std::uint32_t* still = FStillOne.data() + FStillStart[node.Entry];
  std::uint32_t& count = FStillCount[node.Entry];
  for (std::uint32_t i = 0; i < count;) {
    const std::uint32_t q = still[i];
    if (FTallyEpoch[q] != FEpoch) {
      FEntries.List[q]->MinOccur = 0;
      still[i] = still[--count];
    } else {
      ++i;
    }
  }
  node.Children.clear();
}

void TAnalysis::ComputeOccurrences() {
  FProgress.ShowProgress(true);
  FProgress.Position(0);
  const std::size_t n = FEntries.List.size();
  FTallyEpoch.assign(n, 0);
  FTallyCount.assign(n, 0);
  FStillStart.assign(n, 0);
  FStillCount.assign(n, 0);
  FStillOne.clear();
  FStillOne.reserve(FChildArray.size());
  for (TStats* e : FEntries.List) {
    FStillStart[e->Index] = static_cast<std::uint32_t>(FStillOne.size());
    for (TStats* c : e->ChildPaths)
      if (c->MinOccur != 0) FStillOne.push_back(c->Index);
    FStillCount[e->Index] = static_cast<std::uint32_t>(FStillOne.size() - FStillStart[e->Index]);
  }
  FEpoch = 0;

  // The open record as a stack of lines, one per level: a line is finished
  // (its children counted) when a line at its level or above arrives.
  TRec open[7];
  int top = -1;
  auto finishDownTo = [&](int level) {
    while (top >= level) CountChildren(open[top--]);
  };

  std::int64_t c = 0;
  for (const auto& part : FLineParts) {
    for (const TLine& line : part) {
      ++c;
      if (c % 32 == 0 && FLinesRead > 0) {
        FProgress.Position(static_cast<int>(c * 100 / FLinesRead));
        if (FProgress.Cancelled()) throw ERunCancelled();
      }
      const int level = line.Level;
      if (level == 0) {
        finishDownTo(0);
      } else {
        // Lines before the first record belong to no tree.
        if (top < 0) continue;
        finishDownTo(level);
        if (top != level - 1) continue;
        open[top].Children.push_back(line.Entry);
      }
      top = level;
      open[top].Entry = line.Entry;
      open[top].Children.clear();
    }
  }
  finishDownTo(0);

  FProgress.ShowProgress(false);
  FLineParts = {};
  FTallyEpoch = {};
  FTallyCount = {};
  FStillStart = {};
  FStillCount = {};
  FStillOne = {};
  FTally = {};
}

}  // namespace tagmetry
