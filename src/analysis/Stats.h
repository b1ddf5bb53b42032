// One statistics entry per distinct tag path (INDI.BIRT.DATE,V).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "ByteText.h"

namespace tagmetry {

// Plain data, small and without allocations of its own: a garbage file can
// hold millions of entries. The texts and child lists belong to whoever made
// the entry (the analysis run), and stay valid as long as the entry.
class TStats {
 public:
  // The entry made for the first line of a key: its own tag is
  // path[tagAt, tagAt + tagLength), cut to 10 bytes, fewer where that would
  // split a UTF-8 character.
  TStats(std::string_view path, std::int32_t level, std::size_t tagAt, std::size_t tagLength,
         char flag, std::int64_t size)
      : Path(path),
        MinSize(level <= 0 ? 0 : size),
        MaxSize(level <= 0 ? 0 : size),
        TotalSize(level <= 0 ? 0 : size),
        Level(level),
        Flag(flag) {
    const std::string_view tag = CutUtf8(path.substr(tagAt, tagLength), 10);
    FTagAt = static_cast<std::uint16_t>(tag.data() - path.data());
    FTagLength = static_cast<std::uint8_t>(tag.size());
  }

  std::string_view Path;   // the key, spelled as in the line seen first
  // Own tag, cut to 10 bytes (fewer not to split a UTF-8 character).
  std::string_view Tag() const { return Path.substr(FTagAt, FTagLength); }
  std::int64_t Count = 1;  // lines; records for a level-0 entry
  // Value sizes below level 0; record sizes at level 0 (set by CloseRecord).
  std::int64_t MinSize;
  std::int64_t MaxSize;
  std::int64_t TotalSize;
  std::int64_t MinOccur = 1;  // 0 when some examined parent line lacks this path
  std::int64_t MaxOccur = 0;  // most lines of this path under one parent line
  // Entries one level below, in sorted order.
  std::span<TStats* const> ChildPaths;
  std::int32_t Level;  // 0..6
  // Position in the run's StatsList.
  std::uint32_t Index = 0;
  char Flag;  // 'L' link, 'V' value, 'N' no value
  // Level-0 entries take their sizes from whole records, as each one closes.
  bool HasRecordSize = false;

 private:
  // The tag as a place in Path: a garbage file holds millions of entries.
  std::uint16_t FTagAt = 0;
  std::uint8_t FTagLength = 0;
};

}  // namespace tagmetry
