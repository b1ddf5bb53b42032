// How a line becomes a statistics key: the flag of its value and the path of
// its tags. The scan counts by these keys and the viewer finds lines by them,
// so both build them here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "GedLine.h"

namespace tagmetry {

// Tags enter a path cut to this many bytes.
constexpr std::size_t kPathTagBytes = 30;
// Levels the reader delivers.
constexpr int kPathLevels = kGedLevels;

// Flag letter of a value of `size` bytes, of which `kept` are the first and
// `last` the last: 'N' empty; 'L' a link (at least 3 bytes, "@" first and
// last); 'V' any other value.
inline char ValueFlag(std::string_view kept, std::int64_t size, char last) {
  if (size == 0) return 'N';
  if (size >= 3 && kept.front() == '@' && last == '@') return 'L';
  return 'V';
}
inline char ValueFlag(std::string_view value) {
  return ValueFlag(value, static_cast<std::int64_t>(value.size()), value.empty() ? '\0' : value.back());
}

// Flag of a reader's current line, its value kept whole or cut.
template <class Reader>
inline char LineFlag(const Reader& r) {
  return r.ValueCut ? ValueFlag(r.Value, r.ValueSize, r.ValueLast) : ValueFlag(r.Value);
}

// What a link value names: the text between its "@"s. A value kept cut gives
// its first bytes and an "@", which no label holds: it names no record.
inline std::string_view LinkText(std::string_view kept, bool cut, std::string& scratch) {
  if (!cut) return kept.substr(1, kept.size() - 2);
  scratch.assign(kept.substr(1));
  scratch += '@';
  return scratch;
}

// Bytes of a value the scan keeps: its size, flag and link need no more.
constexpr std::size_t kScanValueBytes = std::size_t{1} << 20;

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
