// Tag-path nodes: a flagless path is its parent node plus one tag (cut to 30
// bytes, letter case ignored), so a line finds its entry with one hashed probe
// of (parent, tag) instead of building and upper-casing its key. The nodes
// serve the paths a file repeats; past kMaxNodes no more are made, and lines
// below a path without a node are found by their whole key instead, so a
// garbage file of millions of distinct paths costs no node for each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tagmetry {

class TKeyTable {
 public:
  static constexpr std::uint32_t kRoot = 0;
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  static constexpr std::size_t kMaxNodes = std::size_t{1} << 16;

  TKeyTable();
  void Clear();
  // The node for `tag` (at most 255 bytes) below `parent`, made when new;
  // kNone when it is new and the table is full.
  std::uint32_t Child(std::uint32_t parent, std::string_view tag) {
    if (tag.size() > 8) return Find(parent, tag);
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < tag.size(); ++i)
      word |= std::uint64_t{static_cast<unsigned char>(tag[i])} << (8 * i);
    const std::uint64_t mix = (word ^ tag.size()) * 0x9E3779B97F4A7C15ull ^ parent * 0xC2B2AE3D27D4EB4Full;
    Memo& m = FMemo[(mix >> 32) & (kMemoSize - 1)];
    if (m.Word == word && m.Parent == parent && m.Length == tag.size()) return m.Node;
    const std::uint32_t node = Find(parent, tag);
    m = Memo{word, parent, node, static_cast<std::uint32_t>(tag.size())};
    return node;
  }
  // Entry slot of a node for a line at `level` with value flag 'L', 'V' or
  // 'N'; level-0 nodes use one slot.
  std::uint32_t& Slot(std::uint32_t node, int level, char flag) {
    return FNodes[node].Entry[level == 0 || flag == 'L' ? 0 : flag == 'V' ? 1 : 2];
  }

 private:
  // Small and free of pointers: a file of millions of distinct paths holds
  // one node per path. The tag text lives in FTags.
  struct Node {
    std::uint32_t Parent;
    std::uint32_t Hash;
    std::uint32_t TagOffset;
    std::uint32_t Entry[3];
    std::uint8_t TagLength;
  };
  std::uint32_t Find(std::uint32_t parent, std::string_view tag);
  std::string_view TagOf(const Node& n) const { return {FTags.data() + n.TagOffset, n.TagLength}; }
  void Grow();
  // Recent (parent, tag bytes) pairs of tags up to eight bytes: most lines
  // repeat a pair seen a moment ago, and equal bytes need neither case
  // folding nor a hash of the whole tag.
  struct Memo {
    std::uint64_t Word = 0;
    std::uint32_t Parent = kNone;
    std::uint32_t Node = kNone;
    std::uint32_t Length = 0;
  };
  static constexpr std::size_t kMemoSize = 512;
  std::vector<Memo> FMemo;
  std::vector<Node> FNodes;
  std::string FTags;
  std::vector<std::uint32_t> FTable;  // open addressing, node index or kNone
  std::size_t FMask = 0;
};

}  // namespace tagmetry
