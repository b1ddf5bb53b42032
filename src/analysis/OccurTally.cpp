/*
 * Tallies children as each parent line closes: the longest run of one child raises its MaxOccur,
 * and each distinct child adds one hit to its pair with the parent. Hits under a child's first
 * parent sit in a compact array; other parents and overflow go to a map, and reading adds the two.
 */
#include "OccurTally.h"

#include <algorithm>
#include <limits>

namespace tagmetry {

namespace {
std::uint64_t Pair(std::uint32_t parent, std::uint32_t child) {
  return std::uint64_t{parent} << 32 | child;
}
}  // namespace

void TOccurTally::Grow(std::size_t entries) {
  FCounts.resize(entries, TCounts{});
}

// The count stops at its maximum and the map takes the rest: 4294967290 plus 10 leaves 4294967295
// here and adds 5 there.
void TOccurTally::AddTo(std::uint32_t& count, std::uint64_t n, std::uint64_t pair) {
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint32_t>::max();
  const std::uint64_t sum = count + n;
  if (sum <= kMost) {
    count = static_cast<std::uint32_t>(sum);
  } else {
    count = static_cast<std::uint32_t>(kMost);
    FMore[pair] += sum - kMost;
  }
}

void TOccurTally::AddHits(std::uint32_t parent, std::uint32_t child, std::uint64_t n) {
  TCounts& c = FCounts[child];
  if (c.FirstParent == kNone) c.FirstParent = parent;
  if (c.FirstParent == parent)
    AddTo(c.FirstHits, n, Pair(parent, child));
  else
    FMore[Pair(parent, child)] += n;
}

void TOccurTally::AddParentLines(std::uint32_t parent, std::uint64_t n) {
  AddTo(FCounts[parent].ParentLines, n, Pair(parent, kNone));
}

std::uint64_t TOccurTally::Hits(std::uint32_t parent, std::uint32_t child) const {
  if (child >= FCounts.size()) return 0;
  std::uint64_t hits = FCounts[child].FirstParent == parent ? FCounts[child].FirstHits : 0;
  if (!FMore.empty()) {
    const auto it = FMore.find(Pair(parent, child));
    if (it != FMore.end()) hits += it->second;
  }
  return hits;
}

std::uint64_t TOccurTally::ParentLines(std::uint32_t parent) const {
  if (parent >= FCounts.size()) return 0;
  std::uint64_t lines = FCounts[parent].ParentLines;
  // Only a full count can have a remainder in the map, so other counts need no lookup.
  if (lines == std::numeric_limits<std::uint32_t>::max()) {
    const auto it = FMore.find(Pair(parent, kNone));
    if (it != FMore.end()) lines += it->second;
  }
  return lines;
}

// Sorting brings equal children together: 7, 4, 7 becomes 4, 7, 7, a run of one and a run of two,
// yet one hit for each. A line without children is not counted as a parent line.
void TOccurTally::CountChildren(TStatsStore& list, TOpen& line) {
  std::vector<std::uint32_t>& children = line.Children;
  if (children.empty()) return;
  Grow(list.Size());
  if (children.size() > 1) std::sort(children.begin(), children.end());
  AddParentLines(line.Entry, 1);
  for (std::size_t i = 0; i < children.size();) {
    const std::uint32_t c = children[i];
    std::size_t j = i + 1;
    while (j < children.size() && children[j] == c) ++j;
    TStats& e = list[c];
    e.MaxOccur = std::max(e.MaxOccur, static_cast<std::int64_t>(j - i));
    AddHits(line.Entry, c, 1);
    i = j;
  }
  children.clear();
}

void TOccurTally::Merge(const TOccurTally& part, const std::vector<std::uint32_t>& global,
                        std::size_t entries) {
  Grow(entries);
  const std::size_t n = std::min(part.FCounts.size(), global.size());
  for (std::size_t i = 0; i < n; ++i) {
    const TCounts& c = part.FCounts[i];
    if (c.ParentLines != 0) AddParentLines(global[i], c.ParentLines);
    // The part's first parent need not be the first one here; AddHits then sends the hits to the
    // map.
    if (c.FirstParent != kNone) AddHits(global[c.FirstParent], global[i], c.FirstHits);
  }
  for (const auto& [pair, count] : part.FMore) {
    const auto parent = static_cast<std::uint32_t>(pair >> 32);
    const auto child = static_cast<std::uint32_t>(pair);
    // kNone marks a parent's own lines and is no entry number, so it must not index `global`.
    if (child == kNone)
      AddParentLines(global[parent], count);
    else
      AddHits(global[parent], global[child], count);
  }
}

void TOccurTally::Clear() {
  for (TOpen& o : FOpen) o.Children = {};
  FTop = -1;
  FCounts.clear();
  FMore = {};
}

}  // namespace tagmetry
