/*
 * Probes linearly through a power-of-two table whose slots pack an entry number with the top bits
 * of its hash. A lookup compares those bits first and reads an entry's path only when they agree.
 * Inserting grows the table beforehand, so an empty slot remains to end a probe.
 */
#include "KeyIndex.h"

#include "ByteText.h"

namespace tagmetry {

void TKeyIndex::Clear() {
  FTable.assign(1024, kEmpty);
  FTable.shrink_to_fit();
  FMask = FTable.size() - 1;
  FHashes.clear();
}

std::uint32_t TKeyIndex::Find(std::string_view key, std::uint64_t hash) const {
  const auto h = static_cast<std::uint32_t>(hash);
  const std::uint32_t print = Fingerprint(h);
  for (std::size_t i = h & FMask;; i = (i + 1) & FMask) {
    const std::uint32_t s = FTable[i];
    if (s == kEmpty) return kNone;
    if ((s & ~(kMaxEntries - 1)) != print) continue;
    const std::uint32_t entry = s & (kMaxEntries - 1);
    if (EqualNoCase(FEntries[entry].Path(), key)) return entry;
  }
}

void TKeyIndex::Place(std::uint32_t hash, std::uint32_t entry) {
  std::size_t i = hash & FMask;
  while (FTable[i] != kEmpty) i = (i + 1) & FMask;
  FTable[i] = Fingerprint(hash) | entry;
}

void TKeyIndex::Grow() {
  FTable.assign(FTable.size() * 2, kEmpty);
  FMask = FTable.size() - 1;
  for (std::uint32_t e = 0; e < FHashes.size(); ++e)
    Place(FHashes[e], e);
}

void TKeyIndex::Insert(std::uint64_t hash, std::uint32_t entry) {
  // Up to three quarters full: a garbage file holds millions of keys.
  if ((FHashes.size() + 1) * 4 > FTable.size() * 3) Grow();
  const auto h = static_cast<std::uint32_t>(hash);
  // Entries are added in the order of their numbers.
  FHashes.push_back(h);
  // Grow ran before this hash was pushed, so it placed only the older entries again and this one
  // goes in exactly once.
  Place(h, entry);
}

}  // namespace tagmetry
