/*
 * Runs short GEDCOM texts through an analysis and compares the grid contents made from its sorted
 * statistics, cell by cell, as text. MakeTabNames turns the statistics into tab names, SummaryRows
 * takes those names along with the statistics, and TabRows picks the rows of one record type out
 * of the same list.
 */
#include "GridContents.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

using tagmetry::MakeTabNames;
using tagmetry::SummaryRows;
using tagmetry::TabRows;
using tagmetry::test::Analysed;
using Strings = std::vector<std::string>;
using Cells = std::array<std::string, 6>;

namespace {

TEST(GridContents, TabsFollowTheSortedRecordTypes) {
  Analysed r("0 HEAD\n1 SOUR x\n0 @I1@ INDI\n0 @F1@ FAM\n0 @S1@ SOUR\n0 TRLR\n");
  const auto tabs = MakeTabNames(r.Analysis.SortedStats());
  EXPECT_EQ(tabs, (Strings{"FAM", "HEAD", "INDI", "SOUR", "TRLR"}));
  const auto summary = SummaryRows(r.Analysis.SortedStats(), tabs);
  ASSERT_EQ(summary.size(), 5u);
  EXPECT_EQ(summary[1].Cells, (Cells{"HEAD", "", "", "1", "1", "1"}));
  // TRLR has a count but no value, so size and total stay blank where HEAD's one-byte "x" gives 1
  // and 1.
  EXPECT_EQ(summary[4].Cells, (Cells{"TRLR", "", "", "1", "", ""}));
}

TEST(GridContents, RecordTabRows) {
  std::string s = "0 HEAD\n1 SOUR x\n2 DATA\n3 DATE d\n";
  for (int i = 0; i < 12345; ++i) s += "0 @I" + std::to_string(i) + "@ INDI\n1 BIRT\n2 DATE y\n";
  s += "1 NOTE " + std::string(5000, 'n') + "\n2 SOUR @S1@\n3 PAGE p\n3 PAGE q\n";
  Analysed r(s, {tagmetry::TButton::OK});
  const auto& sorted = r.Analysis.SortedStats();
  const auto summary = SummaryRows(sorted, MakeTabNames(sorted));
  EXPECT_EQ(summary[1].Cells[3], "12345");

  const auto indi = TabRows(sorted, "INDI");
  ASSERT_EQ(indi.size(), 6u);
  // The NOTE lines belong to the last INDI, so sizes run from 1 (DATE y) to 1 + 5000 + 4 + 2 =
  // 5007, and the total is 12,345 + 5006 = 17,351.
  EXPECT_EQ(indi[0].Cells, (Cells{"INDI", "N", "", "12,345", "1-5007", "17,351"}));
  EXPECT_EQ(indi[0].Entry->Path(), "INDI");
  EXPECT_EQ(indi[1].Cells, (Cells{"    BIRT", "N", "1-1", "12,345", "", ""}));
  EXPECT_EQ(indi[3].Cells, (Cells{"    NOTE", "V", "0-1", "1", "5000 !", "5000"}));
  EXPECT_EQ(indi[5].Cells, (Cells{"            PAGE !", "V", "1-2 !", "2", "1", "2"}));

  // No mark for deep levels in the HEAD tab.
  const auto head = TabRows(sorted, "HEAD");
  ASSERT_EQ(head.size(), 4u);
  EXPECT_EQ(head[3].Cells[0], "            DATE");
}

TEST(GridContents, RecordTypesAreDistinctWithoutRegardToCase) {
  Analysed r("0 @I1@ INDI\n1 NAME a\n0 @I2@ INDIX\n1 NAME b\n0 @I3@ Indi\n1 SEX M\n"
             "0 @S1@ SOUR\n0 @S2@ SOURCE\n1 TITL t\n0 @I4@ INDI-X\n1 NOTE c\n");
  const auto& sorted = r.Analysis.SortedStats();
  EXPECT_EQ(MakeTabNames(sorted), (Strings{"INDI", "INDI-X", "INDIX", "SOUR", "SOURCE"}));
  Strings indi;
  for (const auto& row : TabRows(sorted, "INDI")) indi.emplace_back(row.Entry->Path());
  // Indi shares the INDI tab, yet its SEX entry keeps the spelling of the file. INDIX and INDI-X
  // stay out although they begin with the same letters.
  EXPECT_EQ(indi, (Strings{"INDI", "INDI.NAME,V", "Indi.SEX,V"}));
  EXPECT_EQ(TabRows(sorted, "SOUR").size(), 1u);
  EXPECT_EQ(TabRows(sorted, "indi").size(), 3u);
  EXPECT_TRUE(TabRows(sorted, "NONE").empty());
}

TEST(GridContents, EmptyRunHasNoTabs) {
  Analysed r("");
  EXPECT_TRUE(MakeTabNames(r.Analysis.SortedStats()).empty());
}

}  // namespace
