// One statistics entry per distinct tag path (INDI.BIRT.DATE,V).
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

#include "ByteText.h"

namespace tagmetry {

// Plain data of 64 bytes, without allocations of its own: a garbage file can
// hold millions of entries. The texts and child lists belong to whoever made
// the entry (the analysis run), and stay valid as long as the entry.
class TStats {
 public:
  // Entry numbers stay below this.
  static constexpr std::uint32_t kMaxIndex = 1u << 29;

  // The entry made for the first line of a key (level 0..6): its own tag is
  // path[tagAt, tagAt + tagLength), cut to 10 bytes, fewer where that would
  // split a UTF-8 character.
  TStats(std::string_view path, std::int32_t level, std::size_t tagAt, std::size_t tagLength,
         char flag, std::int64_t size)
      : FPath(path.data()),
        MinSize(level <= 0 ? 0 : size),
        MaxSize(level <= 0 ? 0 : size),
        TotalSize(level <= 0 ? 0 : size),
        Index(0),
        Level(static_cast<std::uint32_t>(level) & 7u),
        Flag(flag),
        HasRecordSize(false),
        MinOccur(1) {
    // Seven tags of at most 30 bytes, their dots and the flag: 218 bytes.
    if (path.size() > 255 || level < 0 || level > 6 || tagAt > path.size())
      throw std::length_error("tag path out of range");
    const std::string_view tag = CutUtf8(path.substr(tagAt, tagLength), 10);
    FPathLength = static_cast<std::uint8_t>(path.size());
    FTagAt = static_cast<std::uint8_t>(tag.data() - path.data());
    FTagLength = static_cast<std::uint8_t>(tag.size()) & 15u;
  }

  // The key, spelled as in the line seen first.
  std::string_view Path() const { return {FPath, FPathLength}; }
  // Own tag, cut to 10 bytes (fewer not to split a UTF-8 character).
  std::string_view Tag() const { return Path().substr(FTagAt, FTagLength); }
  // Entries one level below, in sorted order.
  std::span<TStats* const> ChildPaths() const {
    std::size_t n = 0;
    while (FChildren[n]) ++n;
    return {FChildren, n};
  }
  // `children`: the child entries followed by a null pointer, kept by the caller.
  void SetChildPaths(TStats* const* children) { FChildren = children ? children : kNoChildren; }

 private:
  static constexpr TStats* const kNoChildren[1] = {nullptr};
  const char* FPath;
  TStats* const* FChildren = kNoChildren;

 public:
  std::int64_t Count = 1;  // lines; records for a level-0 entry
  // Value sizes below level 0; record sizes at level 0 (set by CloseRecord).
  std::int64_t MinSize;
  std::int64_t MaxSize;
  std::int64_t TotalSize;
  std::int64_t MaxOccur = 0;  // most lines of this path under one parent line
  // Position in the run's StatsList.
  std::uint32_t Index : 29;
  std::uint32_t Level : 3;  // 0..6
  char Flag;  // 'L' link, 'V' value, 'N' no value
  // Level-0 entries take their sizes from whole records, as each one closes.
  bool HasRecordSize : 1;
  std::uint8_t MinOccur : 1;  // 0 when some examined parent line lacks this path

 private:
  std::uint8_t FTagLength : 4;
  std::uint8_t FPathLength;
  std::uint8_t FTagAt;  // the tag as a place in the path
};

static_assert(sizeof(void*) != 8 || sizeof(TStats) == 64);

}  // namespace tagmetry
