/*
 * Compares, hashes, orders, checks and converts byte strings without consulting a locale.
 * PathCompareNoCase and PathSortKey take their order from one weight table, so a key cannot
 * disagree with the comparison. IsValidUtf8 decides whether ToDisplayText converts at all and
 * whether CutUtf8 moves its cut back to a character's start. Case folding goes through AsciiUpper,
 * which leaves bytes from 0x80 up alone.
 */
#include "ByteText.h"

namespace tagmetry {

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca != cb && AsciiUpper(ca) != AsciiUpper(cb)) return false;
  }
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

std::string UpperAscii(std::string_view s) {
  std::string r(s);
  for (auto& c : r) c = static_cast<char>(AsciiUpper(static_cast<unsigned char>(c)));
  return r;
}

// FNV-1a over the folded bytes; folding before mixing is what makes EqualNoCase texts hash alike.
// The last step mixes high bits into the low ones.
std::uint64_t HashNoCase(std::string_view s) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    h ^= AsciiUpper(c);
    h *= 0x100000001b3ull;
  }
  return h ^ (h >> 29);
}

namespace {
// Other bytes weigh 2 plus their folded value, so "a" and "A" both weigh 67. The largest weight is
// 257, one reason the entries need 16 bits.
struct WeightTable {
  std::uint16_t W[256];
  constexpr WeightTable() : W() {
    for (unsigned c = 0; c < 256; ++c)
      W[c] = c == ',' ? 0 : c == '.' ? 1 : static_cast<std::uint16_t>(2u + AsciiUpper(static_cast<unsigned char>(c)));
  }
};
constexpr WeightTable kWeights;
}  // namespace

int PathCompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  const auto* pa = reinterpret_cast<const unsigned char*>(a.data());
  const auto* pb = reinterpret_cast<const unsigned char*>(b.data());
  for (std::size_t i = 0; i < n; ++i) {
    if (pa[i] == pb[i]) continue;
    const unsigned wa = kWeights.W[pa[i]];
    const unsigned wb = kWeights.W[pb[i]];
    // Different bytes of equal weight are one letter in two cases, so the scan goes on to the next
    // byte.
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

std::uint64_t PathSortKey(std::string_view s) {
  // Nine bits per byte, weight + 1; a missing byte is 0, so a prefix sorts first.
  std::uint64_t key = 0;
  // Weight + 1 is at most 258 and fits nine bits; seven of them fill 63 of the 64. Equal keys
  // leave the order open, since texts may differal after byte seven or in case only.
  for (std::size_t i = 0; i < 7; ++i) {
    const std::uint64_t w =
        i < s.size() ? kWeights.W[static_cast<unsigned char>(s[i])] + 1u : 0u;
    key = (key << 9) | w;
  }
  return key;
}

int PathCompare(std::string_view a, std::string_view b) {
  int r = PathCompareNoCase(a, b);
  if (r != 0) return r;
  // Reached only for texts equal but for case; the raw bytes then keep "A" and "a" apart, so 0
  // means identical.
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool IsValidUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    unsigned char c = p[i];
    if (c < 0x80) { ++i; continue; }
    std::size_t len;
    std::uint32_t cp;
    // C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF, so neither
    // counts as a lead byte.
    if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
    else return false;
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Refuses what the lead byte alone lets through: overlong forms (E0 80 80 gives 0), surrogates
    // (ED A0 80 gives 0xD800) and values too large (F4 90 80 80 gives 0x110000).
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

// Looks back at most three bytes for a lead byte and drops it only if its sequence needs more
// bytes than remain. For 61 E2 82 it finds E2 at back = 2, needing 3, and returns 1. Other
// malformed bytes stay counted.
std::size_t WithoutCutSequence(std::string_view s) {
  for (std::size_t back = 1; back <= 3 && back <= s.size(); ++back) {
    const auto c = static_cast<unsigned char>(s[s.size() - back]);
    if (c < 0x80) break;
    if (c >= 0xC0) {
      const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      return length > back ? s.size() - back : s.size();
    }
  }
  return s.size();
}

std::string_view CutUtf8(std::string_view s, std::size_t maxBytes) {
  if (s.size() <= maxBytes) return s;
  const std::string_view head = s.substr(0, maxBytes);
  // Validity is asked of the whole text, as the head may end mid-character. 61 E2 82 AC cut to 3
  // bytes gives just 61.
  return IsValidUtf8(s) ? head.substr(0, WithoutCutSequence(head)) : head;
}

namespace {
// Windows-1252 0x80..0x9F; the five undefined bytes map to the C1 controls.
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

// Each continuation byte carries six bits, highest first: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string ToDisplayText(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return Windows1252Text(bytes);
}

std::string Windows1252Text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    // Only 0x80 to 0x9F need the table; from 0xA0 up the byte value is itself the code point.
    if (c < 0x80) out += static_cast<char>(c);
    else if (c < 0xA0) AppendUtf8(out, kCp1252High[c - 0x80]);
    else AppendUtf8(out, c);
  }
  return out;
}

std::string JoinText(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view p : parts) text += p;
  return text;
}

}  // namespace tagmetry
