#include "ValueForms.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstring>

namespace tagmetry {

namespace {

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

void Collapse(std::string_view from, std::string& to) {
  to.clear();
  bool space = false;
  for (char c : from) {
    if (IsSpace(c)) {
      space = !to.empty();
      continue;
    }
    if (space) to += ' ';
    space = false;
    to += c;
  }
}

// Unicode white space other than ASCII's (no-break space and the like) is
// collapsed too: the texts are UTF-8 here.
void CollapseUnicode(const icu::UnicodeString& from, std::string& to) {
  icu::UnicodeString out;
  bool space = false;
  for (int32_t i = 0; i < from.length();) {
    const UChar32 c = from.char32At(i);
    i += U16_LENGTH(c);
    if (u_isUWhiteSpace(c)) {
      space = !out.isEmpty();
      continue;
    }
    if (space) out.append(static_cast<UChar>(' '));
    space = false;
    out.append(c);
  }
  to.clear();
  out.toUTF8String(to);
}

}  // namespace

void MakeValueForms(std::string_view utf8, TValueForms& forms) {
  if (IsAscii(utf8)) {
    forms.Exact.assign(utf8);
    std::replace(forms.Exact.begin(), forms.Exact.end(), '\r', '\n');
    Collapse(forms.Exact, forms.Spaced);
    forms.Folded = forms.Spaced;
    for (char& c : forms.Folded)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return;
  }
  MakeUnicodeForms(utf8, forms);
}

void MakeUnicodeForms(std::string_view utf8, TValueForms& forms) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  text.findAndReplace(icu::UnicodeString(static_cast<UChar>('\r')), icu::UnicodeString(static_cast<UChar>('\n')));
  if (U_SUCCESS(status)) {
    icu::UnicodeString normal = nfc->normalize(text, status);
    if (U_SUCCESS(status)) text = normal;
  }
  forms.Exact.clear();
  text.toUTF8String(forms.Exact);
  CollapseUnicode(text, forms.Spaced);
  icu::UnicodeString folded = icu::UnicodeString::fromUTF8(forms.Spaced);
  folded.foldCase();
  forms.Folded.clear();
  folded.toUTF8String(forms.Folded);
}

namespace {

constexpr std::uint64_t kOffset = kValueHashStart;
constexpr std::uint64_t kPrime = 1099511628211ull;

inline void Mix(std::uint64_t& h, unsigned char c) {
  h ^= c;
  h *= kPrime;
}

// Eight bytes at a time: values are short, and every value of a file is hashed.
constexpr std::uint64_t kK1 = 0x9E3779B97F4A7C15ull, kK2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kSeed64 = 0x243F6A8885A308D3ull, kSeed32 = 0x13198A2E03707344ull;
inline std::uint64_t HashStart(std::uint64_t seed, std::size_t size) { return seed ^ (size * kK1); }
inline std::uint64_t HashWord(std::uint64_t h, std::uint64_t w) {
  h = (h ^ (w * kK2)) * kK1;
  return h ^ (h >> 29);
}
inline std::uint64_t HashEnd(std::uint64_t h) {
  h ^= h >> 32;
  h *= kK2;
  return h ^ (h >> 29);
}
// The word at p of which n (1..8) bytes are the text's, the rest zero.
inline std::uint64_t WordAt(const char* p, std::size_t n) {
  std::uint64_t w = 0;
  std::memcpy(&w, p, n < 8 ? n : 8);
  return w;
}
inline std::uint64_t WordHash(std::string_view text, std::uint64_t seed) {
  std::uint64_t h = HashStart(seed, text.size());
  for (std::size_t i = 0; i < text.size(); i += 8) h = HashWord(h, WordAt(text.data() + i, text.size() - i));
  return HashEnd(h);
}

constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
// The top bit of each byte from `lo` to `hi`, of a word of ASCII bytes.
inline std::uint64_t BytesIn(std::uint64_t w, unsigned lo, unsigned hi) {
  const std::uint64_t notBelow = (w | kHigh) - kOnes * lo, above = (w | kHigh) - kOnes * (hi + 1);
  return notBelow & ~above & kHigh;
}

// An ASCII value whose spaced form is itself (no line break, tab, or space at
// an end or beside another): its exact and folded hashes in one walk. False
// for any other value.
bool HashPlainAscii(std::string_view text, TFormHashes& out) {
  const std::size_t n = text.size();
  if (n == 0 || text.front() == ' ' || text.back() == ' ') return false;
  std::uint64_t exact = HashStart(kSeed32, n), folded = HashStart(kSeed64, n);
  std::uint64_t spaceBefore = 0;
  for (std::size_t i = 0; i < n; i += 8) {
    const std::uint64_t w = WordAt(text.data() + i, n - i);
    if (w & kHigh) return false;
    const std::uint64_t spaces = BytesIn(w, ' ', ' ');
    if (BytesIn(w, '\t', '\r') || (spaces & (spaces << 8)) || (spaces & spaceBefore)) return false;
    spaceBefore = spaces >> 56;
    exact = HashWord(exact, w);
    folded = HashWord(folded, w | (BytesIn(w, 'A', 'Z') >> 2));
  }
  const std::uint64_t e = HashEnd(exact);
  out.Folded = HashEnd(folded);
  out.Exact = out.Spaced = static_cast<std::uint32_t>(e >> 32);
  return true;
}

}  // namespace

std::uint64_t ValueHash(std::string_view text, std::uint64_t before) {
  std::uint64_t h = before;
  for (char c : text) Mix(h, static_cast<unsigned char>(c));
  return h;
}

std::uint64_t FormHash64(std::string_view text) { return WordHash(text, kSeed64); }

std::uint32_t FormHash32(std::string_view text) { return static_cast<std::uint32_t>(WordHash(text, kSeed32) >> 32); }

TFormHashes HashForms(std::string_view utf8, TValueForms& scratch) {
  TFormHashes plain;
  if (HashPlainAscii(utf8, plain)) return plain;
  // One look at the bytes says which forms differ from the text as it is.
  bool ascii = true, cr = false, collapse = false, upper = false;
  unsigned char before = ' ';
  for (char raw : utf8) {
    const auto c = static_cast<unsigned char>(raw);
    if (c >= 0x80) {
      ascii = false;
      break;
    }
    if (c == '\r') cr = true;
    if ((c >= '\t' && c <= '\r') || (c == ' ' && before == ' ')) collapse = true;
    if (c >= 'A' && c <= 'Z') upper = true;
    before = c;
  }
  if (!ascii) {
    MakeUnicodeForms(utf8, scratch);
    return {FormHash64(scratch.Folded), FormHash32(scratch.Exact), FormHash32(scratch.Spaced)};
  }
  if (before == ' ') collapse = true;  // trailing, or the value is empty
  std::string_view exact = utf8;
  if (cr) {
    scratch.Exact.assign(utf8);
    std::replace(scratch.Exact.begin(), scratch.Exact.end(), '\r', '\n');
    exact = scratch.Exact;
  }
  std::string_view spaced = exact;
  if (collapse) {
    Collapse(exact, scratch.Spaced);
    spaced = scratch.Spaced;
  }
  std::string_view folded = spaced;
  if (upper) {
    scratch.Folded.assign(spaced);
    for (char& c : scratch.Folded)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    folded = scratch.Folded;
  }
  return {FormHash64(folded), FormHash32(exact), FormHash32(spaced)};
}

}  // namespace tagmetry
