/*
 * Compares two ways of collecting identifiers without duplicates: TIdList takes everything and
 * sorts out repeats at the end, TIdSet refuses them on insertion. Both must give the same sorted
 * result.
 */
#include <gtest/gtest.h>

#include "IdList.h"
#include "IdSet.h"

using tagmetry::TIdList;
using tagmetry::TIdSet;
using Strings = std::vector<std::string>;

namespace {

TEST(IdLists, DistinctWithoutRegardToCaseFirstSpellingKept) {
  // Short and long identifiers (the sort key covers seven bytes), case
  // variants, and texts that share a long prefix.
  const Strings added = {"i5",       "I5",        "F10",       "f1",         "LONGNAME1",
                         "longname1", "LONGNAME2", "LONGNAMEa", "LONGNAME",   "_X",
                         "A.B",      "A,B",       "A",         "LONGNAME1xy"};
  TIdList list;
  TIdSet set;
  for (const auto& s : added) {
    list.Add(s);
    set.Insert(s);
  }
  // The 14 texts leave 12, as I5 and longname1 repeat earlier ones. Letters compare as capitals,
  // which puts f1 before F10 and the underscore after every letter.
  const Strings expected = {"A",        "A,B",       "A.B",       "f1",         "F10",
                            "i5",       "LONGNAME",  "LONGNAME1", "LONGNAME1xy", "LONGNAME2",
                            "LONGNAMEa", "_X"};
  EXPECT_EQ(list.SortedDistinct(), expected);
  EXPECT_EQ(set.Sorted(), expected);
  EXPECT_EQ(set.Size(), expected.size());
  EXPECT_TRUE(set.Contains("longNAME1XY"));
  EXPECT_FALSE(set.Contains("LONGNAME3"));
  EXPECT_FALSE(set.Insert("I5"));
}

TEST(IdLists, ManyIdentifiersGrowTheTable) {
  TIdSet set;
  TIdList list;
  // Each identifier comes twice, 50000 insertions apart, so repeats must still be found after the
  // table has grown.
  for (int i = 0; i < 100000; ++i) {
    std::string id = "I";
    id += std::to_string(i % 50000);
    set.Insert(id);
    list.Add(id);
  }
  EXPECT_EQ(set.Size(), 50000u);
  const auto sorted = list.SortedDistinct();
  ASSERT_EQ(sorted.size(), 50000u);
  EXPECT_EQ(sorted.front(), "I0");
  EXPECT_EQ(sorted[1], "I1");
  EXPECT_EQ(sorted[2], "I10");
  EXPECT_EQ(set.Sorted(), sorted);
}

}  // namespace
