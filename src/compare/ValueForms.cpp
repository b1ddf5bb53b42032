#include "ValueForms.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace tagmetry {

namespace {

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

void Collapse(const std::string& from, std::string& to) {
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

constexpr std::uint64_t kOffset = 14695981039346656037ull;
constexpr std::uint64_t kPrime = 1099511628211ull;

inline void Mix(std::uint64_t& h, unsigned char c) {
  h ^= c;
  h *= kPrime;
}

}  // namespace

std::uint64_t ValueHash(std::string_view text) {
  std::uint64_t h = kOffset;
  for (char c : text) Mix(h, static_cast<unsigned char>(c));
  return h;
}

TValueHashes HashValueForms(std::string_view utf8, TValueForms& scratch) {
  if (!IsAscii(utf8)) {
    MakeValueForms(utf8, scratch);
    return {ValueHash(scratch.Exact), ValueHash(scratch.Spaced), ValueHash(scratch.Folded)};
  }
  // One walk over the bytes makes all three hashes.
  std::uint64_t exact = kOffset, spaced = kOffset, folded = kOffset;
  bool started = false, space = false;
  for (char raw : utf8) {
    const auto c = static_cast<unsigned char>(raw == '\r' ? '\n' : raw);
    Mix(exact, c);
    if (IsSpace(static_cast<char>(c))) {
      space = started;
      continue;
    }
    if (space) {
      Mix(spaced, ' ');
      Mix(folded, ' ');
    }
    space = false;
    started = true;
    Mix(spaced, c);
    Mix(folded, c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c);
  }
  return {exact, spaced, folded};
}

}  // namespace tagmetry
