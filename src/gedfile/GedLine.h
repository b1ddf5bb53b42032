// How one physical line splits into level, label, tag and value: one copy of
// the rule, for the reader and for finding where records begin.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tagmetry {

inline constexpr std::string_view kContTag = "CONT";
inline constexpr std::string_view kConcTag = "CONC";
// Levels a line can have: 0 to 6. A line numbered deeper is continuation
// text (stored files and the statistics rely on it), and is counted.
inline constexpr int kGedLevels = 7;

struct TGedLine {
  std::int32_t Level = 0;
  std::string_view XRef;
  std::string_view Tag;
  std::string_view Value;
  bool Deep = false;  // numbered kGedLevels or deeper, so read as continuation text
  // A line with a level whose label lacks its closing "@" ("0 @I2 INDI"): the
  // label is read up to the first space, the line's tag and value after it.
  bool Unclosed = false;
};

// Splits the non-empty line [s, s + len). A line without a level of 0..6 is
// continuation text: level 2, tag CONT, the whole line its value.
// A label without its closing "@" ends at the first space; read whole, it
// would take the tag and value with it and its lines would have no type.
inline void ParseGedLine(const char* s, std::size_t len, TGedLine& out) {
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i + 1 < len && s[i] == ' ') ++i;
  };

  skipBlanks();
  std::size_t j = i;
  std::uint64_t v = 0;
  bool tooBig = false;
  while (j < len && s[j] >= '0' && s[j] <= '9') {
    if (!tooBig) {
      v = v * 10 + static_cast<unsigned>(s[j] - '0');
      if (v > 0x7FFFFFFFull) tooBig = true;
    }
    ++j;
  }
  out.Tag = {};
  out.Deep = j > i && (tooBig || v >= kGedLevels);
  if (j == i || out.Deep) {
    // Continuation text: the digits, if any, stay part of the text.
    out.Level = 2;
    out.Tag = kContTag;
  } else {
    out.Level = static_cast<std::int32_t>(v);
    i = j;
  }

  bool wellFormed = true;
  skipBlanks();
  out.XRef = {};
  out.Unclosed = false;
  if (i < len && s[i] == '@') {
    ++i;
    const void* at = std::memchr(s + i, '@', len - i);
    if (at) {
      const std::size_t k = static_cast<std::size_t>(static_cast<const char*>(at) - s);
      out.XRef = std::string_view(s + i, k - i);
      i = k + 1;
    } else if (out.Tag.empty()) {
      const void* blank = std::memchr(s + i, ' ', len - i);
      const std::size_t k = blank ? static_cast<std::size_t>(static_cast<const char*>(blank) - s) : len;
      out.XRef = std::string_view(s + i, k - i);
      out.Unclosed = true;
      i = k;
    } else {
      // Continuation text keeps its old reading.
      out.XRef = std::string_view(s + i, len - i);
      i = len + 1;
      wellFormed = false;
    }
  }
  skipBlanks();
  if (out.Tag.empty()) {
    std::size_t k = i;
    while (k < len && s[k] != ' ') ++k;
    out.Tag = i < len ? std::string_view(s + i, k - i) : std::string_view();
    wellFormed = !out.Tag.empty();
    if (k > i) i = k;
  }
  if (i < len && s[i] == ' ') ++i;
  out.Value = (wellFormed && i < len) ? std::string_view(s + i, len - i) : std::string_view();
}

// A line that begins a record: level 0 and no continuation of the line before.
inline bool StartsRecord(std::string_view line) {
  if (line.empty()) return false;
  TGedLine l;
  ParseGedLine(line.data(), line.size(), l);
  return l.Level == 0 && l.Tag != kContTag && l.Tag != kConcTag;
}

}  // namespace tagmetry
