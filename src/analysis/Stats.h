// One statistics entry per distinct tag path (INDI.BIRT.DATE,V).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tagmetry {

class TStats {
 public:
  // The entry made for the first line of a key.
  TStats(std::string path, std::int32_t level, std::string_view tag, char flag, std::int64_t size)
      : Path(std::move(path)),
        Level(level),
        Tag(tag.substr(0, 10)),
        Flag(flag),
        MinSize(level <= 0 ? 0 : size),
        MaxSize(level <= 0 ? 0 : size),
        TotalSize(level <= 0 ? 0 : size) {}
  virtual ~TStats() = default;

  std::string Path;     // the key, spelled as in the line seen first
  std::int32_t Level;   // 0..6
  std::string Tag;      // own tag, cut to 10 bytes
  char Flag;            // 'L' link, 'V' value, 'N' no value
  std::int64_t Count = 1;  // lines; records for a level-0 entry
  // Value sizes below level 0; record sizes at level 0 (set by CloseRecord).
  std::int64_t MinSize;
  std::int64_t MaxSize;
  std::int64_t MinOccur = 1;  // 0 when some examined parent line lacks this path
  std::int64_t MaxOccur = 0;  // most lines of this path under one parent line
  std::int64_t TotalSize;
  // Entries one level below, in sorted order.
  std::vector<TStats*> ChildPaths;

  // Position in the run's StatsList.
  std::uint32_t Index = 0;
  // Level-0 entries take their sizes from whole records, as each one closes.
  bool HasRecordSize = false;
};

}  // namespace tagmetry
