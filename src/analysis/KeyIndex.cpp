#include "KeyIndex.h"

#include "ByteText.h"

namespace tagmetry {

void TKeyIndex::Clear() {
  FTable.assign(1024, Slot{0, kNone});
  FTable.shrink_to_fit();
  FMask = FTable.size() - 1;
  FCount = 0;
}

std::uint32_t TKeyIndex::Find(std::string_view key, std::uint64_t hash) const {
  const auto h = static_cast<std::uint32_t>(hash);
  for (std::size_t i = h & FMask;; i = (i + 1) & FMask) {
    const Slot& s = FTable[i];
    if (s.Entry == kNone) return kNone;
    if (s.Hash == h && EqualNoCase(FEntries[s.Entry]->Path, key)) return s.Entry;
  }
}

void TKeyIndex::Insert(std::uint64_t hash, std::uint32_t entry) {
  if ((FCount + 1) * 2 > FTable.size()) {
    std::vector<Slot> old(FTable.size() * 2, Slot{0, kNone});
    old.swap(FTable);
    FMask = FTable.size() - 1;
    for (const Slot& s : old) {
      if (s.Entry == kNone) continue;
      std::size_t i = s.Hash & FMask;
      while (FTable[i].Entry != kNone) i = (i + 1) & FMask;
      FTable[i] = s;
    }
  }
  const auto h = static_cast<std::uint32_t>(hash);
  std::size_t i = h & FMask;
  while (FTable[i].Entry != kNone) i = (i + 1) & FMask;
  FTable[i] = Slot{h, entry};
  ++FCount;
}

}  // namespace tagmetry
