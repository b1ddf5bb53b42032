#include "RadixSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tagmetry {
namespace {

TEST(SortHashes, SortsAsAComparisonSortDoes) {
  std::mt19937_64 random(7);
  // Around the size where the passes take over, with many equal values and
  // values that differ only in their highest or lowest bits.
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                                 std::size_t{200003}}) {
    std::vector<std::uint64_t> values(size);
    for (std::size_t i = 0; i < size; ++i) {
      const std::uint64_t r = random();
      values[i] = i % 3 == 0 ? r : i % 3 == 1 ? (r & 0xF) << 60 : r & 0xFF;
    }
    std::vector<std::uint64_t> expected = values;
    std::sort(expected.begin(), expected.end());
    SortHashes(values);
    EXPECT_EQ(values, expected) << size;
  }
}

}  // namespace
}  // namespace tagmetry
