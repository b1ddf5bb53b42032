/*
 * Judges how a file's text is encoded from its opening bytes, and checks whether a file is zeros
 * throughout. TextStartOf goes from the most specific pattern to the least; OnlyZeroBytes reads on
 * in chunks, skipping holes.
 */
#include "TextStart.h"

#include <algorithm>
#include <memory>

#include "GedFile.h"

namespace tagmetry {

TTextStart TextStartOf(std::string_view first) {
  const auto* b = reinterpret_cast<const unsigned char*>(first.data());
  const std::size_t n = std::min<std::size_t>(first.size(), 4);
  if (n == 0) return TTextStart::Plain;
  if (std::all_of(b, b + n, [](unsigned char c) { return c == 0; })) return TTextStart::ZeroBytes;
  if (n == 4) {
    // The two marks, or one ASCII character with three zero bytes (either order).
    const bool markBig = b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF;
    // Tested before UTF-16, since FF FE 00 00 also begins with the UTF-16 mark FF FE.
    const bool markLittle = b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0;
    const bool little = b[0] != 0 && b[1] == 0 && b[2] == 0 && b[3] == 0;
    const bool big = b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] != 0;
    if (markBig || markLittle || little || big) return TTextStart::Utf32;
  }
  if (n >= 2) {
    const unsigned mark = b[0] * 256u + b[1];
    // A zero byte among the first two is UTF-16 without a byte-order mark.
    if (mark == 0xFEFF || mark == 0xFFFE || b[0] == 0 || b[1] == 0) return TTextStart::Utf16;
  }
  if (first.substr(0, kUtf8Mark.size()) == kUtf8Mark) return TTextStart::Utf8Mark;
  return TTextStart::Plain;
}

bool OnlyZeroBytes(const TGedFile& file, std::int64_t limit) {
  constexpr std::size_t kChunk = 1 << 16;
  const auto buf = std::make_unique_for_overwrite<char[]>(kChunk);
  std::int64_t read = 0;
  for (std::int64_t at = file.NextData(0); at < file.Size(); at = file.NextData(at)) {
    // Checked only before each chunk, so reading may pass the limit by up to 65535 bytes. Data
    // still unread at the limit gives false, even when all bytes so far were zero.
    if (read >= limit) return false;
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(kChunk, file.Size() - at));
    file.ReadAt(at, buf.get(), n);
    if (std::any_of(buf.get(), buf.get() + n, [](char c) { return c != 0; })) return false;
    at += static_cast<std::int64_t>(n);
    read += static_cast<std::int64_t>(n);
  }
  return true;
}

}  // namespace tagmetry
