// Byte-string helpers shared by every layer: GEDCOM text stays bytes for keys,
// counts and sizes; only what is shown or printed is turned into UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tagmetry {

constexpr unsigned char AsciiUpper(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

// Equal when equal after folding ASCII letters to upper case.
bool EqualNoCase(std::string_view a, std::string_view b);
// Case-insensitive (ASCII) prefix test.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
std::string UpperAscii(std::string_view s);
// The texts one after another (gcc 12 warns wrongly about "text" + string chains).
std::string JoinText(std::initializer_list<std::string_view> parts);

// Hash of the ASCII-upper-cased bytes; equal for texts that are EqualNoCase.
std::uint64_t HashNoCase(std::string_view s);

// The one fixed order of paths, labels and link targets: "," before ".", both
// before every other byte; other bytes compared with ASCII letters folded to
// upper case; ties broken by the raw bytes. A text sorts before every longer
// text that begins with it. Returns <0, 0, >0.
int PathCompare(std::string_view a, std::string_view b);
struct PathLess {
  bool operator()(std::string_view a, std::string_view b) const { return PathCompare(a, b) < 0; }
};
// Order ignoring the raw-byte tie break (0 for EqualNoCase texts).
int PathCompareNoCase(std::string_view a, std::string_view b);

// A key that orders like PathCompareNoCase over the first seven bytes: texts
// with different keys compare as their keys do.
std::uint64_t PathSortKey(std::string_view s);

// Appends one code point (up to U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, std::uint32_t codePoint);

bool IsValidUtf8(std::string_view s);
// Length of `bytes` without a UTF-8 sequence cut short at its end.
std::size_t WithoutCutSequence(std::string_view bytes);
// The first `maxBytes` bytes of `s`; when `s` is valid UTF-8, fewer, so that
// no character is split.
std::string_view CutUtf8(std::string_view s, std::size_t maxBytes);
// Text for display: valid UTF-8 as it stands, anything else read as Windows-1252.
std::string ToDisplayText(std::string_view bytes);
// Every byte read as Windows-1252, valid UTF-8 or not.
std::string Windows1252Text(std::string_view bytes);

}  // namespace tagmetry
