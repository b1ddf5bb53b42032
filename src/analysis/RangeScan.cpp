/*
 * Turns each line into a path node and an entry, adds its counts, then hands the entry to the
 * occurrence tally and to the optional judge and caller's work. Record sizes are gathered
 * alongside and written when the record ends. An exception from an event skips the closing steps,
 * leaving the results incomplete.
 */
#include "RangeScan.h"

#include <string>

#include "ConformLine.h"
#include "PathKey.h"
#include "ReadGed.h"

namespace tagmetry {

void TRangeScan::Run(TReadGed& reader, bool lineRead, std::int64_t lineLimit) {
  std::int64_t recordSize = 0;
  TStats* recordEntry = nullptr;
  // Level-0 entries hold record sizes in their size fields. The first record sets them, as there
  // is no earlier size to compare with.
  auto closeRecord = [&] {
    if (!recordEntry) return;
    TStats& e = *recordEntry;
    if (!e.HasRecordSize) {
      e.MinSize = e.MaxSize = e.TotalSize = recordSize;
      e.HasRecordSize = true;
    } else {
      e.MinSize = std::min(e.MinSize, recordSize);
      e.MaxSize = std::max(e.MaxSize, recordSize);
      e.TotalSize += recordSize;
    }
  };

  std::int64_t counter = 0;
  std::int32_t lastLevel = 0;
  // Copies: the reader reuses the memory of lines already delivered.
  std::string pathTags[kPathLevels];
  std::uint32_t pathNodes[kPathLevels];
  // A first line at level 1 passes the gap check, so it needs a parent node: tag NAME with a plain
  // value gets the key ".NAME,V".
  pathNodes[0] = Entries.Keys.Child(TKeyTable::kRoot, std::string_view());
  std::string key;
  std::string cutLink;

  for (bool more = lineRead || reader.NextLine(); more; more = reader.NextLine()) {
    // A negative limit never matches. With limit 3 the fourth line is read but not counted.
    if (counter == lineLimit) break;
    ++counter;
    if ((counter & 31) == 0) Events.Tick(reader);
    const std::int32_t level = reader.Level;
    if (level > lastLevel + 1) {
      // An omitted line leaves lastLevel alone: after level 1, levels 3 and 4 are both gaps.
      if (Events.LevelGap(lastLevel, level, reader.LineNo, counter)) continue;
      break;
    }
    lastLevel = level;

    const std::string_view value = reader.Value;
    const char flag = LineFlag(reader);
    if (flag == 'L') Links.Add(LinkText(value, reader.ValueCut, cutLink));

    const std::string_view tagCut = PathTag(reader.Tag);
    pathTags[level].assign(tagCut);
    const std::uint32_t parent = level == 0 ? TKeyTable::kRoot : pathNodes[level - 1];
    const std::uint32_t node =
        parent == TKeyTable::kNone ? TKeyTable::kNone : Entries.Keys.Child(parent, tagCut);
    pathNodes[level] = node;

    const std::int64_t size = reader.ValueSize;
    if (level == 0) {
      // Must run before recordSize is reset and recordEntry moves on.
      closeRecord();
      recordSize = 0;
      if (tagCut.find('.') != std::string_view::npos) DottedRecordTag = true;
    }

    bool created = false;
    TStats* entry = Entries.Known(node, level, flag);
    if (!entry) {
      BuildPathKey(key, pathTags, level, flag);
      entry = &Entries.EntryFor(node, key, level, flag, tagCut.size(), size, created);
    }
    if (!created) {
      ++entry->Count;
      if (level != 0) {
        entry->TotalSize += size;
        entry->MinSize = std::min(entry->MinSize, size);
        entry->MaxSize = std::max(entry->MaxSize, size);
      }
    }
    recordSize += size;
    if (level == 0) recordEntry = entry;
    Occur.Line(Entries.Store, entry->Index, level);
    if (Conform) Conform->Line(reader, level, tagCut, flag, *entry);
    if (Work) Work->Line(reader, pathTags, *entry);

    if (level == 0 && !reader.XRef.empty()) Events.Label(reader.XRef, reader.Tag, reader.LineNo);
  }
  // No level-0 line follows the last record to close it.
  closeRecord();
  Occur.Finish(Entries.Store);
  if (Conform) Conform->Finish();
  LinesRead = counter;
}

}  // namespace tagmetry
