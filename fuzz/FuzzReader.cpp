// Fuzz target: the streaming reader against the plain reading of the same
// bytes. The input's first two bytes choose the block size (1 to 512 bytes)
// and how many bytes of a value are kept (all, or 1 to 64); the third the
// size of the parts the file is also cut into at record starts, each part
// read on its own; the rest is the file. Each line's value is also read again
// from the line's offset in pieces, and decoded in the file's set piece by
// piece, against the whole value decoded at once.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FileCharset.h"
#include "FuzzSupport.h"
#include "GedFile.h"
#include "PlainReading.h"
#include "ReadGed.h"
#include "RecordSplit.h"
#include "TextDecoder.h"
#include "TextStream.h"

using namespace tagmetry;

namespace {

[[noreturn]] void Differ(const char* what, std::size_t blockBytes) {
  std::fprintf(stderr, "streamed reading differs (%s) with blocks of %zu bytes\n", what, blockBytes);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t blockBytes = 1 + ((data[0] | (data[1] << 8)) & 511);
  const std::size_t keep = (data[1] & 0x80) ? std::size_t{1} + ((data[1] >> 1) & 63) : fuzz::kWholeValues;
  const std::int64_t partBytes = 1 + data[2];
  const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
  std::string path;
  if (!fuzz::WriteInput(data + 3, size - 3, path)) return 0;

  // A byte-order mark as the whole-file reader finds it.
  const bool mark = text.substr(0, 3) == "\xEF\xBB\xBF";
  const fuzz::TPlainReading plain = fuzz::ReadPlainly(text, mark, keep);
  TGedFile file(path);
  if (!(fuzz::ReadStreamed(file, 0, file.Size(), blockBytes, mark, 0, keep) == plain))
    Differ("whole", blockBytes);

  fuzz::TPlainReading parts;
  const auto bounds = SplitAtRecords(file, partBytes);
  for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
    fuzz::TPlainReading part = fuzz::ReadStreamed(file, bounds[k], bounds[k + 1], blockBytes,
                                                  k == 0 && mark, parts.PhysicalLines, keep);
    parts.Lines.insert(parts.Lines.end(), part.Lines.begin(), part.Lines.end());
    parts.PhysicalLines = part.PhysicalLines;
  }
  if (!(parts == plain)) Differ("parts", blockBytes);

  // Values in pieces: the stream is let go of texts longer than a few bytes,
  // so it must ask for them again.
  const fuzz::TPlainReading whole = keep == fuzz::kWholeValues ? plain : fuzz::ReadPlainly(text, mark);
  const TTextDecoder decoder(ParseFileCharset(text).Charset);
  TReadGed lines(file, 0, file.Size(), blockBytes, mark);
  lines.KeepValueBytes(1);
  for (std::size_t k = 0; k < whole.Lines.size() && lines.NextLine(); ++k) {
    TReadGed again(file, lines.LineOffset, file.Size(), blockBytes);
    std::string value, decoded;
    TTextStream stream(decoder, [&](std::string_view utf8) { decoded.append(utf8); }, blockBytes % 8);
    auto add = [&](std::string_view piece) {
      if (piece.empty()) Differ("empty piece", blockBytes);
      value.append(piece);
      stream.Add(piece);
    };
    again.StreamValue(add);
    if (value != whole.Lines[k].Value) Differ("value in pieces", blockBytes);
    std::string marked;
    TReadGed(file, lines.LineOffset, file.Size(), blockBytes).StreamValue(
        [&](std::string_view piece) { marked.append(piece); }, true);
    if (marked != WithPlusDrops(whole.Lines[k].Value, whole.Lines[k].PlusDrops, false))
      Differ("dropped '+' marked in pieces", blockBytes);
    if (!stream.Finish()) {
      TReadGed third(file, lines.LineOffset, file.Size(), blockBytes);
      third.StreamValue([&](std::string_view piece) { stream.Add(piece); });
      if (!stream.Finish()) Differ("text asked for a third time", blockBytes);
    }
    if (decoded != decoder.Text(value)) Differ("text decoded in pieces", blockBytes);
  }
  return 0;
}
