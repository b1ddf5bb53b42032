#include "GridContents.h"

#include <unordered_set>

#include "ByteText.h"
#include "ColumnText.h"
#include "SortedSearch.h"

namespace tagmetry {

std::string_view RecordType(std::string_view path) {
  const auto dot = path.find('.');
  return dot == std::string_view::npos ? path : path.substr(0, dot);
}

bool BelongsTo(std::string_view path, std::string_view type) {
  return StartsWithNoCase(path, type) && (path.size() == type.size() || path[type.size()] == '.');
}

std::vector<std::string> MakeTabNames(const std::vector<TStats*>& sorted) {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;  // upper-cased names
  for (const TStats* e : sorted) {
    const std::string_view type = RecordType(e->Path());
    if (type.empty()) continue;
    if (!names.empty() && EqualNoCase(names.back(), type)) continue;
    if (seen.insert(UpperAscii(type)).second) names.emplace_back(type);
  }
  return names;
}

std::vector<TGridRow> SummaryRows(const std::vector<TStats*>& sorted,
                                  const std::vector<std::string>& tabNames) {
  std::vector<TGridRow> rows;
  rows.reserve(tabNames.size());
  for (const std::string& name : tabNames) {
    TGridRow row;
    row.Cells[0] = name;
    const std::ptrdiff_t j = FindSorted(sorted, name);
    if (j >= 0) {
      const TStats& e = *sorted[static_cast<std::size_t>(j)];
      row.Entry = &e;
      row.Cells[3] = std::to_string(e.Count);
      row.Cells[4] = ColumnText(e, 6);
      row.Cells[5] = ColumnText(e, 5);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<const TStats*> TabEntries(const std::vector<TStats*>& sorted, std::string_view name) {
  std::vector<const TStats*> entries;
  const std::ptrdiff_t first = FindSorted(sorted, name);
  if (first < 0) return entries;
  // Paths that begin with the name stand together in sorted order; of those,
  // only the name itself and the paths below it belong to the record type.
  for (std::size_t j = static_cast<std::size_t>(first);
       j < sorted.size() && StartsWithNoCase(sorted[j]->Path(), name); ++j)
    if (BelongsTo(sorted[j]->Path(), name)) entries.push_back(sorted[j]);
  return entries;
}

void ForEachTabRow(const std::vector<TStats*>& sorted, std::string_view name,
                   const std::function<void(const TGridRow&)>& take) {
  const bool head = name == "HEAD";
  bool first = true;
  TGridRow row;
  for (const TStats* e : TabEntries(sorted, name)) {
    row.Entry = e;
    row.Cells[0] = ColumnText(*e, head ? 7 : 0);
    row.Cells[1] = ColumnText(*e, 1);
    row.Cells[2] = ColumnText(*e, 2);
    row.Cells[3] = ColumnText(*e, 3);
    row.Cells[4] = ColumnText(*e, first ? 6 : 4);
    row.Cells[5] = ColumnText(*e, 5);
    first = false;
    take(row);
  }
}

std::vector<TGridRow> TabRows(const std::vector<TStats*>& sorted, std::string_view name) {
  std::vector<TGridRow> rows;
  ForEachTabRow(sorted, name, [&](const TGridRow& row) { rows.push_back(row); });
  return rows;
}

}  // namespace tagmetry
