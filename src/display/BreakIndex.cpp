/*
 * Sorts the indexes of a file's breaking lines by entry once, so that an entry's lines are found
 * by binary search and not by a scan. The breaks stay in the caller's vector, and the pointers
 * handed out point into it.
 */
#include "BreakIndex.h"

#include <algorithm>
#include <numeric>

#include "ColumnText.h"

namespace tagmetry {

TBreakIndex::TBreakIndex(const std::vector<TBreak>& breaks) : FBreaks(&breaks) {
  FOrder.resize(breaks.size());
  std::iota(FOrder.begin(), FOrder.end(), 0u);
  // Stable: each entry's breaks stay in file order.
  std::stable_sort(FOrder.begin(), FOrder.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return breaks[a].Entry < breaks[b].Entry; });
}

std::vector<const TBreak*> TBreakIndex::Of(std::uint32_t entry) const {
  std::vector<const TBreak*> found;
  if (!FBreaks) return found;
  // Relies on the order the constructor made: with entries 1, 1, 3, asking for 2 lands on the 3
  // and the loop ends at once.
  const auto from = std::partition_point(FOrder.begin(), FOrder.end(),
                                         [&](std::uint32_t i) { return (*FBreaks)[i].Entry < entry; });
  for (auto it = from; it != FOrder.end() && (*FBreaks)[*it].Entry == entry; ++it) found.push_back(&(*FBreaks)[*it]);
  return found;
}

std::string BreakLineText(const TBreak& b) { return "line " + std::to_string(b.Line); }

std::string MoreBreaksText(std::size_t more) {
  return IntWithCommas(static_cast<std::int64_t>(more), 4) + (more == 1 ? " more breaking line" : " more breaking lines") +
         " (tagmetry-report --problems lists every one)";
}

}  // namespace tagmetry
