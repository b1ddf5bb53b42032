// How often each tag path occurs under one parent line (MinOccur, MaxOccur).
#include <algorithm>

#include "Analysis.h"

namespace tagmetry {

void TAnalysis::ListChildPaths() {
  TStats* slots[11] = {};
  for (TStats* e : FSortedStats) {
    const int level = std::clamp(e->Level, 0, 10);
    slots[level] = e;
    if (level > 0 && slots[level - 1]) slots[level - 1]->ChildPaths.push_back(e);
  }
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
    TStats& e = *FStatsList[c];
    e.MaxOccur = std::max<std::int64_t>(e.MaxOccur, FTallyCount[c]);
  }
  // Listed child paths this line lacks; each drops out of the list once its
  // MinOccur is 0, so the work stays linear in the file.
  auto& still = FStillOne[node.Entry];
  for (std::size_t i = 0; i < still.size();) {
    const std::uint32_t q = still[i];
    if (FTallyEpoch[q] != FEpoch) {
      FStatsList[q]->MinOccur = 0;
      still[i] = still.back();
      still.pop_back();
    } else {
      ++i;
    }
  }
  node.Children.clear();
}

void TAnalysis::ComputeOccurrences() {
  FProgress.ShowProgress(true);
  FProgress.Position(0);
  const std::size_t n = FStatsList.size();
  FTallyEpoch.assign(n, 0);
  FTallyCount.assign(n, 0);
  FStillOne.assign(n, {});
  for (auto& e : FStatsList)
    for (TStats* c : e->ChildPaths)
      if (c->MinOccur != 0) FStillOne[e->Index].push_back(c->Index);
  FEpoch = 0;

  // The open record as a stack of lines, one per level: a line is finished
  // (its children counted) when a line at its level or above arrives.
  TRec open[7];
  int top = -1;
  auto finishDownTo = [&](int level) {
    while (top >= level) CountChildren(open[top--]);
  };

  std::int64_t c = 0;
  for (const TLine& line : FLineList) {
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
  finishDownTo(0);

  FProgress.ShowProgress(false);
  FLineList = {};
  FTallyEpoch = {};
  FTallyCount = {};
  FStillOne = {};
  FTally = {};
}

}  // namespace tagmetry
