/*
 * Finds a path by binary search, which needs `sorted` in PathCompareNoCase order.
 */
#include "SortedSearch.h"

#include <algorithm>

#include "ByteText.h"

namespace tagmetry {

std::ptrdiff_t FindSorted(const std::vector<TStats*>& sorted, std::string_view path) {
  auto it = std::lower_bound(sorted.begin(), sorted.end(), path,
                             [](const TStats* e, std::string_view p) {
                               return PathCompareNoCase(e->Path(), p) < 0;
                             });
  // lower_bound stops at the first entry not below `path`, which may be another path.
  if (it == sorted.end() || !EqualNoCase((*it)->Path(), path)) return -1;
  return it - sorted.begin();
}

}  // namespace tagmetry
