// What the first bytes of a file say about how its text is written: the one
// rule for the line reader and for the header's character set.
#pragma once

#include <cstdint>
#include <string_view>

namespace tagmetry {

class TGedFile;

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

enum class TTextStart {
  Plain,      // bytes of an 8-bit set or UTF-8, no mark
  Utf8Mark,   // the three bytes of kUtf8Mark
  Utf16,      // a UTF-16 mark, or a zero byte among the first two
  Utf32,      // a UTF-32 mark, or one ASCII character and three zero bytes
  ZeroBytes,  // zero bytes only: no text at all, in any encoding
};

// From the first four bytes of a file (fewer when the file is shorter).
TTextStart TextStartOf(std::string_view first);

// For a file that begins with zero bytes: true when it holds nothing else, as
// far as the first `limit` bytes stored on disk tell (holes of a sparse file
// cost no reading).
bool OnlyZeroBytes(const TGedFile& file, std::int64_t limit);

}  // namespace tagmetry
