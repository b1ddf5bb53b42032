// Reads a byte range of a file through two reused buffers and hands it out as
// runs of whole physical lines (a line longer than a block in pieces), each
// with the file offset of its first byte.
// Nothing is mapped and nothing outlives the buffers, so a file cut or
// rewritten under us is a clean EFileChanged, never a fault. A range that
// starts at a line start (say a level-0 line) can be read on its own, which is
// how a file can be split into chunks read side by side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "GedFile.h"

namespace tagmetry {

class TLineBlocks {
 public:
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

  // [begin, end) of `file`, which must outlive this reader; end <= file.Size().
  TLineBlocks(const TGedFile& file, std::int64_t begin, std::int64_t end,
              std::size_t blockBytes = kBlockBytes);
  TLineBlocks(const TLineBlocks&) = delete;
  TLineBlocks& operator=(const TLineBlocks&) = delete;

  // The next run of whole lines (the last run of the range may end without a
  // line end) and the file offset of its first byte; false at the end of the
  // range. A line longer than a block comes in pieces instead, each a run of
  // its own (see EndsInLine), so no line is ever held whole. A run stays
  // valid until the second call after the one that gave it: a reader may
  // look one line ahead into the next run while it still holds the last line
  // of this one. Each read checks the open file; the end of the whole file
  // also checks that its name still leads to it.
  bool Next(std::string_view& run, std::int64_t& offset);
  // The last run is a piece of a line that goes on in the next run: it holds
  // no line end, and at least four bytes (a byte-order mark is never cut).
  bool EndsInLine() const { return FInLine; }
  // File offset of the next byte to be read.
  std::int64_t Position() const { return FNext; }
  // Bytes both buffers hold room for.
  std::size_t BufferBytes() const { return FBuffers[0].Capacity + FBuffers[1].Capacity; }

 private:
  struct TBuffer {
    std::unique_ptr<char[]> Data;
    std::size_t Capacity = 0;
  };
  void Reserve(TBuffer& b, std::size_t bytes, std::size_t keep);

  const TGedFile& FFile;
  std::int64_t FNext;  // file offset of the next byte to read
  std::int64_t FEnd;
  std::size_t FBlockBytes;
  TBuffer FBuffers[2];
  int FCurrent = 1;
  // The unfinished line at the end of the current buffer, carried to the next.
  std::size_t FCarryAt = 0;
  std::size_t FCarry = 0;
  bool FInLine = false;
};

}  // namespace tagmetry
