/*
 * Keeps one entry per tag path. EntryFor searches by whole key, makes an entry only when that
 * fails, and then notes its number in the path node's slot. Merge matches a later part's entries
 * by key alone and leaves Keys untouched. An entry's number is its place in Store, so Store and
 * FByKey have to grow together.
 */
#include "EntryTables.h"

#include <algorithm>
#include <stdexcept>

#include "ByteText.h"

namespace tagmetry {

TStats& TEntryTables::Add(std::string_view key, std::uint64_t hash, int level, std::size_t tagAt,
                          std::size_t tagLength, char flag, std::int64_t size) {
  if (Store.Size() >= TKeyIndex::kMaxEntries - 1) throw std::length_error("too many distinct tag paths");
  const auto index = static_cast<std::uint32_t>(Store.Size());
  const std::string_view path = FTexts.Add(key);
  TStats& entry = Store.Add(path, level, tagAt, tagLength, flag, size);
  entry.Index = index & (TKeyIndex::kMaxEntries - 1);
  FByKey.Insert(hash, index);
  return entry;
}

TStats& TEntryTables::EntryFor(std::uint32_t node, std::string_view key, int level, char flag,
                               std::size_t tagLength, std::int64_t size, bool& created) {
  std::uint32_t* slot = node == TKeyTable::kNone ? nullptr : &Keys.Slot(node, level, flag);
  const std::uint64_t hash = HashNoCase(key);
  const std::uint32_t found = FByKey.Find(key, hash);
  created = found == TKeyIndex::kNone;
  TStats* entry;
  if (!created) {
    entry = &Store[found];
  } else {
    // The own tag is the last tag of the key, before its flag.
    const std::size_t tagEnd = key.size() - (level > 0 ? 2 : 0);
    // With an 11-byte key at level 1 and a 4-byte tag, tagEnd is 9 and the tag starts at 5.
    entry = &Add(key, hash, level, tagEnd - tagLength, tagLength, flag, size);
  }
  // Later lines of this node, level and flag are then found by Known, without hashing the key.
  if (slot) *slot = entry->Index;
  return *entry;
}

TStats& TEntryTables::Merge(const TStats& other) {
  const std::uint64_t hash = HashNoCase(other.Path());
  const std::uint32_t found = FByKey.Find(other.Path(), hash);
  if (found == TKeyIndex::kNone) {
    if (Store.Size() >= TKeyIndex::kMaxEntries - 1) throw std::length_error("too many distinct tag paths");
    const auto index = static_cast<std::uint32_t>(Store.Size());
    TStats& copy = Store.Add(other);
    copy.Index = index & (TKeyIndex::kMaxEntries - 1);
    FByKey.Insert(hash, index);
    return copy;
  }
  TStats& e = Store[found];
  // Counts of 3 and 5 give 8, but a MaxOccur of 2 and 4 gives 4.
  e.Count += other.Count;
  e.MaxOccur = std::max(e.MaxOccur, other.MaxOccur);
  if (other.HasRecordSize && !e.HasRecordSize) {
    e.MinSize = other.MinSize;
    e.MaxSize = other.MaxSize;
    e.TotalSize = other.TotalSize;
    e.HasRecordSize = true;
  } else {
    e.MinSize = std::min(e.MinSize, other.MinSize);
    e.MaxSize = std::max(e.MaxSize, other.MaxSize);
    e.TotalSize += other.TotalSize;
  }
  return e;
}

void TEntryTables::Adopt(TEntryTables& part) {
  // The texts must move first: Clear empties the part's arena, and entries copied by Merge still
  // point into those texts.
  FTexts.Adopt(std::move(part.FTexts));
  part.Clear();
}

void TEntryTables::DropIndexes() {
  FByKey.Clear();
  Keys.Clear();
}

void TEntryTables::Clear() {
  FByKey.Clear();
  Keys.Clear();
  Store.Clear();
  FTexts.Clear();
}

}  // namespace tagmetry
