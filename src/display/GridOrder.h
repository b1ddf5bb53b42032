// The order and the filter of a grid's rows, as index vectors over rows kept
// in their own (tree) order: the rows themselves are never copied or moved.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tagmetry {

// How one cell's text sorts: numbers as numbers ("12,345"; a range "1-3" by
// its upper bound; a trailing " !" mark ignored), then other texts by their
// bytes with ASCII letter case aside, then empty cells.
struct TCellKey {
  enum TKind : std::uint8_t { Number = 0, Text = 1, Empty = 2 };
  TKind Kind = Empty;
  std::int64_t Value = 0;  // for Number
  std::string Folded;      // for Text: upper-cased ASCII letters
};
TCellKey CellKey(std::string_view cell);

// The rows [0, rows) ordered by the text of their cells (`cell(row)`):
// ascending or descending, empty cells last either way, equal cells in their
// own order.
std::vector<int> SortedRows(int rows, const std::function<std::string(int row)>& cell,
                            bool descending);

// The sort a click on `column`'s title asks for: column 0 (the tree) gives
// back the rows' own order; the column sorted already reverses; another
// column sorts ascending.
struct TSortChoice {
  int Column = 0;
  bool Descending = false;
};
TSortChoice NextSort(TSortChoice now, int column);

// Which rows a filter keeps, in a given order, and which of them are there
// only as context (the ancestors of a kept row, shown greyed).
struct TFilteredRows {
  std::vector<int> Rows;
  std::vector<bool> Context;  // one per entry of Rows
  int Matches = 0;            // rows kept for themselves
};
// The rows of `order` for which `keep` holds, as they stand.
TFilteredRows KeepRows(const std::vector<int>& order, const std::function<bool(int row)>& keep);
// Rows in tree order (`levels[row]`, parents before their children): those
// kept, each with its ancestors as context so the tree still reads.
TFilteredRows KeepRowsInTree(const std::vector<int>& levels, const std::function<bool(int row)>& keep);

// Case-insensitive search (ASCII letters) of `needle` in `text`; an empty
// needle is found everywhere.
bool ContainsNoCase(std::string_view text, std::string_view needle);

// "12 of 1,204" while a filter hides rows, else "1,204 rows".
std::string RowCountText(std::int64_t shown, std::int64_t total, bool filtered);

}  // namespace tagmetry
