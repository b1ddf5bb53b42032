// A tag that kept its lines but lost their values: RESN written without its
// value ("locked", "privacy") leaves the entry with a value gone and one
// without a value new, which alone reads as two unrelated changes. Such a
// pair is found by its tags, and the values dropped are named.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "EntryComparison.h"
#include "FileValues.h"
#include "ValueMoves.h"

namespace tagmetry {

class TComparison;

// For each entry with values that `file` lacks while it has the same tags
// without a value in more lines than the reference: the distinct values
// (spacing and case aside) as DroppedFirst of the row's values of `file`,
// lines only; their classes are added to `classes` for ExamplePlaces.
void AddDroppedValues(std::vector<TCompareRow>& rows, std::size_t reference, std::size_t file,
                      const TFileValues& from, std::vector<TValueClasses*>& classes);

struct TFlagChange {
  std::size_t From = 0, To = 0;  // rows: the entry gone, the one without a value
};

// The flag changes of `file` against the reference, in row order; an entry
// whose values moved (`moves`, FindValueMoves) dropped none.
std::vector<TFlagChange> FindFlagChanges(const TComparison& comparison, std::size_t file,
                                         const std::vector<TValueMove>& moves);

}  // namespace tagmetry
