// Tag paths that come near a path someone asked for, so that a mistyped
// --values path is answered with what the file does hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tagmetry {

// At most `count` of `paths`, nearest to `wanted` first, ASCII letter case
// ignored: fewest edits (bytes inserted, removed or replaced), then the
// longest common start, then the order of `paths`.
std::vector<std::string> NearestPaths(std::string_view wanted, const std::vector<std::string>& paths,
                                      std::size_t count);

}  // namespace tagmetry
