/*
 * Ranks paths by their closeness to a wanted one in a single pass, holding a short sorted list of
 * the best so far. The edit count of the worst kept path limits the next distance computation,
 * which can then stop early. Comparison uses upper-case copies, but the result holds the paths as
 * they were given.
 */
#include "NearestPaths.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "ByteText.h"

namespace tagmetry {

namespace {

// Edits that turn `a` into `b`; any number above `limit` stands for "too many"
// and is found without filling the whole table.
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t limit,
                         std::vector<std::size_t>& row) {
  // One row serves for the whole table: after round j, row[i] is the number of edits from the
  // first i bytes of `a` to the first j of `b`.
  row.resize(a.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t j = 1; j <= b.size(); ++j) {
    // `diagonal` saves the previous round's value at i - 1, which row[i - 1] no longer holds.
    std::size_t diagonal = row[0];
    row[0] = j;
    std::size_t least = row[0];
    for (std::size_t i = 1; i <= a.size(); ++i) {
      const std::size_t above = row[i];
      const std::size_t replace = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[i] = std::min({replace, above + 1, row[i - 1] + 1});
      diagonal = above;
      least = std::min(least, row[i]);
    }
    // Later rows cannot fall below the least value of this one, so the final distance is above the
    // limit too.
    if (least > limit) return limit + 1;
  }
  return row[a.size()];
}

std::size_t CommonStart(std::string_view a, std::string_view b) {
  const auto n = std::min(a.size(), b.size());
  std::size_t i = 0;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

}  // namespace

std::vector<std::string> NearestPaths(std::string_view wanted, const std::vector<std::string>& paths,
                                      std::size_t count) {
  struct TNear {
    std::size_t Edits, Common, Index;
    bool operator<(const TNear& o) const {
      if (Edits != o.Edits) return Edits < o.Edits;
      if (Common != o.Common) return Common > o.Common;
      return Index < o.Index;
    }
  };
  if (count == 0) return {};
  const std::string target = UpperAscii(wanted);
  std::vector<TNear> best;  // sorted, at most `count`
  std::vector<std::size_t> row;
  for (std::size_t k = 0; k < paths.size(); ++k) {
    const std::string path = UpperAscii(paths[k]);
    // A path with more edits than the last kept one cannot enter the list.
    const std::size_t limit = best.size() < count ? std::numeric_limits<std::size_t>::max() - 1 : best.back().Edits;
    const TNear near{EditDistance(target, path, limit, row), CommonStart(target, path), k};
    // A path with equal edits may still win by its common start, so only the full comparison can
    // reject it.
    if (best.size() == count && !(near < best.back())) continue;
    best.insert(std::upper_bound(best.begin(), best.end(), near), near);
    if (best.size() > count) best.pop_back();
  }
  std::vector<std::string> out;
  for (const TNear& n : best) out.push_back(paths[n.Index]);
  return out;
}

}  // namespace tagmetry
