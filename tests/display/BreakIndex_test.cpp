// An entry's breaking lines found among the file's, in file order.
#include "BreakIndex.h"

#include <gtest/gtest.h>

namespace {

using tagmetry::TBreak;
using tagmetry::TBreakIndex;

std::vector<std::int64_t> Lines(const std::vector<const TBreak*>& found) {
  std::vector<std::int64_t> lines;
  for (const TBreak* b : found) lines.push_back(b->Line);
  return lines;
}

TEST(BreakIndex, AnEntrysBreaksInFileOrder) {
  const std::vector<TBreak> breaks = {{3, 7, "a"}, {5, 2, "b"}, {9, 7, "c"}, {11, 2, "d"}, {12, 7, "e"}};
  const TBreakIndex index(breaks);
  EXPECT_EQ(Lines(index.Of(7)), (std::vector<std::int64_t>{3, 9, 12}));
  EXPECT_EQ(Lines(index.Of(2)), (std::vector<std::int64_t>{5, 11}));
  // Entry 4 lies between the entries in use and 99 beyond the highest; both give an empty list,
  // not an error.
  EXPECT_TRUE(index.Of(4).empty());
  EXPECT_TRUE(index.Of(99).empty());
  EXPECT_TRUE(TBreakIndex().Of(7).empty());  // a file not judged
}

TEST(BreakIndex, ViewerTexts) {
  EXPECT_EQ(tagmetry::BreakLineText({39, 0, "x"}), "line 39");
  // One takes the singular "line"; larger numbers take the plural and are grouped with commas.
  EXPECT_EQ(tagmetry::MoreBreaksText(1), "1 more breaking line (tagmetry-report --problems lists every one)");
  EXPECT_EQ(tagmetry::MoreBreaksText(12345),
            "12,345 more breaking lines (tagmetry-report --problems lists every one)");
}

}  // namespace
