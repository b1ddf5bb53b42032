// The rows a tab shows when only differences are asked for: each row that
// differs, and the rows of its parent paths, so a change is never shown
// without the tags it sits under.
#pragma once

#include <cstddef>
#include <vector>

#include "Comparison.h"

namespace tagmetry {

struct TShownRow {
  std::size_t Row = 0;   // index into the comparison's rows
  bool Context = false;  // the same in every file, shown as a parent of a difference
};

// All of the tab's rows when `onlyDifferences` is false; in the tab's order.
std::vector<TShownRow> ShownRows(const TComparison& comparison, const TCompareTab& tab,
                                 bool onlyDifferences);

}  // namespace tagmetry
