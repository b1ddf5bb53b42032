/*
 * Packs short texts one after another into an open block and gives long ones their own, so earlier
 * copies never move.
 */
#include "TextArena.h"

#include <cstring>

namespace tagmetry {

std::string_view TTextArena::Add(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > FLeft) {
    // A long text gets a block of its own; the open block stays open.
    if (text.size() > kBlock / 4) {
      FBlocks.emplace_back(new char[text.size()]);
      std::memcpy(FBlocks.back().get(), text.data(), text.size());
      return {FBlocks.back().get(), text.size()};
    }
    // The rest of the old block, less than a quarter, goes unused.
    FBlocks.emplace_back(new char[kBlock]);
    FPos = FBlocks.back().get();
    FLeft = kBlock;
  }
  std::memcpy(FPos, text.data(), text.size());
  const std::string_view copy(FPos, text.size());
  FPos += text.size();
  FLeft -= text.size();
  return copy;
}

void TTextArena::Adopt(TTextArena&& other) {
  // Moving the pointers leaves the bytes in place; the open block here stays open.
  for (auto& block : other.FBlocks) FBlocks.push_back(std::move(block));
  other.Clear();
}

void TTextArena::Clear() {
  FBlocks.clear();
  FPos = nullptr;
  FLeft = 0;
}

}  // namespace tagmetry
