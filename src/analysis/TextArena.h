// Texts of one run (entry paths) copied into large blocks: one allocation per
// block instead of one per text, and the views stay put until Clear.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace tagmetry {

class TTextArena {
 public:
  // A copy of `text` that lives until Clear.
  std::string_view Add(std::string_view text);
  void Clear();
  // Takes over the texts of `other`: their views stay valid until Clear here.
  void Adopt(TTextArena&& other);

 private:
  static constexpr std::size_t kBlock = 1 << 20;
  std::vector<std::unique_ptr<char[]>> FBlocks;
  char* FPos = nullptr;
  std::size_t FLeft = 0;
};

}  // namespace tagmetry
