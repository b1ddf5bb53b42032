/*
 * Turns bytes of uncertain encoding into UTF-8. Valid UTF-8 is tried first, then UTF-8 with a cut
 * end, and only then the declared set through the ANSEL converter or a code page table. Cut texts
 * lose their split last character before taking the same path, and statistics keys are decoded tag
 * by tag. The decoder holds nothing but the character set, so calls do not affect each other.
 */
#include "TextDecoder.h"

#include <algorithm>

#include "Ansel.h"
#include "ByteText.h"
#include "CodePage.h"

namespace tagmetry {

namespace {

bool AllAscii(std::string_view s) {
  for (const char ch : s)
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  return true;
}

// Judges by the lead byte alone. A continuation byte gives 1, which the caller treats as invalid,
// and wrong leads such as 0xFF are left to IsValidUtf8.
std::size_t SequenceLength(unsigned char lead) {
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// Valid sequences kept, every byte outside one becomes U+FFFD.
std::string Utf8Repaired(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 8);
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    const std::size_t len = SequenceLength(c);
    if (len > 1 && i + len <= s.size() && IsValidUtf8(s.substr(i, len))) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      AppendUtf8(out, 0xFFFD);
      // Moves on by one byte only, as the next may start a character of its own: E2 41 becomes
      // U+FFFD and then A.
      ++i;
    }
  }
  return out;
}

std::string SingleByte(std::string_view s, TCharset charset) {
  const auto& high = CodePageHigh(charset);
  std::string out;
  out.reserve(s.size() + s.size() / 2);
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80)
      out += static_cast<char>(c);
    else
      AppendUtf8(out, high[c - 0x80]);
  }
  return out;
}

}  // namespace

std::string TTextDecoder::Declared(std::string_view s) const {
  switch (FCharset) {
    case TCharset::Utf8: return Utf8Repaired(s);
    case TCharset::Ansel: return AnselToUtf8(s);
    case TCharset::Windows1252:
    case TCharset::Cp437:
    case TCharset::MacRoman:
    case TCharset::Latin1: return SingleByte(s, FCharset);
    default: return Windows1252Text(s);  // no set, or one we do not know
  }
}

std::string TTextDecoder::Text(std::string_view s) const {
  if (AllAscii(s) || IsValidUtf8(s)) return std::string(s);
  const std::size_t whole = WithoutCutSequence(s);
  // The part before the cut must hold a multibyte sequence as evidence of UTF-8. In Windows-1252,
  // "caf" followed by E9 also looks like a cut sequence, but with only ASCII before it the text
  // goes to Declared and ends in U+00E9.
  if (whole < s.size() && IsValidUtf8(s.substr(0, whole)) && !AllAscii(s.substr(0, whole))) {
    std::string out(s.substr(0, whole));
    AppendUtf8(out, 0xFFFD);
    return out;
  }
  return Declared(s);
}

std::string TTextDecoder::CutText(std::string_view s) const {
  const std::size_t whole = WithoutCutSequence(s);
  if (whole < s.size() && IsValidUtf8(s.substr(0, whole)) && !AllAscii(s.substr(0, whole)))
    return std::string(s.substr(0, whole));
  // Without this, AnselToUtf8 would set the leftover marks on a space at the end of the text.
  if (FCharset == TCharset::Ansel && !IsValidUtf8(s)) {
    s = s.substr(0, WithoutOpenDiacritics(s));
  }
  return Text(s);
}

std::string TTextDecoder::PathText(std::string_view path, std::size_t tagBytes) const {
  // Past this test the tags are judged one by one, so one tag in the file's set does not change
  // how a UTF-8 tag beside it is read.
  if (AllAscii(path) || IsValidUtf8(path)) return std::string(path);
  std::string out;
  out.reserve(path.size() + path.size() / 2);
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto end = std::min(path.find_first_of(".,", start), path.size());
    const std::string_view tag = path.substr(start, end - start);
    // A tag that reaches tagBytes may have been cut there, so a split last character is dropped; a
    // shorter one is whole.
    out += tag.size() >= tagBytes ? CutText(tag) : Text(tag);
    if (end == path.size()) break;
    out += path[end];
    start = end + 1;
  }
  return out;
}

}  // namespace tagmetry
