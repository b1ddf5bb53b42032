// Entries whose values went to another entry: a program that renames a tag
// (RIN written as FACT) loses one entry and gains another with the same
// values. An entry that is gone or lost values is said to have moved when at
// least 80 % of the values it lost (spacing and case aside) are among the
// values another entry of the same record type gained.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tagmetry {

class TComparison;

struct TValueMove {
  std::size_t From = 0, To = 0;  // rows of the comparison
  std::int64_t Values = 0;       // lost values found again
  std::int64_t Lost = 0;         // values the source lost
};

// The moves of `file` against the reference, the strongest first.
std::vector<TValueMove> FindValueMoves(const TComparison& comparison, std::size_t file);

}  // namespace tagmetry
