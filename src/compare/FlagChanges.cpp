#include "FlagChanges.h"

#include <algorithm>
#include <unordered_set>

#include "ByteText.h"
#include "Comparison.h"

namespace tagmetry {

namespace {

// The row of the same tags without a value that `file` has in more lines
// than the reference; npos when there is none.
std::size_t OtherFlagRow(const std::vector<TCompareRow>& rows, std::size_t r, std::size_t reference,
                         std::size_t file) {
  const std::string_view path = rows[r].Shown->Path();
  const std::string_view tags = path.substr(0, path.rfind(','));
  // Rows are sorted by path: the other flags of the same tags stand beside it.
  for (std::size_t k = r > 2 ? r - 2 : 0; k < rows.size() && k <= r + 2; ++k) {
    if (k == r) continue;
    const std::string_view other = rows[k].Shown->Path();
    if (rows[k].Shown->Level != rows[r].Shown->Level || !EqualNoCase(other.substr(0, other.rfind(',')), tags))
      continue;
    // Only a line left without a value: a value that became a link (a note
    // written as a note record) went to the record linked.
    if (rows[k].Shown->Flag != 'N') continue;
    const TStats* a = rows[k].Files[reference];
    const TStats* b = rows[k].Files[file];
    if (b && (!a || b->Count > a->Count)) return k;
  }
  return static_cast<std::size_t>(-1);
}

bool Dropped(const TCompareRow& row, std::size_t reference, std::size_t file) {
  return row.Shown->Level > 0 && row.Shown->Flag == 'V' && row.Files[reference] && !row.Files[file];
}

}  // namespace

void AddDroppedValues(std::vector<TCompareRow>& rows, std::size_t reference, std::size_t file,
                      const TFileValues& from, std::vector<TValueClasses*>& classes) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!Dropped(rows[r], reference, file) || OtherFlagRow(rows, r, reference, file) >= rows.size()) continue;
    const auto* values = from.Find(rows[r].Shown->Path());
    if (!values) continue;
    TValueClasses& c = rows[r].Values[file];
    std::unordered_set<std::uint64_t> seen;
    for (std::size_t i = 0; i < values->size() && c.DroppedFirst.size() < kValueExamples; ++i)
      if (seen.insert(values->Folded(i)).second)
        c.DroppedFirst.push_back(ExampleAt(std::string(from.RecordLabel(values->Record(i))), values->At(i), 0, values->Record(i)));
    classes.push_back(&c);
  }
}

std::vector<TFlagChange> FindFlagChanges(const TComparison& cmp, std::size_t file,
                                         const std::vector<TValueMove>& moves) {
  std::vector<TFlagChange> changes;
  const std::size_t ref = cmp.Reference();
  if (ref >= cmp.Files().size() || file >= cmp.Files().size() || file == ref) return changes;
  const auto& rows = cmp.Rows();
  std::vector<bool> moved(rows.size(), false);
  for (const TValueMove& m : moves)
    if (m.From < moved.size()) moved[m.From] = true;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (moved[r] || !Dropped(rows[r], ref, file)) continue;
    const std::size_t to = OtherFlagRow(rows, r, ref, file);
    if (to < rows.size()) changes.push_back({r, to});
  }
  return changes;
}

}  // namespace tagmetry
