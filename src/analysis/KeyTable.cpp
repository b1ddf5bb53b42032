/*
 * Gives each distinct pair of parent node and tag a number: the pair is mixed into a 32-bit hash,
 * probed linearly, and appended as a node when no equal one is met. Nodes refer to tag text by
 * offset and to parents by number, so the arrays can move as they grow.
 */
#include "KeyTable.h"

#include <stdexcept>

#include "ByteText.h"

namespace tagmetry {

namespace {
inline std::uint32_t Mix(std::uint32_t parent, std::uint64_t tagHash) {
  std::uint64_t h = tagHash ^ (static_cast<std::uint64_t>(parent) * 0x9E3779B97F4A7C15ull);
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ull;
  h ^= h >> 32;
  return static_cast<std::uint32_t>(h);
}
}  // namespace

TKeyTable::TKeyTable() { Clear(); }

void TKeyTable::Clear() {
  FNodes.clear();
  FNodes.shrink_to_fit();
  // Node 0 is the root. It never enters FTable, which is why Grow starts at 1.
  FNodes.push_back(Node{kNone, 0, 0, {kNone, kNone, kNone}, 0});
  FTags.clear();
  FTags.shrink_to_fit();
  FTable.assign(1024, kNone);
  FTable.shrink_to_fit();
  FMask = FTable.size() - 1;
  FMemo.assign(kMemoSize, Memo{});
}

std::uint32_t TKeyTable::Find(std::uint32_t parent, std::string_view tag) {
  const std::uint32_t h = Mix(parent, HashNoCase(tag));
  std::size_t i = h & FMask;
  for (;;) {
    std::uint32_t n = FTable[i];
    if (n == kNone) break;
    const Node& node = FNodes[n];
    if (node.Hash == h && node.Parent == parent && EqualNoCase(TagOf(node), tag)) return n;
    i = (i + 1) & FMask;
  }
  if (FNodes.size() >= kMaxNodes) return kNone;
  if (tag.size() > 255) throw std::length_error("tag too long for a path node");
  const auto id = static_cast<std::uint32_t>(FNodes.size());
  FNodes.push_back(Node{parent, h, static_cast<std::uint32_t>(FTags.size()), {kNone, kNone, kNone},
                        static_cast<std::uint8_t>(tag.size())});
  FTags.append(tag);
  FTable[i] = id;
  // The slot `i` belongs to the old table size, so it is filled before growing. At most half full:
  // the 513th node, root included, doubles a table of 1024.
  if (FNodes.size() * 2 > FTable.size()) Grow();
  return id;
}

void TKeyTable::Grow() {
  FTable.assign(FTable.size() * 2, kNone);
  FMask = FTable.size() - 1;
  for (std::uint32_t n = 1; n < FNodes.size(); ++n) {
    std::size_t i = FNodes[n].Hash & FMask;
    while (FTable[i] != kNone) i = (i + 1) & FMask;
    FTable[i] = n;
  }
}

}  // namespace tagmetry
