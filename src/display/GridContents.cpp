/*
 * Selects entries from the sorted statistics and lays them out as rows of cell text. MakeTabNames
 * yields the record types, and SummaryRows and TabEntries look those names up again by binary
 * search, so the list must stay in PathCompareNoCase order. ForEachTabRow renders a tab through
 * TabCell, and TabRows merely collects its rows. Rows point at the entries without owning them, so
 * the statistics must outlive them.
 */
#include "GridContents.h"

#include <algorithm>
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
  // The size test comes first so that the index stays in range. Requiring a dot keeps "INDIX" out
  // of "INDI" while "indi.NAME" belongs.
  return StartsWithNoCase(path, type) && (path.size() == type.size() || path[type.size()] == '.');
}

std::vector<std::string> MakeTabNames(const std::vector<TStats*>& sorted) {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;  // upper-cased names
  for (const TStats* e : sorted) {
    const std::string_view type = RecordType(e->Path());
    if (type.empty()) continue;
    // Spares the upper-cased copy for a run of one type; the set still catches a type that returns
    // after another. The first spelling met becomes the name.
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
    // A name without an entry of its own still gets a row, with only the name filled in and Entry
    // null.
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
  entries.push_back(sorted[static_cast<std::size_t>(first)]);
  // The paths below the name begin with it and a "." and stand together in
  // sorted order, after the name itself: two binary searches find them, with
  // no look at the millions of rows a garbage file's record type can hold.
  const std::string below = std::string(name) + '.';
  const auto from = std::lower_bound(
      sorted.begin() + first, sorted.end(), std::string_view(below),
      [](const TStats* e, std::string_view p) { return PathCompareNoCase(e->Path(), p) < 0; });
  // If nothing lies below the name, both iterators meet and only the record's own entry is
  // returned.
  const auto to = std::partition_point(
      from, sorted.end(), [&](const TStats* e) { return StartsWithNoCase(e->Path(), below); });
  entries.insert(entries.end(), from, to);
  return entries;
}

// Only columns 0 and 4 are ever redirected; the others pass straight through, so the grid's
// numbering must agree with ColumnText's.
std::string TabCell(const TStats& e, std::string_view name, bool first, int column) {
  if (column == 0) return ColumnText(e, name == "HEAD" ? 7 : 0);
  if (column == 4) return ColumnText(e, first ? 6 : 4);
  return ColumnText(e, column);
}

bool TabRowMarked(const TStats& e, std::string_view name, bool first) {
  for (int c = 0; c < 6; ++c)
    if (HasMark(TabCell(e, name, first, c))) return true;
  return false;
}

void ForEachTabRow(const std::vector<TStats*>& sorted, std::string_view name,
                   const std::function<void(const TGridRow&)>& take) {
  bool first = true;
  TGridRow row;
  for (const TStats* e : TabEntries(sorted, name)) {
    row.Entry = e;
    for (int c = 0; c < 6; ++c) row.Cells[static_cast<std::size_t>(c)] = TabCell(*e, name, first, c);
    first = false;
    take(row);
  }
}

std::vector<TGridRow> TabRows(const std::vector<TStats*>& sorted, std::string_view name) {
  std::vector<TGridRow> rows;
  // The push_back copies the row, which is needed because ForEachTabRow overwrites the same object
  // for the next entry.
  ForEachTabRow(sorted, name, [&](const TGridRow& row) { rows.push_back(row); });
  return rows;
}

}  // namespace tagmetry
