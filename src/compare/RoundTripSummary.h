// What a file did to the reference's tree, in a few lines, the most
// important first: whether it could be read, what it lost entirely, lost in
// part, moved or renamed, which values it changed (per class, with an
// example), what it added, its records and its character set.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tagmetry {

class TComparison;

// Lines at most for each kind of change before "and N more".
constexpr std::size_t kSummaryItems = 6;

// One line per finding; "No entry differs." when none.
std::vector<std::string> RoundTripSummary(const TComparison& comparison, std::size_t file);

}  // namespace tagmetry
