#include "LineBlocks.h"

#include <algorithm>
#include <string.h>

#include <cstring>

namespace tagmetry {

namespace {
constexpr std::size_t kMinPiece = 4;
}

TLineBlocks::TLineBlocks(const TGedFile& file, std::int64_t begin, std::int64_t end,
                         std::size_t blockBytes)
    : FFile(file), FNext(begin), FEnd(end), FBlockBytes(std::max<std::size_t>(blockBytes, 1)) {}

void TLineBlocks::Reserve(TBuffer& b, std::size_t bytes, std::size_t keep) {
  if (bytes <= b.Capacity) return;
  auto data = std::make_unique_for_overwrite<char[]>(bytes);
  if (keep > 0) std::memcpy(data.get(), b.Data.get(), keep);
  b.Data = std::move(data);
  b.Capacity = bytes;
}

bool TLineBlocks::Next(std::string_view& run, std::int64_t& offset) {
  const TBuffer& previous = FBuffers[FCurrent];
  FCurrent ^= 1;
  TBuffer& b = FBuffers[FCurrent];
  std::size_t have = FCarry;
  if (have == 0 && FNext >= FEnd) return false;
  Reserve(b, std::max(FBlockBytes, have * 2), 0);
  if (have > 0) std::memcpy(b.Data.get(), previous.Data.get() + FCarryAt, have);
  offset = FNext - static_cast<std::int64_t>(have);
  FCarry = 0;

  for (;;) {
    if (have == b.Capacity) Reserve(b, b.Capacity * 2, have);  // a line longer than a block
    const auto want =
        static_cast<std::size_t>(std::min<std::int64_t>(FEnd - FNext, static_cast<std::int64_t>(b.Capacity - have)));
    if (want > 0) {
      FFile.ReadAt(FNext, b.Data.get() + have, want);
      FFile.CheckOpenFile();
      FNext += static_cast<std::int64_t>(want);
      have += want;
    }
    const char* data = b.Data.get();
    if (FNext >= FEnd) {
      FInLine = false;
      if (FEnd == FFile.Size()) FFile.CheckUnchanged();
      run = std::string_view(data, have);
      return true;
    }
    // Cut after the last LF; or after the last CR that is not the final byte,
    // which may be the first half of a CR LF still unread.
    std::size_t cut = 0;
    if (const void* lf = ::memrchr(data, '\n', have)) {
      cut = static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1;
    } else if (have > 1) {
      if (const void* cr = ::memrchr(data, '\r', have - 1))
        cut = static_cast<std::size_t>(static_cast<const char*>(cr) - data) + 1;
    }
    // No line end: a line longer than a block goes out in pieces, a final CR
    // kept back for the LF that may follow it.
    FInLine = cut == 0 && have >= FBlockBytes;
    if (FInLine) cut = have - (data[have - 1] == '\r' ? 1 : 0);
    if (cut >= (FInLine ? kMinPiece : 1)) {
      FCarryAt = cut;
      FCarry = have - cut;
      run = std::string_view(data, cut);
      return true;
    }
    FInLine = false;
  }
}

}  // namespace tagmetry
