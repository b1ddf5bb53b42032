// How a line becomes a statistics key: the flag of its value and the path of
// its tags. The scan counts by these keys and the viewer finds lines by them,
// so both build them here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tagmetry {

// Tags enter a path cut to this many bytes.
constexpr std::size_t kPathTagBytes = 30;
// Levels the reader delivers: 0 to 6.
constexpr int kPathLevels = 7;

// Flag letter of a value: 'N' empty; 'L' a link (at least 3 bytes, "@" first
// and last); 'V' any other value.
inline char ValueFlag(std::string_view value) {
  if (value.empty()) return 'N';
  if (value.size() >= 3 && value.front() == '@' && value.back() == '@') return 'L';
  return 'V';
}

// A tag as it enters a path.
inline std::string_view PathTag(std::string_view tag) { return tag.substr(0, kPathTagBytes); }

// The key of a line at `level` (0..kPathLevels-1) from the tags last read at
// each level: level 0 the tag alone, below it the tags joined by "." then ","
// and the flag letter. Each tag is cut as PathTag does.
template <class Tag>
void BuildPathKey(std::string& key, const Tag* tags, int level, char flag) {
  key.assign(PathTag(tags[0]));
  for (int k = 1; k <= level; ++k) {
    key += '.';
    key.append(PathTag(tags[k]));
  }
  if (level > 0) {
    key += ',';
    key += flag;
  }
}

}  // namespace tagmetry
