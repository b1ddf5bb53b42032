// Identifiers collected in file order and made distinct (without regard to
// letter case, first spelling kept) and sorted once at the end: appending is
// all a line costs, which matters for the hundreds of thousands of links in a
// large file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tagmetry {

class TIdList {
 public:
  void Clear();
  void Add(std::string_view id);
  void Reserve(std::size_t count, std::size_t bytes);
  // Distinct identifiers in the fixed path order.
  std::vector<std::string> SortedDistinct() const;
  std::size_t Size() const { return FRefs.size(); }
  // The i-th identifier added.
  std::string_view At(std::size_t i) const { return Text(static_cast<std::uint32_t>(i)); }

 private:
  struct Ref {
    std::uint32_t Offset;
    std::uint32_t Length;
  };
  std::string_view Text(std::uint32_t i) const { return {FArena.data() + FRefs[i].Offset, FRefs[i].Length}; }
  std::string FArena;
  std::vector<Ref> FRefs;
};

// Lists made by SortedDistinct from consecutive parts of one sequence, merged
// into the list SortedDistinct gives for the whole: of texts equal without
// regard to case, the spelling of the earliest part stays.
std::vector<std::string> MergeSortedDistinct(std::vector<std::vector<std::string>> parts);

}  // namespace tagmetry
