/*
 * Picks the rows of one tab to show: all of them, or, through two passes over the tab, those that
 * differ plus the unchanged rows whose path lies above a differing one.
 */
#include "DifferenceRows.h"

#include <string>
#include <string_view>
#include <unordered_set>

#include "ByteText.h"

namespace tagmetry {

namespace {

// The tags of a key without its flag, upper-cased as keys are matched.
std::string TagsOf(const TStats& entry) {
  std::string_view path = entry.Path();
  // Below level 0 a key ends in a comma and a one-character flag: "INDI.BIRT.DATE,V" becomes
  // "INDI.BIRT.DATE".
  if (entry.Level > 0 && path.size() >= 2 && path[path.size() - 2] == ',') path.remove_suffix(2);
  return UpperAscii(path);
}

}  // namespace

std::vector<TShownRow> ShownRows(const TComparison& comparison, const TCompareTab& tab,
                                 bool onlyDifferences) {
  std::vector<TShownRow> shown;
  const auto& rows = comparison.Rows();
  if (!onlyDifferences) {
    for (std::size_t r : tab.Rows) shown.push_back({r, false});
    return shown;
  }
  std::unordered_set<std::string> parents;
  for (std::size_t r : tab.Rows) {
    if (!rows[r].Differs()) continue;
    const std::string tags = TagsOf(*rows[r].Shown);
    // Cuts at each dot, so "INDI.BIRT.DATE" adds "INDI" and "INDI.BIRT" but not itself.
    for (std::size_t dot = tags.find('.'); dot != std::string::npos; dot = tags.find('.', dot + 1))
      parents.insert(tags.substr(0, dot));
  }
  for (std::size_t r : tab.Rows) {
    if (rows[r].Differs())
      shown.push_back({r, false});
    else if (!parents.empty() && parents.count(TagsOf(*rows[r].Shown)))
      shown.push_back({r, true});
  }
  return shown;
}

}  // namespace tagmetry
