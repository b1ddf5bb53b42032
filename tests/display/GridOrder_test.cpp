#include "GridOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tagmetry::CellKey;
using tagmetry::ContainsNoCase;
using tagmetry::KeepRows;
using tagmetry::KeepRowsInTree;
using tagmetry::RowCountText;
using tagmetry::SortedRows;
using tagmetry::TCellKey;
using Rows = std::vector<int>;
using Cells = std::vector<std::string>;

namespace {

TEST(GridOrder, CellKeys) {
  struct Case {
    const char* cell;
    TCellKey::TKind kind;
    std::int64_t value;
  };
  const Case cases[] = {
      {"12,345", TCellKey::Number, 12345},
      {"7", TCellKey::Number, 7},
      {"1-3", TCellKey::Number, 3},            // a range by its upper bound
      {"0-12,000 !", TCellKey::Number, 12000},  // marked
      {"5000 !", TCellKey::Number, 5000},
      {"-4", TCellKey::Number, -4},
      {"", TCellKey::Empty, 0},
      {"   ", TCellKey::Empty, 0},
      {"N", TCellKey::Text, 0},
      {"    BIRT", TCellKey::Text, 0},
      {"1-", TCellKey::Text, 0},
      {"1,", TCellKey::Text, 0},
      {"12a", TCellKey::Text, 0},
      {"99999999999999999999", TCellKey::Text, 0},  // beyond 64 bits: no wrap
  };
  for (const Case& c : cases) {
    const TCellKey key = CellKey(c.cell);
    EXPECT_EQ(key.Kind, c.kind) << c.cell;
    if (c.kind == TCellKey::Number) {
      EXPECT_EQ(key.Value, c.value) << c.cell;
    }
  }
}

TEST(GridOrder, SortsNumbersAsNumbersAndEmptyCellsLast) {
  struct Case {
    Cells cells;
    bool descending;
    Rows order;
  };
  const Case cases[] = {
      // As text "10" would come before "9".
      {{"10", "9", "1,000", "100"}, false, {1, 0, 3, 2}},
      {{"10", "9", "1,000", "100"}, true, {2, 3, 0, 1}},
      // Ranges by their upper bound; ties keep their own order both ways.
      {{"1-3", "2-2", "0-3", "1-1 !"}, false, {3, 1, 0, 2}},
      {{"1-3", "2-2", "0-3", "1-1 !"}, true, {0, 2, 1, 3}},
      // Empty cells last, ascending or descending.
      {{"", "5", "", "2"}, false, {3, 1, 0, 2}},
      {{"", "5", "", "2"}, true, {1, 3, 0, 2}},
      {{"V", "n", "", "N"}, false, {1, 3, 0, 2}},
      // Numbers before texts ascending, after them descending; letter case aside.
      {{"b", "10", "", "A", "9"}, false, {4, 1, 3, 0, 2}},
      {{"b", "10", "", "A", "9"}, true, {0, 3, 1, 4, 2}},
      {{"abc", "ABC", "abd"}, false, {0, 1, 2}},
      {{"abc", "ABC", "abd"}, true, {2, 0, 1}},
      // Texts alike in their first eight bytes, and a text before its longer self.
      {{"abcdefgh2", "ABCDEFGH10", "abcdefgh", "abcdefg"}, false, {3, 2, 1, 0}},
      {{"abcdefgh2", "ABCDEFGH10", "abcdefgh", "abcdefg"}, true, {0, 1, 2, 3}},
      {{}, false, {}},
  };
  for (const Case& c : cases) {
    const Rows order = SortedRows(static_cast<int>(c.cells.size()),
                                  [&](int r) { return c.cells[static_cast<std::size_t>(r)]; },
                                  c.descending);
    EXPECT_EQ(order, c.order) << ::testing::PrintToString(c.cells) << " descending " << c.descending;
  }
}

TEST(GridOrder, FilterKeepsAncestorsAsContextInTreeOrder) {
  // INDI / BIRT / DATE / PLAC / NAME / SOUR / PAGE
  const Rows levels = {0, 1, 2, 2, 1, 2, 3};
  struct Case {
    Rows matches;
    Rows rows;
    std::vector<bool> context;
  };
  const Case cases[] = {
      {{3}, {0, 1, 3}, {true, true, false}},
      {{2, 3}, {0, 1, 2, 3}, {true, true, false, false}},
      {{6, 2}, {0, 1, 2, 4, 5, 6}, {true, true, false, true, true, false}},
      {{1, 2}, {0, 1, 2}, {true, false, false}},  // a kept parent is not greyed
      {{0}, {0}, {false}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    const auto kept = KeepRowsInTree(levels, [&](int r) {
      return std::find(c.matches.begin(), c.matches.end(), r) != c.matches.end();
    });
    EXPECT_EQ(kept.Rows, c.rows) << ::testing::PrintToString(c.matches);
    EXPECT_EQ(kept.Context, c.context) << ::testing::PrintToString(c.matches);
    EXPECT_EQ(kept.Matches, static_cast<int>(c.matches.size()));
  }
  // Sorted rows lose their tree: only those kept, in the order given.
  const auto kept = KeepRows({4, 2, 0, 3}, [](int r) { return r != 0; });
  EXPECT_EQ(kept.Rows, (Rows{4, 2, 3}));
  EXPECT_EQ(kept.Context, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(kept.Matches, 3);
}

TEST(GridOrder, TitleClicks) {
  using tagmetry::NextSort;
  using tagmetry::TSortChoice;
  struct Case {
    TSortChoice now;
    int column;
    int sorted;
    bool descending;
  };
  const Case cases[] = {
      {{0, false}, 3, 3, false},  // a first click sorts ascending
      {{3, false}, 3, 3, true},   // again: the other way
      {{3, true}, 3, 3, false},
      {{3, true}, 4, 4, false},   // another column starts ascending
      {{3, true}, 0, 0, false},   // Tags: the tree order, never reversed
      {{0, false}, 0, 0, false},
  };
  for (const Case& c : cases) {
    const TSortChoice next = NextSort(c.now, c.column);
    EXPECT_EQ(next.Column, c.sorted) << c.now.Column << " " << c.column;
    EXPECT_EQ(next.Descending, c.descending) << c.now.Column << " " << c.column;
  }
}

TEST(GridOrder, ContainsAndRowCount) {
  EXPECT_TRUE(ContainsNoCase("INDI.BIRT.DATE", "birt.d"));
  EXPECT_TRUE(ContainsNoCase("INDI.BIRT.DATE", ""));
  EXPECT_TRUE(ContainsNoCase("INDI.BIRT.DATE", "date"));
  EXPECT_FALSE(ContainsNoCase("INDI.BIRT", "birt.date"));
  EXPECT_FALSE(ContainsNoCase("INDI.BIRT", "plac"));
  EXPECT_EQ(RowCountText(12, 1204, true), "12 of 1,204");
  EXPECT_EQ(RowCountText(0, 5, true), "0 of 5");
  EXPECT_EQ(RowCountText(1204, 1204, false), "1,204 rows");
  EXPECT_EQ(RowCountText(1, 1, false), "1 row");
}

}  // namespace
