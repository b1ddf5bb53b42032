/*
 * A hash set of identifiers that ignores ASCII case, with open addressing and linear probing.
 * Slots refer to their text by offset, so FArena may move as it grows. FKinds runs parallel to
 * FTable and must be resized and refilled with it. The table size stays a power of two, as FMask
 * requires.
 */
#include "IdSet.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "ByteText.h"
#include "HugePages.h"

namespace tagmetry {

void TIdSet::Clear() {
  FArena.clear();
  FArena.shrink_to_fit();
  // A fresh table: assign would keep the large one's memory.
  std::vector<Slot>(64, Slot{0, kEmpty, 0}).swap(FTable);
  std::vector<std::uint8_t>(FTable.size(), 0).swap(FKinds);
  FMask = FTable.size() - 1;
  FCount = 0;
}

// Up to eight bytes are packed in upper case, first byte lowest, so the key holds the whole text:
// "i1" and "I1" both give 0x3149. Longer texts get a hash, which may collide.
std::uint64_t TIdSet::KeyOf(std::string_view id) {
  if (id.size() > 8) return HashNoCase(id);
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < id.size(); ++i)
    key |= std::uint64_t{AsciiUpper(static_cast<unsigned char>(id[i]))} << (8 * i);
  return key;
}

// Returns the place of the identifier, or the empty slot where Insert may put it. The loop ends
// because the table is kept at most half full.
std::size_t TIdSet::Find(std::string_view id, std::uint64_t key) const {
  std::size_t i = Spread(key) & FMask;
  for (;;) {
    const Slot& s = FTable[i];
    if (s.Offset == kEmpty) return i;
    // The length tells a packed key from an equal hash, and from a text that differs only by
    // trailing zero bytes.
    if (s.Key == key && s.Length == id.size() && (id.size() <= 8 || EqualNoCase(View(s), id)))
      return i;
    i = (i + 1) & FMask;
  }
}

bool TIdSet::Contains(std::string_view id) const {
  return FTable[Find(id, KeyOf(id))].Offset != kEmpty;
}

int TIdSet::KindOf(std::string_view id) const {
  const std::size_t i = Find(id, KeyOf(id));
  return FTable[i].Offset == kEmpty ? -1 : FKinds[i];
}

bool TIdSet::Insert(std::string_view id, std::uint8_t kind) {
  const std::uint64_t key = KeyOf(id);
  const std::size_t i = Find(id, key);
  if (FTable[i].Offset != kEmpty) return false;
  // Offsets must stay below kEmpty, which marks a free slot.
  if (FArena.size() + id.size() >= kEmpty) throw std::length_error("too many identifiers");
  Slot& s = FTable[i];
  s.Key = key;
  s.Offset = static_cast<std::uint32_t>(FArena.size());
  s.Length = static_cast<std::uint32_t>(id.size());
  FKinds[i] = kind;
  FArena.append(id);
  // In a table of 64, the 33rd identifier doubles it to 128.
  if (++FCount * 2 > FTable.size()) Grow();
  return true;
}

// For 100 identifiers, 64 slots become 256, so adding them to an empty set never rehashes.
void TIdSet::Reserve(std::size_t count) {
  std::size_t size = FTable.size();
  while (size < count * 2) size *= 2;
  if (size > FTable.size()) Rehash(size);
}

void TIdSet::Grow() { Rehash(FTable.size() * 2); }

void TIdSet::Rehash(std::size_t size) {
  std::vector<Slot> old;
  old.reserve(size);
  // The advice goes out before assign first writes to the pages.
  AdviseHugePages(old.data(), size * sizeof(Slot));
  old.assign(size, Slot{0, kEmpty, 0});
  old.swap(FTable);
  std::vector<std::uint8_t> oldKinds(size, 0);
  oldKinds.swap(FKinds);
  FMask = FTable.size() - 1;
  for (std::size_t k = 0; k < old.size(); ++k) {
    const Slot& s = old[k];
    if (s.Offset == kEmpty) continue;
    // Stored identifiers are distinct, so the first free slot will do without comparing texts.
    std::size_t i = Spread(s.Key) & FMask;
    while (FTable[i].Offset != kEmpty) i = (i + 1) & FMask;
    FTable[i] = s;
    FKinds[i] = oldKinds[k];
  }
}

std::vector<std::string> TIdSet::Sorted() const {
  // Sort on a 64-bit key made of the first seven bytes' weights, so most
  // comparisons are one integer compare; equal keys fall back to the texts.
  struct Keyed {
    std::uint64_t Key;
    std::string_view Text;
  };
  // The views point into FArena; texts are copied only once sorted.
  std::vector<Keyed> items;
  items.reserve(FCount);
  for (const Slot& s : FTable)
    if (s.Offset != kEmpty) {
      const std::string_view v = View(s);
      items.push_back(Keyed{PathSortKey(v), v});
    }
  std::sort(items.begin(), items.end(), [](const Keyed& a, const Keyed& b) {
    return a.Key != b.Key ? a.Key < b.Key : PathCompare(a.Text, b.Text) < 0;
  });
  std::vector<std::string> out;
  out.reserve(items.size());
  for (const Keyed& k : items) out.emplace_back(k.Text);
  return out;
}

}  // namespace tagmetry
