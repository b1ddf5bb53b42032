// Tag-path nodes: a flagless path is its parent node plus one tag (cut to 30
// bytes, letter case ignored), so a line finds its entry with one hashed probe
// of (parent, tag) instead of building and upper-casing its key.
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

  TKeyTable();
  void Clear();
  // The node for `tag` (at most 255 bytes) below `parent`, made when new.
  std::uint32_t Child(std::uint32_t parent, std::string_view tag);
  // Entry slot of a node: flag 'L', 'V', 'N'; level-0 nodes use one slot.
  std::uint32_t& Slot(std::uint32_t node, int slot) { return FNodes[node].Entry[slot]; }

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
  std::string_view TagOf(const Node& n) const { return {FTags.data() + n.TagOffset, n.TagLength}; }
  void Grow();
  std::vector<Node> FNodes;
  std::string FTags;
  std::vector<std::uint32_t> FTable;  // open addressing, node index or kNone
  std::size_t FMask = 0;
};

}  // namespace tagmetry
