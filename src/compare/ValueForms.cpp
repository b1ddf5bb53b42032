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

void DropSpaces(std::string_view from, std::string& to) {
  to.clear();
  for (char c : from)
    if (!IsSpace(c)) to += c;
}

// Unicode white space other than ASCII's (no-break space and the like) goes
// too: the texts are UTF-8 here.
void DropUnicodeSpaces(const icu::UnicodeString& from, std::string& to) {
  icu::UnicodeString out;
  for (int32_t i = 0; i < from.length();) {
    const UChar32 c = from.char32At(i);
    i += U16_LENGTH(c);
    if (!u_isUWhiteSpace(c)) out.append(c);
  }
  to.clear();
  out.toUTF8String(to);
}

}  // namespace

void MakeValueForms(std::string_view utf8, TValueForms& forms) {
  if (IsAscii(utf8)) {
    forms.Exact.assign(utf8);
    std::replace(forms.Exact.begin(), forms.Exact.end(), '\r', '\n');
    DropSpaces(forms.Exact, forms.Spaced);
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
  DropUnicodeSpaces(text, forms.Spaced);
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
inline std::uint64_t HashWord(std::uint64_t h, std::uint64_t w) {
  h = (h ^ (w * kK2)) * kK1;
  return h ^ (h >> 29);
}
// The size comes last: a text without its white space is hashed while it is
// still being counted.
inline std::uint64_t HashEnd(std::uint64_t h, std::size_t size) {
  h ^= size * kK1;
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
  std::uint64_t h = seed;
  for (std::size_t i = 0; i < text.size(); i += 8) h = HashWord(h, WordAt(text.data() + i, text.size() - i));
  return HashEnd(h, text.size());
}

constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
// The top bit of each byte from `lo` to `hi`, of a word of ASCII bytes.
inline std::uint64_t BytesIn(std::uint64_t w, unsigned lo, unsigned hi) {
  const std::uint64_t notBelow = (w | kHigh) - kOnes * lo, above = (w | kHigh) - kOnes * (hi + 1);
  return notBelow & ~above & kHigh;
}

// The words of a text with its spaces left out, hashed as WordHash hashes
// that text: the spaced form case as written, and case-folded.
class TSpacelessWords {
 public:
  // The low `n` (1..8) bytes of `w`, the bytes above them zero.
  void Put(std::uint64_t w, unsigned n) {
    FSize += n;
    if (FHave == 0) {
      if (n == 8) {
        Word(w);
      } else {
        FWord = w;
        FHave = n;
      }
      return;
    }
    FWord |= w << (8 * FHave);
    if (FHave + n < 8) {
      FHave += n;
      return;
    }
    Word(FWord);
    FWord = w >> (64 - 8 * FHave);
    FHave = FHave + n - 8;
  }
  void PutByte(std::uint64_t c) {
    ++FSize;
    FWord |= c << (8 * FHave);
    if (++FHave == 8) {
      Word(FWord);
      FWord = 0;
      FHave = 0;
    }
  }
  void End(std::uint32_t& spaced, std::uint64_t& folded) {
    if (FHave) Word(FWord);
    spaced = static_cast<std::uint32_t>(HashEnd(FSpaced, FSize) >> 32);
    folded = HashEnd(FFolded, FSize);
  }

 private:
  void Word(std::uint64_t w) {
    FSpaced = HashWord(FSpaced, w);
    FFolded = HashWord(FFolded, w | (BytesIn(w, 'A', 'Z') >> 2));
  }
  std::uint64_t FSpaced = kSeed32, FFolded = kSeed64, FWord = 0;
  std::size_t FSize = 0;
  unsigned FHave = 0;  // bytes in FWord
};

// An ASCII value without line breaks or tabs: its hashes in one walk, the
// spaces left out of the spaced and folded forms on the way. False for any
// other value.
bool HashPlainAscii(std::string_view text, TFormHashes& out) {
  const std::size_t n = text.size();
  if (n == 0) return false;
  std::uint64_t exact = kSeed32;
  TSpacelessWords spaceless;
  for (std::size_t i = 0; i < n; i += 8) {
    const std::uint64_t w = WordAt(text.data() + i, n - i);
    if ((w & kHigh) || BytesIn(w, '\t', '\r')) return false;
    exact = HashWord(exact, w);
    const auto bytes = static_cast<unsigned>(n - i < 8 ? n - i : 8);
    if (!BytesIn(w, ' ', ' ')) {
      spaceless.Put(w, bytes);
      continue;
    }
    for (unsigned b = 0; b < bytes; ++b) {
      const std::uint64_t c = (w >> (8 * b)) & 0xFF;
      if (c != ' ') spaceless.PutByte(c);
    }
  }
  out.Exact = static_cast<std::uint32_t>(HashEnd(exact, n) >> 32);
  spaceless.End(out.Spaced, out.Folded);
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
  bool ascii = true, cr = false, spaces = false, upper = false;
  for (char raw : utf8) {
    const auto c = static_cast<unsigned char>(raw);
    if (c >= 0x80) {
      ascii = false;
      break;
    }
    if (c == '\r') cr = true;
    if ((c >= '\t' && c <= '\r') || c == ' ') spaces = true;
    if (c >= 'A' && c <= 'Z') upper = true;
  }
  if (!ascii) {
    MakeUnicodeForms(utf8, scratch);
    return {FormHash64(scratch.Folded), FormHash32(scratch.Exact), FormHash32(scratch.Spaced)};
  }
  std::string_view exact = utf8;
  if (cr) {
    scratch.Exact.assign(utf8);
    std::replace(scratch.Exact.begin(), scratch.Exact.end(), '\r', '\n');
    exact = scratch.Exact;
  }
  std::string_view spaced = exact;
  if (spaces) {
    DropSpaces(exact, scratch.Spaced);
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
