/*
 * Gathers record labels by type and works out which of them another file kept, dropped or added.
 * Add only notes where each label lies in one long string; Finish turns the notes into sorted
 * lists without repeats, which CompareLabels walks side by side. Finish must therefore run on both
 * sets before they are compared. The lists are views into the string, which has to stay unchanged
 * from then on.
 */
#include "RecordLabels.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <unordered_set>

#include "ByteText.h"

namespace tagmetry {

void TRecordLabels::Add(std::string_view label, std::string_view recordTag) {
  std::string upper = UpperAscii(recordTag);
  auto it = FTypeIndex.find(upper);
  if (it == FTypeIndex.end()) {
    it = FTypeIndex.emplace(std::move(upper), static_cast<std::uint32_t>(FTypes.size())).first;
    FTypes.emplace_back(recordTag);
  }
  if (label.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("record label too long");
  // An offset and not a view, since a later append may move the arena.
  FRefs.push_back(TRef{FArena.size(), static_cast<std::uint32_t>(label.size()), it->second});
  FArena.append(label);
}

void TRecordLabels::Finish() {
  // Each type's list made to measure: they are held as long as the comparison.
  std::vector<std::size_t> counts(FTypes.size(), 0);
  for (const TRef& r : FRefs) ++counts[r.Type];
  FSorted.assign(FTypes.size(), {});
  for (std::size_t t = 0; t < FTypes.size(); ++t) FSorted[t].reserve(counts[t]);
  // Has to come before the views are made, because it may move the characters they point to.
  FArena.shrink_to_fit();
  for (const TRef& r : FRefs) FSorted[r.Type].emplace_back(FArena.data() + r.Offset, r.Length);
  FRefs = {};
  for (auto& labels : FSorted) {
    // Stable, so of labels alike but for case the first spelling stays.
    std::stable_sort(labels.begin(), labels.end(),
                     [](std::string_view a, std::string_view b) { return PathCompareNoCase(a, b) < 0; });
    // unique drops only neighbours, which is why the sort comes first: "I1", "I2", "i1" becomes
    // "I1", "i1", "I2" and then "I1", "I2".
    labels.erase(std::unique(labels.begin(), labels.end(),
                             [](std::string_view a, std::string_view b) { return EqualNoCase(a, b); }),
                 labels.end());
  }
}

const std::vector<std::string_view>& TRecordLabels::Labels(std::string_view type) const {
  static const std::vector<std::string_view> none;
  auto it = FTypeIndex.find(UpperAscii(type));
  // The second test covers a type that Add has seen but Finish has not yet given a list.
  if (it == FTypeIndex.end() || it->second >= FSorted.size()) return none;
  return FSorted[it->second];
}

std::vector<TLabelChange> CompareLabels(const TRecordLabels& reference, const TRecordLabels& other) {
  std::vector<std::string> types = reference.Types();
  std::unordered_set<std::string> known;
  for (const std::string& t : types) known.insert(UpperAscii(t));
  for (const std::string& t : other.Types())
    if (known.insert(UpperAscii(t)).second) types.push_back(t);
  std::sort(types.begin(), types.end(), PathLess());

  std::vector<TLabelChange> changes;
  for (const std::string& type : types) {
    const auto& a = reference.Labels(type);
    const auto& b = other.Labels(type);
    TLabelChange c;
    c.RecordType = type;
    std::vector<std::string_view> gone, added;
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
      // A list that has run out counts as the greater one, so the rest of the other is used up.
      // I1, I2, I3 against I2, I4 gives I1 gone, I2 kept, I3 gone, I4 new.
      const int cmp = i == a.size() ? 1 : j == b.size() ? -1 : PathCompareNoCase(a[i], b[j]);
      if (cmp == 0) {
        ++c.Kept;
        ++i;
        ++j;
      } else if (cmp < 0) {
        // Only the list stops at kFirstLabels; the count goes on.
        if (gone.size() < kFirstLabels) gone.push_back(a[i]);
        ++c.Gone;
        ++i;
      } else {
        if (added.size() < kFirstLabels) added.push_back(b[j]);
        ++c.New;
        ++j;
      }
    }
    // True when less than half of the reference's labels were kept and new ones came. Of 100
    // labels, 49 kept gives 98 < 100 and counts as renumbered; 50 kept gives 100 < 100 and does
    // not.
    c.Renumbered = c.Gone > 0 && c.New > 0 && c.Kept * 2 < c.Kept + c.Gone;
    if (!c.Renumbered) {
      c.GoneFirst.assign(gone.begin(), gone.end());
      c.NewFirst.assign(added.begin(), added.end());
    }
    changes.push_back(std::move(c));
  }
  return changes;
}

}  // namespace tagmetry
