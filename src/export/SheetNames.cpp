/*
 * Turns UTF-8 text into a usable sheet name and keeps the names of one workbook distinct. A name
 * is fitted first and claimed second; Claim cuts a name only when it adds a suffix, so it relies
 * on the fitting done before. Names are compared by their folded form, while the caller gets back
 * the letters as written. Lengths are counted in UTF-16 units although the strings stay UTF-8.
 */
#include "SheetNames.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <vector>

#include "ByteText.h"
#include "Writers.h"

namespace tagmetry::detail {

namespace {

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// `name` cut to at most `units` UTF-16 units, whole characters only.
std::string CutToUnits(const std::string& name, std::size_t units) {
  std::size_t used = 0, end = 0;
  for (std::size_t i = 0; i < name.size();) {
    const auto b = static_cast<unsigned char>(name[i]);
    const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // A four-byte sequence is a character beyond U+FFFF, which takes a surrogate pair in UTF-16.
    const std::size_t u = len == 4 ? 2 : 1;
    if (used + u > units) break;
    used += u;
    i += len;
    end = std::min(i, name.size());
  }
  return name.substr(0, end);
}

std::size_t Utf16Units(std::string_view utf8) {
  std::size_t units = 0;
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    // Continuation bytes (10xxxxxx) add nothing, so each character is counted once, at its lead
    // byte.
    if ((b & 0xC0) != 0x80) units += b >= 0xF0 ? 2 : 1;
  }
  return units;
}

}  // namespace

// XmlAllowed lets tab, LF, CR and 0x7F through, hence the separate tests for them.
bool IsControlInSheetName(char32_t c) { return c < 0x20 || c == 0x7F || !XmlAllowed(c); }

std::string FitSheetName(std::string_view utf8) {
  const std::u32string chars = DecodeUtf8(CutToUnits(std::string(utf8), MaxSheetNameUnits));
  std::string out;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    // The text is already cut here, so an apostrophe that the cut moved to the end is caught too.
    // The test c < 0x80 must precede the narrowing to char: U+013A would otherwise shrink to 0x3A
    // and pass for a colon.
    const bool refused = IsControlInSheetName(c) ||
                         (c < 0x80 && SheetNameRefuses.find(static_cast<char>(c)) != std::string_view::npos) ||
                         (c == U'\'' && (i == 0 || i + 1 == chars.size()));
    AppendUtf8(out, refused ? U'_' : c);
  }
  if (out.find_first_not_of(' ') == std::string::npos) return "_";
  return out;
}

std::string FoldedSheetName(std::string_view utf8) {
  if (IsAscii(utf8)) {
    std::string out(utf8);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  }
  UErrorCode err = U_ZERO_ERROR;
  const auto len = static_cast<int32_t>(std::min<std::size_t>(utf8.size(), INT32_MAX / 4));
  // UTF-16 never needs more units than UTF-8 has bytes, so len + 1 is enough.
  std::vector<UChar> wide(static_cast<std::size_t>(len) + 1);
  int32_t wideLen = 0;
  u_strFromUTF8WithSub(wide.data(), static_cast<int32_t>(wide.size()), &wideLen, utf8.data(), len, 0xFFFD,
                       nullptr, &err);
  if (U_FAILURE(err)) return std::string(utf8);
  // Full folding can make a text longer (ß -> ss): at most three units each.
  std::vector<UChar> folded(static_cast<std::size_t>(wideLen) * 3 + 1);
  const int32_t foldedLen = u_strFoldCase(folded.data(), static_cast<int32_t>(folded.size()), wide.data(), wideLen,
                                          U_FOLD_CASE_DEFAULT, &err);
  if (U_FAILURE(err)) return std::string(utf8);
  std::string out(static_cast<std::size_t>(foldedLen) * 3 + 1, '\0');
  int32_t outLen = 0;
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &outLen, folded.data(), foldedLen, &err);
  if (U_FAILURE(err)) return std::string(utf8);
  out.resize(static_cast<std::size_t>(outLen));
  return out;
}

TSheetNames::TSheetNames() { FTaken.insert(FoldedSheetName("History")); }

std::string TSheetNames::Claim(const std::string& name) {
  const std::string folded = FoldedSheetName(name);
  if (FTaken.insert(folded).second) return name;
  // The counter is kept under the folded name, so after "Notes" and "notes (2)" a claim of "NOTES"
  // starts at 3.
  unsigned& next = FNextSuffix.try_emplace(folded, 2u).first->second;
  for (;; ++next) {
    const std::string suffix = " (" + std::to_string(next) + ")";
    std::string candidate = name;
    // The suffix is ASCII, so its bytes equal its units. A 30-unit name with " (2)" would make 34,
    // so it is cut to 27.
    if (Utf16Units(name) + suffix.size() > MaxSheetNameUnits)
      candidate = CutToUnits(name, MaxSheetNameUnits > suffix.size() ? MaxSheetNameUnits - suffix.size() : 0);
    candidate += suffix;
    if (FTaken.insert(FoldedSheetName(candidate)).second) {
      ++next;
      return candidate;
    }
  }
}

}  // namespace tagmetry::detail
