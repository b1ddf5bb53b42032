// What the result grid shows, as plain data: tab names, summary rows and the
// rows of one record type. Cells hold the file's bytes; front ends turn them
// into display text.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Stats.h"

namespace tagmetry {

struct TGridRow {
  std::array<std::string, 6> Cells;  // Tags, Flag, Occur, Count, Size, Total
  const TStats* Entry = nullptr;     // the entry behind a record-tab row
};

// The record type of a path: the part before its first ".".
std::string_view RecordType(std::string_view path);
// True when `path` equals `type` or begins with it followed by "." (case ignored).
bool BelongsTo(std::string_view path, std::string_view type);

// One name per record type, in sorted order; "Summary" is not included.
std::vector<std::string> MakeTabNames(const std::vector<TStats*>& sorted);
// One row per tab name: name, -, -, record count, record size range, total.
std::vector<TGridRow> SummaryRows(const std::vector<TStats*>& sorted,
                                  const std::vector<std::string>& tabNames);
// The entries of one record type, its own level-0 entry first.
std::vector<const TStats*> TabEntries(const std::vector<TStats*>& sorted, std::string_view name);
std::vector<TGridRow> TabRows(const std::vector<TStats*>& sorted, std::string_view name);
// One cell of a record tab's row: `first` for the tab's first row (the record
// type's own entry, its size range unmarked); HEAD's tags go unmarked.
std::string TabCell(const TStats& e, std::string_view name, bool first, int column);
// True when one of the row's cells carries the " !" mark.
bool TabRowMarked(const TStats& e, std::string_view name, bool first);
// The same rows made one at a time, each handed to `take` and then reused:
// a tab of a garbage file can hold millions.
void ForEachTabRow(const std::vector<TStats*>& sorted, std::string_view name,
                   const std::function<void(const TGridRow&)>& take);

}  // namespace tagmetry
