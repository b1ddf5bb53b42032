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

}  // namespace tagmetry
