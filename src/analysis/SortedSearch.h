// Binary search of SortedStats by path, without regard to letter case.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "Stats.h"

namespace tagmetry {

// Position of the entry whose path equals `path` (letter case ignored), or -1.
std::ptrdiff_t FindSorted(const std::vector<TStats*>& sorted, std::string_view path);

}  // namespace tagmetry
