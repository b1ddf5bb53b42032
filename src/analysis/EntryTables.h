// The entries of a scan and the two indexes that find them: by tag-path node
// while lines are counted, by whole key when a new node meets a known key or
// when one scan's entries are merged into another's.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "KeyIndex.h"
#include "KeyTable.h"
#include "Stats.h"
#include "StatsStore.h"
#include "TextArena.h"

namespace tagmetry {

class TEntryTables {
 public:
  TEntryTables() = default;
  TEntryTables(const TEntryTables&) = delete;
  TEntryTables& operator=(const TEntryTables&) = delete;

  // Entries in the order they were made (Index is the number here).
  TStatsStore Store;
  TKeyTable Keys;

  // The entry a (path node, flag) pair already leads to; null when its slot is
  // still empty or the line's path has no node (kNone).
  TStats* Known(std::uint32_t node, int level, char flag) {
    if (node == TKeyTable::kNone) return nullptr;
    const std::uint32_t slot = Keys.Slot(node, level, flag);
    return slot == TKeyTable::kNone ? nullptr : &Store[slot];
  }
  // The entry of a line for which Known found none: the one with an equal
  // key (tags holding "." or "," can spell a key alike), or a new one for
  // this first line (`created`).
  TStats& EntryFor(std::uint32_t node, std::string_view key, int level, char flag,
                   std::size_t tagLength, std::int64_t size, bool& created);
  // Merges `other`, an entry of the scan of a later part of the same file:
  // when its key is new here, a copy of it joins these entries (renumbered);
  // else its counts are added to the entry here. Returns the entry here. The
  // part's texts must then be taken over with Adopt.
  TStats& Merge(const TStats& other);
  // Takes over the texts of `part`, whose entries were merged with Merge,
  // and forgets its entries.
  void Adopt(TEntryTables& part);
  // Only the scan looks entries up by key: later lookups search a sorted list.
  void DropIndexes();
  void Clear();

 private:
  TStats& Add(std::string_view key, std::uint64_t hash, int level, std::size_t tagAt,
              std::size_t tagLength, char flag, std::int64_t size);

  TTextArena FTexts;  // entry paths (tags are views into them)
  TKeyIndex FByKey{Store};
};

}  // namespace tagmetry
