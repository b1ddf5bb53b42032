#include "LowerBoundFrom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tagmetry {
namespace {

TEST(LowerBoundFrom, AsStdLowerBoundFromEveryHint) {
  // Runs of equal keys, a gap, and keys below and above all of them.
  const std::vector<std::vector<int>> lists = {{}, {5}, {1, 1, 1}, {1, 2, 2, 2, 3, 7, 7, 9, 20, 21, 22, 23, 24, 25}};
  for (const auto& list : lists)
    for (int key = -1; key <= 26; ++key) {
      const auto expected = static_cast<std::size_t>(std::lower_bound(list.begin(), list.end(), key) - list.begin());
      for (std::size_t hint = 0; hint <= list.size(); ++hint)
        EXPECT_EQ(LowerBoundFrom(list.size(), hint, [&](std::size_t i) { return list[i] < key; }), expected)
            << "size " << list.size() << ", key " << key << ", hint " << hint;
    }
}

}  // namespace
}  // namespace tagmetry
