#include "NearestPaths.h"

#include <gtest/gtest.h>

namespace tagmetry {
namespace {

TEST(NearestPaths, FewestEditsFirstLetterCaseIgnored) {
  const std::vector<std::string> paths{"INDI.NOTE,V", "FAM.HUSB,L", "INDI.NAME,V", "INDI.NAME.GIVN,V",
                                       "indi.name,n", "SOUR"};
  const struct {
    std::string Wanted;
    std::size_t Count;
    std::vector<std::string> Nearest;
  } cases[] = {
      // Two paths one edit away: the longer common start first.
      {"INDI.NAME,X", 2, {"INDI.NAME,V", "indi.name,n"}},
      {"indi.nam,v", 3, {"INDI.NAME,V", "indi.name,n", "INDI.NOTE,V"}},
      // Ties of edits and start keep the order given.
      {"INDI.N", 2, {"INDI.NOTE,V", "INDI.NAME,V"}},
      {"fam.husb,l", 9, {"FAM.HUSB,L", "INDI.NOTE,V", "INDI.NAME,V", "indi.name,n", "SOUR", "INDI.NAME.GIVN,V"}},
      {"X", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Wanted);
    EXPECT_EQ(NearestPaths(c.Wanted, paths, c.Count), c.Nearest);
  }
  EXPECT_TRUE(NearestPaths("INDI", {}, 5).empty());
}

}  // namespace
}  // namespace tagmetry
