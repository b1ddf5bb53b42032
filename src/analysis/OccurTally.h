// Per-parent occurrences counted while the lines are scanned, so no list of
// every line is kept: the most lines of a path under one parent line
// (MaxOccur) at once, and for each pair of parent and child entry how many
// parent lines hold the child, which settles MinOccur in a walk of the
// sorted entries.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "GrowArray.h"
#include "StatsStore.h"

namespace tagmetry {

class TOccurTally {
 public:
  // One accepted line, in file order: its entry (number in `list`) and level.
  void Line(TStatsStore& list, std::uint32_t entry, int level) {
    if (level == 0) {
      FinishDownTo(list, 0);
    } else {
      // Lines before the first record belong to no tree.
      if (FTop < 0) return;
      FinishDownTo(list, level);
      if (FTop != level - 1) return;
      FOpen[FTop].Children.push_back(entry);
    }
    FTop = level;
    FOpen[FTop].Entry = entry;
    FOpen[FTop].Children.clear();
  }
  // Counts the lines still open: the end of a scanned run of lines.
  void Finish(TStatsStore& list) { FinishDownTo(list, 0); }

  // Adds the tally of a later part of the file, whose entry i is entry
  // `global[i]` of the `entries` here (MaxOccur merges with the entries
  // themselves).
  void Merge(const TOccurTally& part, const std::vector<std::uint32_t>& global,
             std::size_t entries);
  // Sets MinOccur 0 when some line of `parent` with children lacks `child`.
  void Settle(const TStats& parent, TStats& child) const {
    const std::uint64_t lines = ParentLines(parent.Index);
    if (lines != 0 && Hits(parent.Index, child.Index) < lines) child.MinOccur = 0;
  }
  void Clear();

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  struct TOpen {
    std::uint32_t Entry = 0;
    std::vector<std::uint32_t> Children;
  };
  void FinishDownTo(TStatsStore& list, int level) {
    while (FTop >= level) CountChildren(list, FOpen[FTop--]);
  }
  void CountChildren(TStatsStore& list, TOpen& line);
  void AddHits(std::uint32_t parent, std::uint32_t child, std::uint64_t n);
  void AddParentLines(std::uint32_t parent, std::uint64_t n);
  std::uint64_t Hits(std::uint32_t parent, std::uint32_t child) const;
  std::uint64_t ParentLines(std::uint32_t parent) const;
  // Adds `n` to a 32-bit count; what does not fit goes to the pair's count.
  void AddTo(std::uint32_t& count, std::uint64_t n, std::uint64_t pair);
  void Grow(std::size_t entries);

  TOpen FOpen[7];
  int FTop = -1;
  // Per entry, twelve bytes (a garbage file has millions of entries): its
  // lines that had children; the first parent entry it was seen under and
  // the lines of that parent holding it.
  struct TCounts {
    std::uint32_t ParentLines = 0;
    std::uint32_t FirstParent = kNone;
    std::uint32_t FirstHits = 0;
  };
  TGrowArray<TCounts> FCounts;
  // By (parent << 32 | child): hits under other parents (a path under both
  // "BIRT Y" and a bare "BIRT"), and what outgrows 32 bits; child kNone
  // holds a parent's own lines.
  std::unordered_map<std::uint64_t, std::uint64_t> FMore;
};

}  // namespace tagmetry
