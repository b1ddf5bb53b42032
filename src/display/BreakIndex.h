// The breaking lines of a judged file by entry, so the viewer can list an
// entry's own first: found once after the scan, looked up per View.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Conformance.h"

namespace tagmetry {

class TBreakIndex {
 public:
  TBreakIndex() = default;
  // `breaks` in file order; it must outlive the index.
  explicit TBreakIndex(const std::vector<TBreak>& breaks);
  // The breaks of entry `entry` (TStats::Index), in file order.
  std::vector<const TBreak*> Of(std::uint32_t entry) const;

 private:
  const std::vector<TBreak>* FBreaks = nullptr;
  std::vector<std::uint32_t> FOrder;  // into FBreaks, by entry, then file order
};

// Breaking lines the viewer lists before an entry's values, at most.
constexpr std::size_t kViewBreaks = 1000;
// The viewer's cell for a breaking line: "line 39" (beside why it breaks).
std::string BreakLineText(const TBreak& b);
// After the most the viewer lists: "12 more breaking lines (tagmetry-report
// --problems lists every one)".
std::string MoreBreaksText(std::size_t more);

}  // namespace tagmetry
