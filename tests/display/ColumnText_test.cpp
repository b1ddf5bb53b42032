/*
 * Checks the text shown for an entry in each column: indented tag, type, occurrences, count, sizes
 * and total. Entries are built by hand with just the fields a column reads, then passed to
 * ColumnText with a column number. Columns 6 and 7 repeat the size and the tag without the " !"
 * mark that columns 4 and 0 may add.
 */
#include "ColumnText.h"

#include <gtest/gtest.h>

#include <cstdint>

using tagmetry::ColumnText;
using tagmetry::IntWithCommas;
using tagmetry::TStats;

namespace {

TEST(ColumnText, IntWithCommas) {
  // The grid groups from five digits; a spreadsheet's "#,##0" (from 1 on) always.
  struct {
    std::int64_t Value;
    // The fewest digits at which commas start, the sign not counted: from 5, -1234 stays as it is
    // although it is five characters long.
    int FromDigits;
    const char* Text;
  } table[] = {{0, 5, "0"},
               {1234, 5, "1234"},
               {12345, 5, "12,345"},
               {123456, 5, "123,456"},
               {1234567, 5, "1,234,567"},
               {12345678901LL, 5, "12,345,678,901"},
               {-1234, 5, "-1234"},
               {-12345, 5, "-12,345"},
               {-123456, 5, "-123,456"},
               {0, 1, "0"},
               {123, 1, "123"},
               {1234, 1, "1,234"},
               {-1234, 1, "-1,234"},
               {-123, 1, "-123"},
               {999999999999999LL, 1, "999,999,999,999,999"},
               {INT64_MIN, 1, "-9,223,372,036,854,775,808"}};
  // INT64_MIN is in the table because its magnitude does not fit an int64, so negating it before
  // grouping would overflow.
  for (const auto& t : table)
    EXPECT_EQ(IntWithCommas(t.Value, t.FromDigits), t.Text) << t.Value << " from " << t.FromDigits;
}

TStats Entry(int level, const char* tag) {
  const std::string_view path(tag);
  return TStats(path, level, 0, path.size(), 'V', 1);
}

TEST(ColumnText, TagsAndMarks) {
  TStats indi = Entry(0, "INDI");
  EXPECT_EQ(ColumnText(indi, 0), "INDI");
  EXPECT_EQ(ColumnText(indi, 2), "");
  // Four spaces per level, so level 3 puts twelve before the tag. Further down, a tag of twelve
  // letters is cut to ten, and column numbers outside the range, 8 and -1, give an empty text.
  TStats adr = Entry(3, "ADR1");
  EXPECT_EQ(ColumnText(adr, 0), "            ADR1 !");
  EXPECT_EQ(ColumnText(adr, 7), "            ADR1");
  EXPECT_EQ(ColumnText(Entry(2, "DATE"), 0), "        DATE");
  EXPECT_EQ(ColumnText(Entry(1, "ABCDEFGHIJKL"), 0), "    ABCDEFGHIJ");
  EXPECT_EQ(ColumnText(indi, 1), "V");
  EXPECT_EQ(ColumnText(indi, 8), "");
  EXPECT_EQ(ColumnText(indi, -1), "");
}

TEST(ColumnText, Occurrences) {
  struct {
    int Level;
    int Min;
    std::int64_t Max;
    // At levels 2 and 3 a maximum above 1 is marked, while at level 1 even 41,000 is not. Grouping
    // starts at five digits, hence 4100 without a comma.
    const char* Text;
  } table[] = {{1, 0, 5, "0-5"},      {2, 1, 2, "1-2 !"},          {2, 1, 1, "1-1"},
               {1, 0, 3, "0-3"},      {3, 1, 4100, "1-4100 !"},    {1, 1, 41000, "1-41,000"}};
  for (const auto& t : table) {
    TStats e = Entry(t.Level, "T");
    // The scan sets MinOccur to 1, or 0 where some parent line lacks the path.
    e.MinOccur = t.Min != 0;
    e.MaxOccur = t.Max;
    EXPECT_EQ(ColumnText(e, 2), t.Text);
  }
}

TEST(ColumnText, SizesAndTotals) {
  struct {
    std::int64_t Min, Max, Total;
    // Equal limits show as one number. The mark starts above 4096: 3-4096 has none, 3-4097 has
    // one. A total of 0 empties all three columns, whatever the limits say.
    const char *Size, *Total5, *Size6;
  } table[] = {
      {10, 10, 30, "10", "30", "10"},
      {3, 5000, 12000, "3-5000 !", "12,000", "3-5000"},
      {3, 4096, 12000, "3-4096", "12,000", "3-4096"},
      {3, 4097, 12000, "3-4097 !", "12,000", "3-4097"},
      {3, 5000, 0, "", "", ""},
  };
  for (const auto& t : table) {
    TStats e = Entry(1, "T");
    e.MinSize = t.Min;
    e.MaxSize = t.Max;
    e.TotalSize = t.Total;
    EXPECT_EQ(ColumnText(e, 4), t.Size);
    EXPECT_EQ(ColumnText(e, 5), t.Total5);
    EXPECT_EQ(ColumnText(e, 6), t.Size6);
  }
  TStats e = Entry(1, "T");
  e.Count = 1234567;
  EXPECT_EQ(ColumnText(e, 3), "1,234,567");
}

}  // namespace
